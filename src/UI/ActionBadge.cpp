/*
 * Shows a badge's title and background and fades it while the network is unreachable. Between
 * OnEnable and OnDisable a subscription feeds reachability changes to ToggleOffline, which callers
 * may also use directly.
 */
#include "UI/ActionBadge.hpp"

#include "Appendix/ConnectivityChecker.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"

namespace SW::UI
{

void ActionBadge::Setup(const std::string& title)
{
    if (m_titleLabel != nullptr)
        m_titleLabel->SetText(title);
}

void ActionBadge::ToggleButtonBackground(bool enable, std::optional<Engine::UI::Sprite> picture)
{
    if (m_buttonBackground == nullptr)
        return;
    // Without a picture the sprite already set stays, so a caller can switch visibility alone.
    if (picture)
        m_buttonBackground->SetSprite(*picture);
    m_buttonBackground->GetNode()->SetActive(enable);
}

void ActionBadge::ToggleOffline(bool enable)
{
    if (m_canvasGroup != nullptr)
        m_canvasGroup->Alpha = enable ? 0.2f : 1.0f;
    if (m_offlineOverlay != nullptr)
        m_offlineOverlay->SetActive(enable);
}

void ActionBadge::OnEnable()
{
    m_reachabilityToken = SW::Appendix::ConnectivityChecker::OnReachabilityChanged.Subscribe(
        [this](Engine::NetworkReachability r)
        {
            // m_offlineCheck is read at each change, so it can be switched while subscribed.
            if (m_offlineCheck)
                ToggleOffline(r == Engine::NetworkReachability::NotReachable);
        });
}

void ActionBadge::OnDisable()
{
    m_reachabilityToken.Reset();
}

} // namespace SW::UI
