#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeStep.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <vector>

namespace Engine::Render
{
class UiParticleEmitter;
}
namespace Engine::UI
{
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace Engine::UI
namespace SW::UI
{
class WeeklyChallengeStepCell;
}

namespace SW::Controllers::Views
{

// The week's ladder: one cell per step, step 1 at the bottom and the grand prize on top, the
// week's item turning in the header and the time left. Once open it scrolls to the step in
// progress; pulling the list down past its top stretches the grand prize's band.
class WeeklyChallengePopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_weeklychallenge";
    static constexpr float CT_HEADER_HEIGHT = 60.0f;
    static constexpr float CT_CELL_SPACING = 22.0f;

    Engine::UI::ScrollRect* m_scroll = nullptr;
    Engine::UI::RectTransform* m_content = nullptr;
    Engine::UI::RectTransform* m_grandPrizeHeader = nullptr;
    Engine::UI::Image* m_headerShadow = nullptr;
    Engine::UI::Text* m_timeLabel = nullptr;
    Engine::Node* m_modelHolder = nullptr; // where the week's item stands
    Engine::Render::UiParticleEmitter* m_headerParticles = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;

    WeeklyChallengePopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback) override;
    void CloseComplete() override;

    // Where the list rests for a ladder: the top when the step in progress is the last (or none
    // is left), else step r at (r - 1) / the highest step number, clamped to 0 .. 1.
    static float
    ScrollPositionFor(const std::vector<Norva::Features::Metagameplay::WeeklyChallengeStep>& steps);
    void ScrollToCurrentStep(bool animated);

    // Top to bottom: the highest step first.
    const std::vector<SW::UI::WeeklyChallengeStepCell*>& Cells() const { return m_cells; }
    Engine::Node* ItemModel() const { return m_itemModel; }
    bool IsScrolling() const { return m_scrollTween.IsPlaying(); }

    static WeeklyChallengePopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void BuildCells(const std::vector<Norva::Features::Metagameplay::WeeklyChallengeStep>& steps);
    void PlaceItemModel();
    void ClearEffects();
    void RefreshTime();

    std::vector<SW::UI::WeeklyChallengeStepCell*> m_cells;
    std::vector<Engine::Render::UiParticleEmitter*> m_grandPrizeParticles;
    Engine::Node* m_itemModel = nullptr;
    Engine::Tween m_scrollTween;
    Engine::Tween m_modelSwing;
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
