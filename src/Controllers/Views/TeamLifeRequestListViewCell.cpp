/*
 * Shows one request for lives and turns a tap on its button into a "cell:send" interaction. The
 * cell sends no life and changes no row itself; that is left to whoever handles the interaction.
 */
#include "Controllers/Views/TeamLifeRequestListViewCell.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/ListScreenParts.hpp"
#include "UI/LoaderButton.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

namespace SW::Controllers::Views
{
using SW::UI::UIBuilder;

void TeamLifeRequestListViewCell::UpdateContent(const TeamLifeRequestListViewData& _data)
{
    // Kept as a copy, so Data() can still answer a handler after the source row has gone.
    m_data = _data;
    if (m_nameLabel != nullptr)
        m_nameLabel->SetText(_data.Name);
    if (m_donationsLabel != nullptr)
        m_donationsLabel->SetText(
            Engine::Format(SW::UI::UIText::Localize("teams.lives.request.received.format"), _data.Donations));
    if (m_sendButton != nullptr)
    {
        m_sendButton->Setup(SW::UI::UIText::Localize(_data.AlreadySent ? "teams.lives.sent" : "btn.send"),
                            false);
        // Greyed once sent: the button then only says no.
        SW::UI::ListScreenParts::SetPillStyle(m_sendButtonTap, _data.AlreadySent
                                                                   ? UIBuilder::ButtonStyle::Unusable
                                                                   : UIBuilder::ButtonStyle::Primary);
    }
}

void TeamLifeRequestListViewCell::OnEnable()
{
    // The subscription does not look at AlreadySent, so the handler has to tell a new request from
    // one already served. A single token is enough, as there is one button.
    if (m_sendButtonTap != nullptr)
        m_clickToken = m_sendButtonTap->OnClick.Subscribe([this] { RaiseInteraction(CT_SEND); });
}

void TeamLifeRequestListViewCell::OnDisable()
{
    // Ends the subscription, so a disabled cell raises nothing until it is enabled again.
    m_clickToken.Reset();
}

} // namespace SW::Controllers::Views
