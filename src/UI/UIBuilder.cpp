/*
 * Creates interface nodes in code: rectangles, layout groups, pictures, labels, buttons and whole
 * popup frames. The chainable methods work on the one node a builder wraps, and those that make a
 * child return a new builder for it; the helpers that take a node do similar work without a
 * builder. Shapes and button styles pass through SpriteOf and ColorOf to the shared skin. Popups
 * take two steps: PopupInto builds the frame, then Attach ties its backdrop and animations to the
 * popup view.
 */
#include "UI/UIBuilder.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/LayoutElement.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/UI/BasePopupView.hpp"
#include "Framework/UI/SafeAreaRectTransform.hpp"
#include "Localize/TextStaticLocalizer.hpp"
#include "UI/HudIcons.hpp"

namespace SW::UI
{

namespace
{
Engine::Color Darker(Engine::Color c, float f = 0.7f)
{
    return Engine::Color{c.r * f, c.g * f, c.b * f, c.a};
}

template <typename Group>
Group* MakeGroup(Engine::Node* node, float spacing, Engine::UI::Padding padding,
                 Engine::UI::TextAnchor alignment)
{
    auto* group = node->AddComponent<Group>();
    group->Spacing = spacing;
    group->Pad = padding;
    group->ChildAlignment = alignment;
    // The group sets its children's sizes but does not stretch them by force, so spare room goes
    // by the flexible sizes that Item and Spacer give.
    group->ChildControlWidth = true;
    group->ChildControlHeight = true;
    group->ChildForceExpandWidth = false;
    group->ChildForceExpandHeight = false;
    return group;
}
} // namespace

// The node must not be null, since it is read at once. A missing RectTransform is added, so m_rect
// can be used without a check.
UIBuilder::UIBuilder(Engine::Node* node)
    : m_node(node), m_rect(node->GetComponent<Engine::UI::RectTransform>())
{
    if (m_rect == nullptr)
        m_rect = node->AddComponent<Engine::UI::RectTransform>();
}

// The four numbers are insets from the parent's edges; negative ones reach beyond it, as the
// popup's backdrop does.
UIBuilder UIBuilder::Child(const std::string& name, float left, float bottom, float right, float top) const
{
    return UIBuilder(Stretch(m_node, name, left, bottom, right, top)->GetNode());
}

UIBuilder UIBuilder::Place(const std::string& name, Engine::Vector2 anchor, Engine::Vector2 size,
                           Engine::Vector2 position) const
{
    Engine::UI::RectTransform* rect = Rect(m_node, name, size, anchor, position);
    // Pivot and anchor are the same point, so the position is the distance between matching
    // corners: anchor (1, 1) with position (14, 20) puts the child's top right corner 14 right of
    // and 20 above the parent's. Callers that want another pivot set it afterwards.
    rect->SetPivot(anchor);
    return UIBuilder(rect->GetNode());
}

UIBuilder UIBuilder::Column(const std::string& name, float spacing, Engine::UI::Padding padding,
                            Engine::UI::TextAnchor alignment) const
{
    UIBuilder child = Child(name);
    child.AsColumn(spacing, padding, alignment);
    return child;
}

UIBuilder UIBuilder::Row(const std::string& name, float spacing, Engine::UI::Padding padding,
                         Engine::UI::TextAnchor alignment) const
{
    UIBuilder child = Child(name);
    child.AsRow(spacing, padding, alignment);
    return child;
}

const UIBuilder& UIBuilder::AsColumn(float spacing, Engine::UI::Padding padding,
                                     Engine::UI::TextAnchor alignment) const
{
    MakeGroup<Engine::UI::VerticalLayoutGroup>(m_node, spacing, padding, alignment);
    return *this;
}

const UIBuilder& UIBuilder::AsRow(float spacing, Engine::UI::Padding padding,
                                  Engine::UI::TextAnchor alignment) const
{
    MakeGroup<Engine::UI::HorizontalLayoutGroup>(m_node, spacing, padding, alignment);
    return *this;
}

// A negative width or height goes to the LayoutElement unchanged while the rectangle gets 0: (-1,
// 80) gives the size (0, 80) and preferred sizes of -1 and 80.
UIBuilder UIBuilder::Item(const std::string& name, float width, float height, float flexibleWidth,
                          float flexibleHeight) const
{
    Engine::Node* node = m_node->CreateChild(name);
    auto* rect = node->AddComponent<Engine::UI::RectTransform>();
    rect->SetSizeDelta({width < 0 ? 0 : width, height < 0 ? 0 : height});
    auto* element = node->AddComponent<Engine::UI::LayoutElement>();
    element->PreferredWidth = width;
    element->PreferredHeight = height;
    element->MinWidth = width;
    element->MinHeight = height;
    element->FlexibleWidth = flexibleWidth;
    element->FlexibleHeight = flexibleHeight;
    return UIBuilder(node);
}

// Flexible both ways, so the same call pushes siblings apart in a row or a column.
UIBuilder UIBuilder::Spacer(float flexible) const
{
    return Item("Spacer", 0, 0, flexible, flexible);
}

const UIBuilder& UIBuilder::Fill(Engine::Color color, Shape shape, bool raycastTarget) const
{
    FillImage(color, shape, raycastTarget);
    return *this;
}

Engine::UI::Image* UIBuilder::FillImage(Engine::Color color, Shape shape, bool raycastTarget) const
{
    return Paint(m_node, color, SpriteOf(shape), raycastTarget);
}

// The rectangle is copied once, so call this after size, pivot and position are final. A node
// without a parent gets no shadow.
const UIBuilder& UIBuilder::Shadow(Shape shape, float depth) const
{
    Engine::Node* parent = m_node->Parent();
    if (parent == nullptr)
        return *this;
    // A sibling placed first, so it draws under this node; it follows this node's rectangle.
    Engine::Node* shadow = parent->CreateChild(m_node->Name() + "Shadow");
    // Taking this node's index moves the node up by one: a node at 2 goes to 3 and its shadow lies
    // directly below it at 2.
    shadow->SetSiblingIndex(m_node->SiblingIndex());
    auto* rect = shadow->AddComponent<Engine::UI::RectTransform>();
    rect->SetAnchors(m_rect->AnchorMin(), m_rect->AnchorMax());
    rect->SetPivot(m_rect->Pivot());
    rect->SetSizeDelta(m_rect->SizeDelta());
    rect->SetAnchoredPosition(m_rect->AnchoredPosition() + Engine::Vector2{0, -depth});
    Paint(shadow, UISkin::Shade, SpriteOf(shape));
    return *this;
}

Engine::UI::Image* UIBuilder::Icon(std::string_view iconId) const
{
    auto* image = m_node->AddComponent<Engine::UI::Image>();
    image->PreserveAspect = true;
    image->RaycastTarget = false;
    // A missing icon is logged, and the image is still returned, so callers can use the result
    // without a null check.
    if (!HudIcons::Show(image, iconId))
        Engine::Log::Error(Engine::LogTag::SW, Engine::Format("the icon \"{0}\" is missing", iconId));
    return image;
}

Engine::UI::Text* UIBuilder::Text(const std::string& key, float size, Engine::Color color,
                                  Engine::UI::TextAnchor alignment) const
{
    Engine::UI::Text* label = Value(size, color, alignment);
    auto* localizer = m_node->AddComponent<Keel::Localize::TextStaticLocalizer>();
    localizer->stringKey = key;
    localizer->Refresh();
    return label;
}

Engine::UI::Text* UIBuilder::Value(float size, Engine::Color color, Engine::UI::TextAnchor alignment) const
{
    Engine::UI::Text* label = Label(m_node, "", size, color, alignment);
    label->BestFit = true;
    // The given size is the largest one, and the smallest is capped by it to keep the range valid:
    // 64 allows 20 to 64, while 14 allows just 14.
    label->BestFitMin = std::min(20.0f, size);
    label->BestFitMax = size;
    return label;
}

// The names "Face" and "Label" form a path that CaptionOf looks up; with an empty key no label is
// made and CaptionOf returns null.
Engine::UI::Button* UIBuilder::PillButton(const std::string& key, ButtonStyle style) const
{
    const Engine::Color color = ColorOf(style);
    // The button's own image is a darker lip under its face: it reads as a chunky, pressable button.
    Paint(m_node, Darker(color), UISkin::RoundedMedium(), true);
    UIBuilder face = Child("Face", 0, 10, 0, 0);
    Engine::UI::Image* faceImage = face.FillImage(color, Shape::Medium);
    auto* button = m_node->AddComponent<Engine::UI::Button>();
    button->TargetGraphic = faceImage;
    if (!key.empty())
    {
        // A stretched node can have a size delta of 0, so 150 stands in for its height. A height
        // of 100 gives a text size of 42, or FontButton if that is smaller.
        const float height = m_rect->SizeDelta().y > 0 ? m_rect->SizeDelta().y : 150.0f;
        face.Child("Label", 24, 6, 24, 6)
            .Text(key, std::min(UISkin::FontButton, height * 0.42f), UISkin::OnColor)
            ->Wrap = false;
    }
    return button;
}

Engine::UI::Button* UIBuilder::IconButton(std::string_view iconId, ButtonStyle style) const
{
    const Engine::Color color = ColorOf(style);
    Paint(m_node, Darker(color), UISkin::Disc(), true);
    // At 110 by 110 the face is 110 by 102 above the lip, and the icon gets 74 by 66 inside it.
    UIBuilder face = Child("Face", 0, 8, 0, 0);
    Engine::UI::Image* faceImage = face.FillImage(color, Shape::Disc);
    face.Child("Icon", 18, 18, 18, 18).Icon(iconId);
    auto* button = m_node->AddComponent<Engine::UI::Button>();
    button->TargetGraphic = faceImage;
    return button;
}

Engine::UI::Button* UIBuilder::TapTarget() const
{
    // Taps need something to hit: an invisible picture over the whole rectangle.
    if (m_node->GetComponent<Engine::UI::Image>() == nullptr)
        Paint(m_node, Engine::Color{1, 1, 1, 0}, {}, true);
    else
        m_node->GetComponent<Engine::UI::Image>()->RaycastTarget = true;
    return m_node->AddComponent<Engine::UI::Button>();
}

UIBuilder::PopupFrame UIBuilder::Popup(const std::string& name, Engine::Vector2 panelSize,
                                       const std::string& titleKey, bool withCloseButton) const
{
    return PopupInto(Child(name).Node(), panelSize, titleKey, withCloseButton);
}

UIBuilder::PopupFrame UIBuilder::BuildPopup(Engine::Node* parent, const std::string& name,
                                            Engine::Vector2 panelSize, bool withCloseButton)
{
    return UIBuilder(parent).Popup(name, panelSize, "", withCloseButton);
}

// Works on an existing node, which is stretched over its parent. No taps are handled yet: Attach
// connects the backdrop but not CloseButton, which is set only when asked for. Later children draw
// over earlier ones, so the panel must follow the overlay, and the close button comes last.
UIBuilder::PopupFrame UIBuilder::PopupInto(Engine::Node* rootNode, Engine::Vector2 panelSize,
                                           const std::string& titleKey, bool withCloseButton)
{
    PopupFrame frame;
    UIBuilder root(rootNode);
    root.Rect()->Stretch();
    if (rootNode->GetComponent<Engine::UI::CanvasGroup>() == nullptr)
        rootNode->AddComponent<Engine::UI::CanvasGroup>();
    frame.Root = rootNode;
    // Hangs on the root rather than in the safe area and reaches 400 past each edge, so the strips
    // the panel avoids are dark too.
    UIBuilder overlay = root.Child("Overlay", -400, -400, -400, -400);
    overlay.Fill(UISkin::Backdrop, Shape::None, true);
    frame.Overlay = overlay.Node();

    // The panel keeps clear of a notch and a home bar.
    UIBuilder safe = root.Child("SafeArea");
    safe.Node()->AddComponent<Norva::UI::SafeAreaRectTransform>();
    UIBuilder container = safe.Place("Panel", {0.5f, 0.5f}, panelSize);
    container.Rect()->SetPivot({0.5f, 0.5f});
    frame.Container = container.Node();
    container.Child("Shadow", 0, -14, 0, 14).Fill(Engine::Color{0.1f, 0.08f, 0.3f, 0.25f}, Shape::Large);
    // The panel takes taps so that they do not reach the backdrop behind it.
    container.Child("Body").Fill(UISkin::Panel, Shape::Large, true);
    UIBuilder ribbon = container.Place("Ribbon", {0.5f, 1.0f}, {panelSize.x + 40.0f, 150}, {0, 65});
    // Re-centring the pivot puts the ribbon's middle 65 above the panel's top edge: at a height of
    // 150 it runs from 10 below that edge to 140 above, and it overhangs each side by 20.
    ribbon.Rect()->SetPivot({0.5f, 0.5f});
    ribbon.Fill(UISkin::PanelHeader, Shape::Medium);
    // Inset from the ends, so that a long title stays clear of the close button.
    UIBuilder title = ribbon.Child("Title", 110, 10, 110, 10);
    frame.Title =
        titleKey.empty() ? title.Value(64, UISkin::OnColor) : title.Text(titleKey, 64, UISkin::OnColor);
    frame.Title->BestFitMin = 30;
    frame.Title->Wrap = false;
    // The ribbon hangs 10 into the panel, so the top inset of 170 leaves 160 free below it.
    frame.Content = container.Child("Content", 50, 40, 50, 170).Node();
    if (withCloseButton)
        frame.CloseButton = container.Place("CloseButton", {1, 1}, {110, 110}, {14, 20})
                                .IconButton(HudIcons::CT_CLOSE, ButtonStyle::Negative);
    return frame;
}

// Call once for each PopupFrame: a further call adds another Button and another tap subscription
// to the backdrop.
void UIBuilder::Attach(Norva::UI::BasePopupView& popup, const PopupFrame& frame)
{
    popup.m_overlay = frame.Overlay->GetComponent<Engine::UI::RectTransform>();
    popup.m_popupContainer = frame.Container->GetComponent<Engine::UI::RectTransform>();
    auto* tap = frame.Overlay->AddComponent<Engine::UI::Button>();
    tap->PressedScale = 1.0f;
    // The backdrop lives and dies with its popup.
    tap->OnClick.Subscribe([&popup] { popup.OnOverlayClicked(); }).Release();
    PopIn(popup, frame);
}

// The shade has the button's size but lies 10 lower, so it sticks out below the given rectangle,
// unlike the lip of PillButton, which stays inside. The text is shown as given, not looked up as a
// key.
Engine::UI::Button* UIBuilder::BottomPill(Engine::Node* parent, const std::string& name,
                                          const std::string& label, Engine::Color color,
                                          Engine::Vector2 position, Engine::Vector2 size)
{
    Engine::Node* node = Anchored(parent, name, {0.5f, 0.0f}, {0.5f, 0.0f}, position, size);
    Engine::Node* shade = Anchored(node, "Shade", {0, 0}, {1, 1}, {0, -10}, {0, 0});
    Panel(shade, Darker(color), 60)->RaycastTarget = false;
    Engine::Node* face = Cover(node, "Face");
    Panel(face, color, 60);
    Engine::UI::Text* caption = LabelChild(face, "Label", label, 64, UISkin::OnColor);
    caption->BestFit = true;
    caption->BestFitMin = 24;
    caption->BestFitMax = 64;
    caption->Wrap = false;
    return node->AddComponent<Engine::UI::Button>();
}

// The node needs a RectTransform whose size delta holds the height, since the coin and label
// measures come from it. A height of 100 gives a coin of 80 with its middle 50 from the left, and
// a label from 90 to 20 short of the right edge.
Engine::UI::Text* UIBuilder::CoinChip(Engine::Node* node, Engine::Color color, float fontSize)
{
    Panel(node, color, 55)->RaycastTarget = false;
    const float height = RectOf(node)->SizeDelta().y;
    const float coin = height * 0.8f;
    HudIcons::Picture(node, "Coin", HudIcons::CT_COIN, {0, 0.5f}, {height * 0.1f + coin / 2, 0},
                      {coin, coin});
    Engine::UI::Text* label = LabelChild(node, "Label", "", fontSize, UISkin::Ink);
    RectOf(label->GetNode())->Stretch(height * 0.1f + coin, 0, height * 0.2f, 0);
    return label;
}

// With two different anchors the size is added to the area between them, so (0, 0) to (1, 1) with
// size 0 covers the parent; with equal anchors it is the size itself.
Engine::Node* UIBuilder::Anchored(Engine::Node* parent, std::string name, Engine::Vector2 anchorMin,
                                  Engine::Vector2 anchorMax, Engine::Vector2 position, Engine::Vector2 size,
                                  Engine::Vector2 pivot)
{
    Engine::Node* node = parent->CreateChild(std::move(name));
    auto* rect = node->AddComponent<Engine::UI::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return node;
}

Engine::Node* UIBuilder::Cover(Engine::Node* parent, std::string name, float left, float bottom, float right,
                               float top)
{
    Engine::Node* node = parent->CreateChild(std::move(name));
    node->AddComponent<Engine::UI::RectTransform>()->Stretch(left, bottom, right, top);
    return node;
}

// Does not touch RaycastTarget, so callers that want taps to pass must switch it off.
Engine::UI::Image* UIBuilder::Panel(Engine::Node* node, Engine::Color color, int radius)
{
    auto* image = node->AddComponent<Engine::UI::Image>();
    image->SetColor(color);
    if (radius > 0)
    {
        const Engine::UI::Sprite sprite = UISkin::Rounded(radius);
        // Without a usable rounded sprite the panel stays a plain coloured rectangle, and slicing
        // is left out with it.
        if (sprite.IsValid())
        {
            image->SetSprite(sprite);
            image->Type = Engine::UI::Image::ImageType::Sliced;
        }
    }
    return image;
}

Engine::UI::Text* UIBuilder::LabelChild(Engine::Node* parent, std::string name, std::string text, float size,
                                        Engine::Color color, Engine::UI::TextAnchor alignment)
{
    Engine::Node* node = Cover(parent, std::move(name));
    auto* label = node->AddComponent<Engine::UI::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(color);
    label->Alignment = alignment;
    label->Wrap = true;
    label->RaycastTarget = false;
    return label;
}

Engine::UI::RectTransform* UIBuilder::RectOf(Engine::Node* node)
{
    return node != nullptr ? node->GetComponent<Engine::UI::RectTransform>() : nullptr;
}

// The lambdas build a new sequence at each opening or closing and hold the panel by raw pointer,
// so it must live as long as the popup can animate.
void UIBuilder::PopIn(Norva::UI::BasePopupView& popup, const PopupFrame& frame)
{
    Engine::Node* panel = frame.Container;
    popup.m_fadingTime = 0.2f;
    popup.m_openAnimation = {
        "PopupOpen", [panel](Engine::Node&)
        {
            // Set at every opening, because closing leaves the panel at 0.85.
            panel->SetLocalScale(0.7f);
            return Engine::Sequence::Create().Append(
                Engine::Tweens::Scale(panel, 1.0f, 0.35f).SetEase(Engine::Ease::OutBack, 1.4f));
        }};
    popup.m_closeAnimation = {
        "PopupClose", [panel](Engine::Node&)
        {
            return Engine::Sequence::Create().Append(
                Engine::Tweens::Scale(panel, 0.85f, 0.15f).SetEase(Engine::Ease::InQuad));
        }};
}

Engine::UI::Text* UIBuilder::CaptionOf(Engine::UI::Button* button)
{
    if (button == nullptr)
        return nullptr;
    // PillButton, BottomPill and Button build this path; an IconButton has no label, so the result
    // is null.
    Engine::Node* label = button->GetNode()->Find("Face/Label");
    return label != nullptr ? label->GetComponent<Engine::UI::Text>() : nullptr;
}

Engine::Color UIBuilder::ColorOf(ButtonStyle style)
{
    switch (style)
    {
    case ButtonStyle::Primary:
        return UISkin::Primary;
    case ButtonStyle::Secondary:
        return UISkin::Secondary;
    case ButtonStyle::Negative:
        return UISkin::Negative;
    case ButtonStyle::Gold:
        return UISkin::Gold;
    case ButtonStyle::Unusable:
        return UISkin::Unusable;
    }
    // A style without a case above falls back to Secondary.
    return UISkin::Secondary;
}

const Engine::UI::Sprite& UIBuilder::SpriteOf(Shape shape)
{
    // Static, because the method returns a reference that must stay valid after the call.
    static const Engine::UI::Sprite kNone{};
    switch (shape)
    {
    case Shape::None:
        return kNone;
    case Shape::Small:
        return UISkin::RoundedSmall();
    case Shape::Medium:
        return UISkin::RoundedMedium();
    case Shape::Large:
        return UISkin::RoundedLarge();
    case Shape::Disc:
        return UISkin::Disc();
    }
    return kNone;
}

// One anchor point makes the size delta the real size. The pivot is left alone; Place and
// BottomShape set their own afterwards.
Engine::UI::RectTransform* UIBuilder::Rect(Engine::Node* parent, const std::string& name,
                                           Engine::Vector2 size, Engine::Vector2 anchor,
                                           Engine::Vector2 position)
{
    Engine::Node* node = parent->CreateChild(name);
    auto* rect = node->AddComponent<Engine::UI::RectTransform>();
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

// Here r.x is the offset of the shape's middle, not its left edge: (40, 10) with 200 by 60 spans
// -60 to 140 around the parent's middle and 10 to 70 above its bottom.
Engine::UI::RectTransform* UIBuilder::BottomShape(Engine::Node* parent, const std::string& name,
                                                  Engine::Rect r, Engine::Color color,
                                                  const Engine::UI::Sprite& sprite)
{
    Engine::UI::RectTransform* rect = Rect(parent, name, {r.width, r.height}, {0.5f, 0.0f}, {r.x, r.y});
    rect->SetPivot({0.5f, 0.0f});
    Paint(rect->GetNode(), color, sprite);
    return rect;
}

// Adds a new Image each time, so TapTarget checks for an existing one first. The sprite may be
// empty, as for Shape::None.
Engine::UI::Image* UIBuilder::Paint(Engine::Node* node, Engine::Color color, const Engine::UI::Sprite& sprite,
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
    label->RaycastTarget = false;
    return label;
}

// Like PillButton, but makes its own node and takes literal text; it builds the same "Face/Label"
// path. At a height of 100 the text is at most 42 and may shrink to 20 on its one line.
Engine::UI::Button* UIBuilder::Button(Engine::Node* parent, const std::string& name, const std::string& label,
                                      Engine::Vector2 size, Engine::Color color, Engine::Vector2 anchor,
                                      Engine::Vector2 position)
{
    auto* rect = Rect(parent, name, size, anchor, position);
    // The button's own image is a darker lip under its face: it reads as a chunky, pressable button.
    Paint(rect->GetNode(), Darker(color), UISkin::RoundedMedium(), true);
    auto* face = Stretch(rect->GetNode(), "Face", 0, 10, 0, 0);
    auto* faceImage = Paint(face->GetNode(), color, UISkin::RoundedMedium());
    auto* button = rect->GetNode()->AddComponent<Engine::UI::Button>();
    button->TargetGraphic = faceImage;
    if (!label.empty())
    {
        auto* text = Stretch(face->GetNode(), "Label", 16, 6, 16, 6);
        auto* t = Label(text->GetNode(), label, size.y * 0.42f, UISkin::OnColor);
        t->BestFit = true;
        t->BestFitMin = 20.0f;
        t->BestFitMax = size.y * 0.42f;
        t->Wrap = false;
    }
    return button;
}

} // namespace SW::UI
