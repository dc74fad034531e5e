#pragma once

#include "Engine/Tween/Tween.hpp"
#include "UI/ActionBadge.hpp"

#include <string>
#include <string_view>

namespace Engine::UI
{
class Button;
}

namespace SW::UI
{

class CircularProgressBar;

// A home-screen badge of a metagame feature: its icon in a progress ring, its title below, and
// while something can be claimed a claim-coloured ring, a bright background and a bounce.
class MissionBadge : public ActionBadge
{
public:
    CircularProgressBar* m_progressBar = nullptr;
    Engine::UI::Button* m_button = nullptr;
    Engine::Node* m_shine = nullptr;
    Engine::Color m_normalColor{0.36f, 0.62f, 1.0f, 1.0f};
    Engine::Color m_claimColor{0.30f, 0.85f, 0.40f, 1.0f};

    void Setup(const std::string& title, float progress, bool claim, bool animated, float duration);
    bool IsClaim() const { return m_claim; }
    float Progress() const { return m_progress; }

    // A badge of `size` under `parent` showing the interface icon `iconId`.
    static MissionBadge* Create(Engine::Node* parent, const std::string& name, std::string_view iconId,
                                Engine::Vector2 size);

protected:
    void OnDisable() override;

private:
    Engine::Tween m_bounce;
    bool m_claim = false;
    float m_progress = 0.0f;
};

} // namespace SW::UI
