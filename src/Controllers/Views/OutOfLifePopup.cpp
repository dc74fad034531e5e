/*
 * Offers a full set of lives for coins to a player who has run out. Build lays the popup out once
 * and keeps pointers to the parts that change. ShouldOpen then writes the price and captions for
 * each opening, and OnEnable binds the buttons for as long as the popup is enabled. A tap on
 * refill either pays and closes the popup, or leaves it open with the missed-tap feedback.
 */
#include "Controllers/Views/OutOfLifePopup.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Economy/Currency.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "UI/CurrencyCounter.hpp"
#include "UI/HudIcons.hpp"
#include "UI/LifeCounter.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

namespace SW::Controllers::Views
{
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;
using Norva::Features::Lives::LivesManager;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

bool OutOfLifePopup::ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback)
{
    // The pointer form of any_cast gives null instead of throwing when the parameter is empty or
    // holds another type. Opening without a bool therefore counts as coming from outside a level.
    const auto* fromGame = std::any_cast<bool>(&_parameters);
    m_fromGame = fromGame != nullptr && *fromGame;
    // Set again at each opening, so the price on the label and the price checked and paid in
    // OnRefillButtonClicked are the same number.
    m_refillPrice = CT_REFILL_PRICE;
    if (m_refillQualifier != nullptr)
        m_refillQualifier->SetText(std::to_string(m_refillPrice));
    if (m_freeLifesQualifier != nullptr)
    {
        m_freeLifesQualifier->SetText(m_fromGame ? "1" : "");
        m_freeLifesQualifier->GetNode()->SetActive(m_fromGame);
    }
    if (Engine::UI::Text* caption = UIBuilder::CaptionOf(m_freeLifesButton))
        caption->SetText(SW::UI::UIText::Localize(m_fromGame ? "btn.use.freelifes" : "btn.freelifes"));
    // Free lives are used from the free lives panel.
    if (m_freeLifesButton != nullptr)
        m_freeLifesButton->GetNode()->SetActive(false);
    // The base class has the last word on whether the popup opens; the texts above are written
    // either way.
    return BasePopupView::ShouldOpen(_parameters, onOpenCallback);
}

void OutOfLifePopup::OnRefillButtonClicked()
{
    Appendix::Feedbacks::Click();
    // The order matters: Recover is not called unless the balance covers the price. With 99 coins
    // and a price of 100 the tap goes straight to the refusal below, and a Recover that returns
    // false ends there too.
    if (Wallet::GetBalance(Currency::Coins) >= m_refillPrice && LivesManager::Recover(m_refillPrice))
    {
        CloseAnimated(nullptr);
        return;
    }
    // Not enough coins (or nothing to refill): the popup stays and says no.
    OverlayMissClickFeedback();
}

void OutOfLifePopup::OnEnable()
{
    BasePopupView::OnEnable();
    // Starting from an empty list keeps one subscription per button, even if the popup is enabled
    // twice in a row. A doubled one would run the refill twice on one tap.
    m_tokens.clear();
    if (m_refillButton != nullptr)
        m_tokens.push_back(m_refillButton->OnClick.Subscribe([this] { OnRefillButtonClicked(); }));
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
}

void OutOfLifePopup::OnDisable()
{
    m_tokens.clear();
    BasePopupView::OnDisable();
}

OutOfLifePopup* OutOfLifePopup::Build(Engine::Node* parent)
{
    UIBuilder::PopupFrame frame = UIBuilder(parent).Popup("OutOfLifePopup", {900, 1080}, "outoflife.title");
    auto* popup = frame.Root->AddComponent<OutOfLifePopup>();
    popup->m_closeButton = frame.CloseButton;
    UIBuilder content = frame.ContentBuilder();
    UIBuilder column = content.Column("Column", 30, {10, 10, 60, 10});
    UIBuilder heart = column.Item("Heart", 300, 280);
    heart.Child("Icon").Icon(SW::UI::HudIcons::CT_LIFE);
    UIBuilder lives = column.Item("Lives", 420, 110);
    popup->m_lifeCounter = SW::UI::LifeCounter::Create(lives.Node());
    column.Item("Description", 760, 150).Text("outoflife.description", UISkin::FontBody, UISkin::Ink)->Wrap =
        true;

    UIBuilder refill = column.Item("RefillButton", 600, 170);
    popup->m_refillButton = refill.PillButton("", UIBuilder::ButtonStyle::Primary);
    // The pill gets no caption of its own because this row carries caption, coin and price. The
    // row goes into the "Face" child, so PillButton has to run first.
    UIBuilder refillRow = UIBuilder(refill.Node()->Find("Face")).Row("Row", 16, {30, 30, 10, 10});
    refillRow.Item("Caption", -1, 120, 1, -1).Text("outoflife.refill", UISkin::FontButton, UISkin::OnColor);
    refillRow.Item("Coin", 90, 90).Icon(SW::UI::HudIcons::CT_COIN);
    // Built without a text; ShouldOpen fills it in with the price.
    popup->m_refillQualifier = refillRow.Item("Price", 130, 120).Value(UISkin::FontButton, UISkin::OnColor);

    UIBuilder freeLives = column.Item("FreeLifesButton", 600, 150);
    popup->m_freeLifesButton = freeLives.PillButton("btn.freelifes", UIBuilder::ButtonStyle::Secondary);
    popup->m_freeLifesQualifier =
        freeLives.Place("Quantity", {1, 1}, {90, 90}, {20, 20}).Value(UISkin::FontBody, UISkin::OnColor);

    UIBuilder coins = content.Place("CoinCounter", {0.5f, 0.0f}, {300, 100}, {0, -150});
    popup->m_coinsCounter = SW::UI::CurrencyCounter::Create(coins.Node(), Currency::Coins);
    UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
