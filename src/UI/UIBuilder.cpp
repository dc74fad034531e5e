/*
 * Builds UI nodes from code. Rect and Stretch create a child with its rectangle, Shape and Label
 * put a graphic on an existing node, and BottomShape and Button are put together from these. The
 * parent or node passed in is used without a check, so it must not be null.
 */
#include "UI/UIBuilder.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/UISkin.hpp"

namespace SW::UI
{

Engine::UI::RectTransform* UIBuilder::Rect(Engine::Node* parent, const std::string& name,
                                           Engine::Vector2 size, Engine::Vector2 anchor,
                                           Engine::Vector2 position)
{
    Engine::Node* node = parent->CreateChild(name);
    auto* rect = node->AddComponent<Engine::UI::RectTransform>();
    // Both anchors are the same point, so the size delta is the full size and not a margin around
    // the parent's.
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Engine::UI::RectTransform* UIBuilder::Stretch(Engine::Node* parent, const std::string& name, float left,
                                              float bottom, float right, float top)
{
    Engine::Node* node = parent->CreateChild(name);
    auto* rect = node->AddComponent<Engine::UI::RectTransform>();
    rect->Stretch(left, bottom, right, top);
    return rect;
}

Engine::UI::RectTransform* UIBuilder::BottomShape(Engine::Node* parent, const std::string& name,
                                                  Engine::Rect r, Engine::Color color,
                                                  const Engine::UI::Sprite& sprite)
{
    Engine::UI::RectTransform* rect = Rect(parent, name, {r.width, r.height}, {0.5f, 0.0f}, {r.x, r.y});
    // With the pivot on the bottom edge, r.y is the height of the shape's foot: at 10 it stands 10
    // units above the parent's bottom.
    rect->SetPivot({0.5f, 0.0f});
    Shape(rect->GetNode(), color, sprite);
    return rect;
}

Engine::UI::Image* UIBuilder::Shape(Engine::Node* node, Engine::Color color, const Engine::UI::Sprite& sprite,
                                    bool raycastTarget)
{
    auto* image = node->AddComponent<Engine::UI::Image>();
    image->SetColor(color);
    image->SetSprite(sprite);
    image->Type = Engine::UI::Image::ImageType::Sliced;
    image->RaycastTarget = raycastTarget;
    return image;
}

Engine::UI::Text* UIBuilder::Label(Engine::Node* node, const std::string& text, float size,
                                   Engine::Color color, Engine::UI::TextAnchor alignment)
{
    auto* label = node->AddComponent<Engine::UI::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->Alignment = alignment;
    // A label takes no raycasts, so it does not block the button it lies on.
    label->RaycastTarget = false;
    return label;
}

Engine::UI::Button* UIBuilder::Button(Engine::Node* parent, const std::string& name, const std::string& label,
                                      Engine::Vector2 size, Engine::Color color, Engine::Vector2 anchor,
                                      Engine::Vector2 position)
{
    auto* rect = Rect(parent, name, size, anchor, position);
    // The button's own image is a darker lip under its face: it reads as a chunky, pressable button.
    Shape(rect->GetNode(), Engine::Color{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a},
          UISkin::RoundedMedium(), true);
    // Only the bottom is inset, which leaves the lip visible there: a button 100 high gets a face
    // 90 high.
    auto* face = Stretch(rect->GetNode(), "Face", 0, 10, 0, 0);
    auto* faceImage = Shape(face->GetNode(), color, UISkin::RoundedMedium());
    // The lip's image takes the raycasts, while the button's target graphic is the face.
    auto* button = rect->GetNode()->AddComponent<Engine::UI::Button>();
    button->TargetGraphic = faceImage;
    // With an empty text there is no "Label" child to look up later.
    if (!label.empty())
    {
        auto* text = Stretch(face->GetNode(), "Label", 16, 6, 16, 6);
        // The text starts at 42% of the full button height, 50.4 for a height of 120, and best fit
        // may shrink it.
        auto* t = Label(text->GetNode(), label, size.y * 0.42f, UISkin::OnColor);
        t->BestFit = true;
        t->BestFitMin = 20.0f;
        t->BestFitMax = size.y * 0.42f;
        t->Wrap = false;
    }
    return button;
}

} // namespace SW::UI
