/*
 * Declares stateless factories that each return a Tween for one property of a component the caller
 * owns. Most run the property to an end value, while the shake and the punch take a strength or an
 * offset instead. The component must be non-null when the call is made.
 */
#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Tween/Tween.hpp"

namespace Engine::UI
{

// Forward declarations are enough here, since the signatures use these types only as pointers.
class RectTransform;
class CanvasGroup;
class Widget;
class Image;
class ScrollRect;

// Tween shortcuts for interface properties, linked to the widget's node.
class UiTweens
{
public:
    static Tween AnchorPos(RectTransform* rect, Vector2 position, float duration);
    // Leaves y free for another tween, unlike AnchorPos, which writes both coordinates.
    static Tween AnchorPosX(RectTransform* rect, float x, float duration);
    static Tween AnchorPosY(RectTransform* rect, float y, float duration);
    static Tween SizeDelta(RectTransform* rect, Vector2 size, float duration);
    static Tween Fade(CanvasGroup* group, float alpha, float duration);
    // Acts on one widget's own colour, where the CanvasGroup overload changes a factor shared by
    // the widgets below it.
    static Tween Fade(Widget* widget, float alpha, float duration);
    static Tween Color(Widget* widget, Engine::Color color, float duration);
    static Tween FillAmount(Image* image, float amount, float duration);
    static Tween NormalizedPosition(ScrollRect* scroll, Vector2 position, float duration);
    static Tween VerticalNormalizedPosition(ScrollRect* scroll, float position, float duration);
    // Shakes the anchored position (a refused popup's panel).
    static Tween ShakeAnchorPos(RectTransform* rect, float duration, float strength, int vibrato = 10,
                                float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween PunchAnchorPos(RectTransform* rect, Vector2 punch, float duration, int vibrato = 10,
                                float elasticity = 1.0f);
};

} // namespace Engine::UI
