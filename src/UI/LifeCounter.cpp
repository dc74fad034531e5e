/*
 * Keeps the heart, the count and the timer text in step with LivesManager while the component is
 * enabled. OnEnable subscribes to the balance, regeneration and infinite-mode events, whose
 * handlers call RefreshCount, RefreshTimer or both; the tokens in m_tokens hold those
 * subscriptions until OnDisable drops them. The balance and the mode are read from LivesManager at
 * refresh time, while the began and ticked events pass their own span to the timer. Create builds
 * the nodes and fills in the pointers, and a refresh skips a part whose pointer is null.
 */
#include "UI/LifeCounter.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

#include <cstdio>

namespace SW::UI
{
using Norva::Features::Lives::LivesManager;

namespace
{
// Two digits are a minimum, so 5 gives "05" and 125 stays "125"; a negative value gives "00".
std::string TwoDigits(long long value)
{
    // Room for the 19 digits of the largest long long and the terminator.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", value < 0 ? 0 : value);
    return buffer;
}
} // namespace

// In infinite mode 93784 s (1 day, 2 h, 3 min, 4 s) reads "01:02:03", the seconds being dropped,
// and 7384 s reads "02:03:04". A negative span counts as zero.
std::string LifeCounter::FormatTimer(bool infinite, bool full, std::chrono::seconds span)
{
    const long long total = span.count() < 0 ? 0 : span.count();
    const long long days = total / 86400, hours = total / 3600 % 24, minutes = total / 60 % 60,
                    seconds = total % 60;
    if (infinite)
    {
        if (days >= 1)
            return TwoDigits(days) + ":" + TwoDigits(hours) + ":" + TwoDigits(minutes);
        if (total >= 3600)
            return TwoDigits(total / 3600) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
        return TwoDigits(total / 60) + ":" + TwoDigits(seconds);
    }
    // Tested after infinite mode, so a full balance does not hide the time infinite mode has left.
    if (full)
        return UIText::Localize("lifes.full");
    // Minutes do not wrap at the hour here: 5400 s reads "90:00".
    return TwoDigits(total / 60) + ":" + TwoDigits(seconds);
}

void LifeCounter::RefreshCount(bool animated)
{
    const bool infinite = LivesManager::IsInfiniteMode();
    if (m_infiniteSign != nullptr)
        m_infiniteSign->SetActive(infinite);
    if (m_countLabel != nullptr)
        m_countLabel->GetNode()->SetActive(!infinite);
    const std::string text = std::to_string(LivesManager::GetLivesBalance());
    // Ends a pulse still under way, so two sequences never scale the icon at once.
    m_tween.Kill(false);
    if (!animated || m_icon == nullptr)
    {
        if (m_countLabel != nullptr)
            m_countLabel->SetText(text);
        // A pulse killed halfway leaves the icon enlarged, so the still version restores its size.
        if (m_icon != nullptr)
            m_icon->SetLocalScale({1, 1, 1});
        return;
    }
    m_tween = Engine::Sequence::Create();
    // The icon swells for 0.2 s, the number changes at the peak, and the icon shrinks back in 0.1
    // s. The text is captured by value, so it is the balance at the time of the call.
    m_tween.Append(Engine::Tweens::Scale(m_icon, 1.2f, 0.2f).SetEase(Engine::Ease::InOutBack))
        .AppendCallback(
            [this, text]
            {
                if (m_countLabel != nullptr)
                    m_countLabel->SetText(text);
            })
        .Append(Engine::Tweens::Scale(m_icon, 1.0f, 0.1f))
        .SetLink(GetNode());
}

void LifeCounter::RefreshTimer(std::optional<std::chrono::seconds> span)
{
    if (m_timeLabel == nullptr)
        return;
    const bool infinite = LivesManager::IsInfiniteMode();
    const bool full = LivesManager::IsFullLivesBalance();
    // A span given by an event wins; otherwise the mode decides which remaining time is asked for.
    const std::chrono::seconds shown =
        span ? *span
             : (infinite ? LivesManager::GetRemainingTimeUntilEndOfInfiniteMode()
                         : LivesManager::GetRemainingTimeUntilNextRegeneration());
    m_timeLabel->SetText(FormatTimer(infinite, full, shown));
}

void LifeCounter::OnEnable()
{
    BaseCounter::OnEnable();
    // Dropping old tokens first keeps one subscription per event when the component is enabled
    // again.
    m_tokens.clear();
    m_tokens.push_back(LivesManager::OnBalanceChanged.Subscribe(
        [this](std::int32_t, std::int32_t)
        {
            RefreshCount(true);
            RefreshTimer();
        }));
    auto began = [this](std::chrono::seconds span)
    {
        RefreshCount(true);
        RefreshTimer(span);
    };
    auto ticked = [this](std::chrono::seconds span) { RefreshTimer(span); };
    m_tokens.push_back(LivesManager::OnRegenerationBegan.Subscribe(began));
    m_tokens.push_back(LivesManager::OnInfiniteModeBegan.Subscribe(began));
    m_tokens.push_back(LivesManager::OnRegenerationTimerTicked.Subscribe(ticked));
    m_tokens.push_back(LivesManager::OnInfiniteModeTimerTicked.Subscribe(ticked));
    m_tokens.push_back(LivesManager::OnRegenerationEnded.Subscribe(
        [this](std::int32_t)
        {
            RefreshCount(true);
            RefreshTimer();
        }));
    m_tokens.push_back(LivesManager::OnInfiniteModeEnded.Subscribe(
        [this]
        {
            RefreshCount(true);
            RefreshTimer();
        }));
    // Catches up with what changed while nothing was subscribed, without a pulse.
    RefreshCount(false);
    RefreshTimer();
}

void LifeCounter::OnDisable()
{
    m_tokens.clear();
    m_tween.Kill(false);
    BaseCounter::OnDisable();
}

LifeCounter* LifeCounter::Create(Engine::Node* parent)
{
    // A dark pill with the heart on its left end, the count on the heart and the timer beside it.
    UIBuilder root(parent);
    root.Fill(UISkin::PanelDark, UIBuilder::Shape::Large, true);
    // A rectangle without a height of its own counts as 110 high, which makes the heart 137.5
    // square and shifts it 22 to the left.
    const float height = root.Rect()->SizeDelta().y > 0 ? root.Rect()->SizeDelta().y : 110.0f;
    UIBuilder heart = root.Place("Heart", {0, 0.5f}, {height * 1.25f, height * 1.25f}, {-height * 0.2f, 0});
    heart.Icon(HudIcons::CT_LIFE);
    auto* counter = root.Node()->AddComponent<LifeCounter>();
    counter->m_icon = heart.Node();
    counter->m_countLabel = heart.Child("Count", 10, 14, 10, 10).Value(height * 0.5f, UISkin::OnColor);
    UIBuilder infinite = heart.Child("Infinite", 22, 26, 22, 22);
    infinite.Icon(HudIcons::CT_INFINITE);
    counter->m_infiniteSign = infinite.Node();
    counter->m_timeLabel =
        root.Child("Time", height * 1.15f, 6, 20, 6).Value(height * 0.42f, UISkin::OnColor);
    counter->m_particleReceiver = heart.Node();
    // Lives from rewards land on the life counter drawn on top.
    root.Node()->SetTag("Receiver_Lives");
    return counter;
}

} // namespace SW::UI
