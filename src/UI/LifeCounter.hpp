#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "UI/BaseCounter.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Engine::UI
{
class Image;
class Text;
} // namespace Engine::UI

namespace SW::UI
{

// The lives of the head-up areas: the heart with the balance (or the infinite sign) and the time
// to the next life, "Full" when there is nothing to wait for.
class LifeCounter : public BaseCounter
{
public:
    Engine::Node* m_icon = nullptr;
    Engine::Node* m_infiniteSign = nullptr;
    Engine::UI::Text* m_countLabel = nullptr;
    Engine::UI::Text* m_timeLabel = nullptr;

    void RefreshCount(bool animated);
    // When lives have flown in (a reward delivered without the wallet's events).
    void Refresh() override
    {
        RefreshCount(true);
        RefreshTimer();
    }
    void RefreshTimer(std::optional<std::chrono::seconds> span = std::nullopt);

    // The timer's text for a span: in infinite mode DD:HH:MM from a day, HH:MM:SS from an hour,
    // else MM:SS; otherwise the localized "lifes.full" when lives are full, else MM:SS.
    static std::string FormatTimer(bool infinite, bool full, std::chrono::seconds span);

    static LifeCounter* Create(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Engine::EventToken> m_tokens;
    Engine::Sequence m_tween;
};

} // namespace SW::UI
