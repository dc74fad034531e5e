/*
 * Builds and drives a speech bubble whose height follows its texts. Create lays out the frame and
 * the two labels, Setup fills them and mirrors the bubble through a negative x scale, and
 * ToggleAnimate starts or stops an endless float. The direction has no field of its own:
 * IsReversed reads it back from that scale.
 */
#include "UI/Bubble.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/ContentSizeFitter.hpp"
#include "Engine/UI/LayoutElement.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/UiTweens.hpp"
#include "UI/Textable.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UISkin.hpp"

namespace SW::UI
{

static void SetXScale(Engine::Node* node, float x)
{
    if (node == nullptr)
        return;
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
    // The old loop must be killed before its handle is overwritten, or it would go on moving the
    // rectangle with nothing left to stop it.
    m_tween.Kill(false);
    m_tween = {};
    if (!enable)
        return;
    auto* rect = GetNode()->GetComponent<Engine::UI::RectTransform>();
    if (rect == nullptr)
        return;
    // The float starts from where the rectangle stands now: at y 100 it moves between 100 and 90,
    // so place the bubble before enabling it. Unscaled time keeps it moving while game time is
    // slowed or stopped.
    m_tween = Engine::UI::UiTweens::AnchorPosY(rect, rect->AnchoredPosition().y - 10.0f, 1.0f)
                  .SetEase(Engine::Ease::InOutSine)
                  .SetLoops(-1, Engine::LoopType::Yoyo)
                  .SetUnscaled(true);
}

bool Bubble::IsReversed() const
{
    Engine::Node* flipped = m_container != nullptr ? m_container : m_content;
    return flipped != nullptr && flipped->LocalScale().x < 0.0f;
}

Bubble* Bubble::Create(Engine::Node* parent, const std::string& name, float width, Engine::Vector2 pivot,
                       float tailX, bool tailOnTop, float titleSize, float textSize, float tailRoom)
{
    constexpr float CT_TAIL = 40.0f;
    UIBuilder root = UIBuilder(parent).Place(name, {0.5f, 0.5f}, {width, 160});
    root.Rect()->SetPivot(pivot);
    // The same tailRoom goes into the padding here and into the frame's inset below, so text and
    // body keep their distance: a room of 30 at the bottom raises both by 30.
    Engine::UI::Padding padding{24, 24, 20, 26};
    (tailOnTop ? padding.Top : padding.Bottom) += tailRoom;
    root.AsColumn(4, padding, Engine::UI::TextAnchor::UpperCenter);
    root.Node()->AddComponent<Engine::UI::ContentSizeFitter>()->VerticalFit =
        Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    auto* bubble = root.Node()->AddComponent<Bubble>();

    // The frame is drawn behind the texts and left out of their column.
    UIBuilder frame = root.Child("Frame", 0, tailOnTop ? 0 : tailRoom, 0, tailOnTop ? tailRoom : 0);
    frame.Node()->AddComponent<Engine::UI::LayoutElement>()->IgnoreLayout = true;
    frame.Child("Shadow", 0, -10, 0, 10).Fill(UISkin::Shade, UIBuilder::Shape::Medium);
    UIBuilder tail = frame.Place("Tail", {tailX, tailOnTop ? 1.0f : 0.0f}, {CT_TAIL, CT_TAIL});
    tail.Rect()->SetPivot({0.5f, 0.5f});
    // Turned by 45 degrees, the 40 unit square is about 57 across. Centred on the edge it sticks
    // out by about 28, and Body, drawn after it, covers the inner half.
    tail.Node()->SetLocalEulerAngles({0, 0, 45});
    tail.Fill(UISkin::Panel);
    frame.Child("Body").Fill(UISkin::Panel, UIBuilder::Shape::Medium);
    // m_content stays null: the texts are siblings of the frame, so mirroring the frame does not
    // touch them and no second flip is needed.
    bubble->m_container = frame.Node();

    auto label = [&](const char* child, float size, Engine::Color color)
    {
        Engine::Node* node = root.Node()->CreateChild(child);
        node->AddComponent<Engine::UI::RectTransform>();
        Engine::UI::Text* text = UIBuilder::Label(node, "", size, color);
        text->Wrap = true;
        auto* textable = node->AddComponent<Textable>();
        textable->m_labels.push_back(text);
        return textable;
    };
    bubble->m_titleLabel = label("Title", titleSize, UISkin::PanelHeader);
    bubble->m_descriptionLabel = label("Description", textSize, UISkin::Ink);
    return bubble;
}

void Bubble::Clear()
{
    ToggleAnimate(false);
    Setup("", "", false);
}

} // namespace SW::UI
