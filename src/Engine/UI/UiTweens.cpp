/*
 * Wraps interface properties as tweens by handing the tween library a getter, a setter, a target
 * and a duration, then linking the result to the component's node. The lambdas hold the raw
 * component pointer, so they may run only while that component lives. That pointer is also used at
 * once to find the node, so it must not be null. Shake and punch work on three-component vectors,
 * and the two-component position is converted on the way in and out.
 */
#include "Engine/UI/UiTweens.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/Widget.hpp"

namespace Engine::UI
{

Tween UiTweens::AnchorPos(RectTransform* rect, Vector2 position, float duration)
{
    return Tweens::To([rect]() { return rect->AnchoredPosition(); },
                      [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, position, duration)
        .SetLink(rect->GetNode());
}

Tween UiTweens::AnchorPosX(RectTransform* rect, float x, float duration)
{
    // Only x is handed to the tween as a float, so the target says nothing about y.
    return Tweens::To([rect]() { return rect->AnchoredPosition().x; },
                      [rect](float v) {
                          // Reads y afresh at each step instead of capturing it at the start, so
                          // an AnchorPosY tween can run on the same rect at the same time without
                          // either undoing the other.
                          rect->SetAnchoredPosition({v, rect->AnchoredPosition().y});
                      },
                      x, duration)
        .SetLink(rect->GetNode());
}

Tween UiTweens::AnchorPosY(RectTransform* rect, float y, float duration)
{
    return Tweens::To([rect]() { return rect->AnchoredPosition().y; },
                      [rect](float v) {
                          // The mirror case: with x currently at 40 and v at -120, the rect is set
                          // to {40, -120}, whatever x was when the tween was made.
                          rect->SetAnchoredPosition({rect->AnchoredPosition().x, v});
                      },
                      y, duration)
        .SetLink(rect->GetNode());
}

Tween UiTweens::SizeDelta(RectTransform* rect, Vector2 size, float duration)
{
    return Tweens::To([rect]() { return rect->SizeDelta(); }, [rect](Vector2 v) { rect->SetSizeDelta(v); },
                      size, duration)
        .SetLink(rect->GetNode());
}

Tween UiTweens::Fade(CanvasGroup* group, float alpha, float duration)
{
    // Alpha is a plain field of the group, so one tween fades what lies under it without touching
    // the widgets' own colours.
    return Tweens::To([group]() { return group->Alpha; }, [group](float v) { group->Alpha = v; }, alpha,
                      duration)
        .SetLink(group->GetNode());
}

Tween UiTweens::Fade(Widget* widget, float alpha, float duration)
{
    // Writes only the alpha of the widget's own colour; red, green, blue and the tint stay as they
    // are.
    return Tweens::To([widget]() { return widget->Alpha(); }, [widget](float v) { widget->SetAlpha(v); },
                      alpha, duration)
        .SetLink(widget->GetNode());
}

Tween UiTweens::Color(Widget* widget, Engine::Color color, float duration)
{
    // The setter replaces the whole colour, alpha included, so a Fade running on the same widget
    // writes the same alpha and whichever setter runs later in a frame wins.
    return Tweens::To([widget]() { return widget->GetColor(); },
                      [widget](Engine::Color c) { widget->SetColor(c); }, color, duration)
        .SetLink(widget->GetNode());
}

Tween UiTweens::FillAmount(Image* image, float amount, float duration)
{
    return Tweens::To([image]() { return image->FillAmount(); },
                      [image](float v) { image->SetFillAmount(v); }, amount, duration)
        .SetLink(image->GetNode());
}

Tween UiTweens::NormalizedPosition(ScrollRect* scroll, Vector2 position, float duration)
{
    return Tweens::To([scroll]() { return scroll->NormalizedPosition(); },
                      [scroll](Vector2 v) { scroll->SetNormalizedPosition(v); }, position, duration)
        .SetLink(scroll->GetNode());
}

Tween UiTweens::VerticalNormalizedPosition(ScrollRect* scroll, float position, float duration)
{
    return Tweens::To([scroll]() { return scroll->VerticalNormalizedPosition(); },
                      [scroll](float v) { scroll->SetVerticalNormalizedPosition(v); }, position, duration)
        .SetLink(scroll->GetNode());
}

Tween UiTweens::ShakeAnchorPos(RectTransform* rect, float duration, float strength, int vibrato,
                               float randomness, bool snapping, bool fadeOut)
{
    // The z given to the shake is 0 and its strength along z is 0, so the setter can drop z
    // without losing any movement.
    return Tweens::Shake(
               [rect]()
               {
                   const Vector2 p = rect->AnchoredPosition();
                   return Vector3{p.x, p.y, 0};
               },
               [rect](Vector3 v) {
                   rect->SetAnchoredPosition({v.x, v.y});
               },
               duration, {strength, strength, 0}, vibrato, randomness, snapping, fadeOut)
        .SetLink(rect->GetNode());
}

Tween UiTweens::PunchAnchorPos(RectTransform* rect, Vector2 punch, float duration, int vibrato,
                               float elasticity)
{
    // Punch takes its vector before the duration, while Shake takes the duration before the
    // strength; keep this in mind when copying one call to the other.
    return Tweens::Punch(
               [rect]()
               {
                   const Vector2 p = rect->AnchoredPosition();
                   return Vector3{p.x, p.y, 0};
               },
               [rect](Vector3 v) {
                   rect->SetAnchoredPosition({v.x, v.y});
               },
               {punch.x, punch.y, 0}, duration, vibrato, elasticity)
        .SetLink(rect->GetNode());
}

} // namespace Engine::UI
