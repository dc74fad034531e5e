#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/LayoutGroup.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/TextAnchor.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UISkin.hpp"

#include <string>
#include <string_view>

namespace Engine
{
class Node;
}
namespace Engine::UI
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine::UI
namespace Norva::UI
{
class BasePopupView;
}

namespace SW::UI
{

// The one builder of every screen (our stand-in for authored scenes): a handle on a node with a
// rectangle, from which children are made and dressed in the skin's look. Screens are trees of
// rows and columns; a placed child (anchor, size, offset) is for what floats (a badge's corner
// mark, a close button). Sizes are canvas units of the 1080 x 1920 reference canvas. Visible texts
// are localization keys: Text(key) keeps the label in the selected language.
//
//   UIBuilder panel = UIBuilder(root).Place("Panel", {0.5f, 0.5f}, {900, 600}).Fill(UISkin::Panel,
//   Shape::Large); UIBuilder column = panel.Column("Rows", 24, {40, 40, 40, 40}); column.Item("Title", -1,
//   120).Text("home.title", UISkin::FontTitle, UISkin::Ink); Engine::UI::Button* play = column.Item("Play",
//   -1, 160).PillButton("btn.play", ButtonStyle::Primary);
class UIBuilder
{
public:
    enum class Shape
    {
        None,   // a plain rectangle
        Small,  // 9-sliced, small corners
        Medium, // 9-sliced, medium corners
        Large,  // 9-sliced, large corners
        Disc,   // round
    };
    enum class ButtonStyle
    {
        Primary,   // go, confirm (green)
        Secondary, // neutral (blue)
        Negative,  // leave, close (red)
        Gold,      // spend coins
        Unusable,  // cannot act now (grey)
    };

    // A node that already has a rectangle (one is added otherwise).
    explicit UIBuilder(Engine::Node* node);

    Engine::Node* Node() const { return m_node; }
    Engine::UI::RectTransform* Rect() const { return m_rect; }

    // Children.
    // Stretched over this one, with insets.
    UIBuilder Child(const std::string& name, float left = 0, float bottom = 0, float right = 0,
                    float top = 0) const;
    // Placed on an anchor point of this one (pivot on the same point), offset by `position`.
    UIBuilder Place(const std::string& name, Engine::Vector2 anchor, Engine::Vector2 size,
                    Engine::Vector2 position = {}) const;
    // A stretched child that stacks its children top to bottom / left to right. The children keep
    // the size they prefer (Item) and share what is left by their flexible share.
    UIBuilder Column(const std::string& name, float spacing = 0, Engine::UI::Padding padding = {},
                     Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::UpperCenter) const;
    UIBuilder Row(const std::string& name, float spacing = 0, Engine::UI::Padding padding = {},
                  Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter) const;
    // An element of a row or column: its preferred width and height (-1: whatever the group gives)
    // and its share of the spare space.
    UIBuilder Item(const std::string& name, float width, float height, float flexibleWidth = -1,
                   float flexibleHeight = -1) const;
    // Empty space in a row or column that takes a share of what is left.
    UIBuilder Spacer(float flexible = 1) const;
    // Turns this node into a row or column itself (for a node placed or stretched before).
    const UIBuilder& AsColumn(float spacing = 0, Engine::UI::Padding padding = {},
                              Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::UpperCenter) const;
    const UIBuilder& AsRow(float spacing = 0, Engine::UI::Padding padding = {},
                           Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter) const;

    // Dress.
    // A coloured picture of a shape on this node; it takes no taps unless told.
    const UIBuilder& Fill(Engine::Color color, Shape shape = Shape::None, bool raycastTarget = false) const;
    Engine::UI::Image* FillImage(Engine::Color color, Shape shape = Shape::None,
                                 bool raycastTarget = false) const;
    // A soft drop shadow under this node's rectangle (a sibling drawn before it).
    const UIBuilder& Shadow(Shape shape, float depth = 14) const;
    // An icon of the interface (HudIcons ids) filling this node, aspect kept.
    Engine::UI::Image* Icon(std::string_view iconId) const;
    // A label showing a localization key, kept in the selected language.
    Engine::UI::Text* Text(const std::string& key, float size, Engine::Color color,
                           Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter) const;
    // A label whose text the screen sets (numbers, names, formatted keys); empty at first. It
    // shrinks to fit its rectangle.
    Engine::UI::Text* Value(float size, Engine::Color color,
                            Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter) const;
    // This node as a chunky rounded button with a centred caption (a key; none for an empty key).
    Engine::UI::Button* PillButton(const std::string& key, ButtonStyle style) const;
    // This node as a round button showing an icon.
    Engine::UI::Button* IconButton(std::string_view iconId, ButtonStyle style) const;
    // This node as an invisible tap target (a badge, a counter).
    Engine::UI::Button* TapTarget() const;

    // The frame every popup stands on: a dimmed backdrop that reports taps, a rounded panel with a
    // ribbon title (a key), an optional round close button, and the content area under the ribbon.
    // The popup component is added to `root`'s new view node by the caller and handed to Attach.
    struct PopupFrame
    {
        Engine::Node* Root = nullptr;    // the view node, stretched over its parent
        Engine::Node* Overlay = nullptr; // the backdrop
        Engine::Node* Container = nullptr;
        Engine::Node* Content = nullptr;
        Engine::UI::Text* Title = nullptr;
        Engine::UI::Button* CloseButton = nullptr;
        UIBuilder ContentBuilder() const { return UIBuilder(Content); }
    };
    PopupFrame Popup(const std::string& name, Engine::Vector2 panelSize, const std::string& titleKey,
                     bool withCloseButton = true) const;
    // The same frame built into `root` itself (a template's root). An empty title key leaves the
    // title for the popup to fill (a message's own title).
    static PopupFrame PopupInto(Engine::Node* root, Engine::Vector2 panelSize, const std::string& titleKey,
                                bool withCloseButton = true);
    // A new child view of `parent` with the frame and a title the popup fills.
    static PopupFrame BuildPopup(Engine::Node* parent, const std::string& name, Engine::Vector2 panelSize,
                                 bool withCloseButton = true);
    // Hands the frame to its popup: backdrop and panel, the backdrop's tap, and the pop-in and
    // shrink-out animations of every popup.
    static void Attach(Norva::UI::BasePopupView& popup, const PopupFrame& frame);
    // A pill button centred at `position` from the bottom centre of `parent`, with a text caption.
    static Engine::UI::Button* BottomPill(Engine::Node* parent, const std::string& name,
                                          const std::string& label, Engine::Color color,
                                          Engine::Vector2 position, Engine::Vector2 size = {560, 150});
    // Turns `node` into a rounded chip of a coin and an amount (a price, the coin balance); the
    // amount's label, right of the coin.
    static Engine::UI::Text* CoinChip(Engine::Node* node, Engine::Color color, float fontSize);
    // The popup's panel pops in as it opens (a quick fade, then a springy scale) and shrinks a
    // little as it closes.
    static void PopIn(Norva::UI::BasePopupView& popup, const PopupFrame& frame);

    // The caption of a button made by PillButton (null for another button).
    static Engine::UI::Text* CaptionOf(Engine::UI::Button* button);
    static Engine::Color ColorOf(ButtonStyle style);
    static const Engine::UI::Sprite& SpriteOf(Shape shape);

    // The flat helpers of the templates written with absolute offsets (the level's HUD).
    // A child with a rectangle: anchors, position, size and pivot.
    static Engine::Node* Anchored(Engine::Node* parent, std::string name, Engine::Vector2 anchorMin,
                                  Engine::Vector2 anchorMax, Engine::Vector2 position, Engine::Vector2 size,
                                  Engine::Vector2 pivot = {0.5f, 0.5f});
    // A child covering its parent, with insets.
    static Engine::Node* Cover(Engine::Node* parent, std::string name, float left = 0, float bottom = 0,
                               float right = 0, float top = 0);
    // A coloured picture on the node, rounded with a corner radius (square for 0).
    static Engine::UI::Image* Panel(Engine::Node* node, Engine::Color color, int radius = 0);
    // A wrapping text in a new child covering `parent`.
    static Engine::UI::Text*
    LabelChild(Engine::Node* parent, std::string name, std::string text, float size, Engine::Color color,
               Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter);
    static Engine::UI::RectTransform* RectOf(Engine::Node* node);

    static Engine::UI::RectTransform* Rect(Engine::Node* parent, const std::string& name,
                                           Engine::Vector2 size, Engine::Vector2 anchor = {0.5f, 0.5f},
                                           Engine::Vector2 position = {});
    static Engine::UI::RectTransform* Stretch(Engine::Node* parent, const std::string& name, float left = 0,
                                              float bottom = 0, float right = 0, float top = 0);
    // A shaped child standing on the bottom centre of its parent: `r.x`, `r.y` its position from there,
    // `r.width`, `r.height` its size (props built from parts: the magnet, the boxing glove).
    static Engine::UI::RectTransform* BottomShape(Engine::Node* parent, const std::string& name,
                                                  Engine::Rect r, Engine::Color color,
                                                  const Engine::UI::Sprite& sprite);
    // A rounded (sliced) image, or a plain one with an invalid sprite.
    static Engine::UI::Image* Paint(Engine::Node* node, Engine::Color color, const Engine::UI::Sprite& sprite,
                                    bool raycastTarget = false);
    static Engine::UI::Text* Label(Engine::Node* node, const std::string& text, float size,
                                   Engine::Color color,
                                   Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter);
    // A rounded button with a centred label child named "Label".
    static Engine::UI::Button* Button(Engine::Node* parent, const std::string& name, const std::string& label,
                                      Engine::Vector2 size, Engine::Color color,
                                      Engine::Vector2 anchor = {0.5f, 0.5f}, Engine::Vector2 position = {});

private:
    Engine::Node* m_node;
    Engine::UI::RectTransform* m_rect;
};

} // namespace SW::UI
