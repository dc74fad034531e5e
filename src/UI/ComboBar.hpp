#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Tween.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"

#include <functional>
#include <optional>

namespace SW::UI
{

// The combo factor ("x3") and a bar that drains while the combo lasts. Its background takes the
// storage bar's warning colour.
class ComboBar : public Engine::Component
{
public:
    Engine::UI::Image* m_background = nullptr;
    Engine::UI::RectTransform* m_timeBar = nullptr;
    Engine::UI::Text* m_label = nullptr;
    float m_barMinRight = 0.0f;
    float m_barMinLength = 0.0f;
    Engine::Color m_neutralColor{0.25f, 0.20f, 0.42f, 0.85f};
    Engine::Color m_warningColor{0.93f, 0.27f, 0.30f, 0.95f};

    // Full bar; with a duration it then drains to its minimum length and calls `completion`. A
    // newer call before the end kills the drain, so the older completion never runs.
    void SetComboFactor(int factor, std::optional<float> duration = std::nullopt,
                        std::function<void()> completion = nullptr);
    void SetWarningRatio(float ratio);
    void Clear();

    int Factor() const { return m_factor; }
    bool IsDraining() const { return m_comboTween.IsActive(); }
    // The time bar's right inset (m_barMinRight when full).
    float BarRightInset() const;

protected:
    void OnDisable() override { m_comboTween.Kill(); }

private:
    void SetRightInset(float inset);

    Engine::Tween m_comboTween;
    int m_factor = 1;
};

} // namespace SW::UI
