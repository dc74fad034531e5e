/*
 * Fills a bubble's two texts, mirrors it through the x scale of two nodes and floats its own
 * rectangle in an endless tween. Text and float are independent of each other, and Clear resets
 * both.
 */
#include "UI/Bubble.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/UiTweens.hpp"
#include "UI/Textable.hpp"

namespace SW::UI
{

static void SetXScale(Engine::Node* node, float x)
{
    if (node == nullptr)
        return;
    // Only x is overwritten, with 1 or -1; y and z keep what was set elsewhere.
    Engine::Vector3 scale = node->LocalScale();
    scale.x = x;
    node->SetLocalScale(scale);
}

void Bubble::Setup(const std::string& title, const std::string& description, bool reverse)
{
    if (m_titleLabel != nullptr)
        m_titleLabel->Setup(title);
    if (m_descriptionLabel != nullptr)
        m_descriptionLabel->Setup(description);
    // Flipping both the frame and the content flips the frame's tail while the text stays upright.
    SetXScale(m_content, reverse ? -1.0f : 1.0f);
    SetXScale(m_container, reverse ? -1.0f : 1.0f);
}

void Bubble::ToggleAnimate(bool enable)
{
    m_tween.Kill(false);
    m_tween = {};
    if (!enable)
        return;
    auto* rect = GetNode()->GetComponent<Engine::UI::RectTransform>();
    if (rect == nullptr)
        return;
    // The far end is taken from the position at the time of the call: started at y 200, it floats
    // between 200 and 190.
    m_tween = Engine::UI::UiTweens::AnchorPosY(rect, rect->AnchoredPosition().y - 10.0f, 1.0f)
                  .SetEase(Engine::Ease::InOutSine)
                  .SetLoops(-1, Engine::LoopType::Yoyo)
                  .SetUnscaled(true);
}

void Bubble::Clear()
{
    ToggleAnimate(false);
    Setup("", "", false);
}

} // namespace SW::UI
