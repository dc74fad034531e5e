/*
 * Shows an item's icon above its count and can fly that pair across the screen. Create builds the
 * nodes and hands their components to the counter; SetCount then fills in the picture and the
 * number, and Clear empties both. The parts are optional: each method skips those that are null.
 * Tween_MoveTo moves the counter's own node and fades it through the canvas group.
 */
#include "UI/ItemCounter.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/UiTweens.hpp"
#include "UI/UIBuilder.hpp"

#include <string>

namespace SW::UI
{
using namespace Engine;
using namespace Engine::UI;

void ItemCounter::Awake()
{
    m_rectTransform = GetNode()->GetComponent<Engine::UI::RectTransform>();
}

void ItemCounter::SetCount(int count, Models::Game::ItemType type)
{
    // The number is shown even when no icon is found for the type.
    if (m_label != nullptr)
        m_label->SetText(std::to_string(count));
    if (m_icon != nullptr)
    {
        Sprite sprite;
        const bool found = HudIcons::TryGetItemIcon(static_cast<std::int32_t>(type), sprite);
        m_icon->SetSprite(found ? sprite : Sprite{});
        m_icon->Type = Image::ImageType::Simple;
        m_icon->PreserveAspect = true;
        // Without a picture the icon stays out of sight rather than showing a white square.
        m_icon->SetAlpha(found ? 1.0f : 0.0f);
    }
}

bool ItemCounter::HasIcon() const
{
    // Judged by the sprite, not the alpha, so it is false before the first SetCount and after
    // Clear.
    return m_icon != nullptr && m_icon->GetSprite().IsValid();
}

void ItemCounter::Clear()
{
    if (m_icon != nullptr)
    {
        m_icon->SetSprite(Sprite{});
        m_icon->SetAlpha(0.0f);
    }
    if (m_label != nullptr)
        m_label->SetText("");
}

void ItemCounter::ToggleOptionalCross(bool display)
{
    // The cross exists only when Create was asked for it; otherwise this does nothing.
    if (m_lossCross != nullptr)
        m_lossCross->SetActive(display);
}

Sequence ItemCounter::Tween_MoveTo(Vector3 destination, Vector3 source, float duration)
{
    Node* node = GetNode();
    // The node jumps to the source, and its alpha drops to 0, as soon as this is called, not when
    // the sequence first advances.
    node->SetPosition(source);
    Sequence sequence = Sequence::Create();
    if (m_canvasGroup != nullptr)
    {
        m_canvasGroup->Alpha = 0.0f;
        sequence.Join(UiTweens::Fade(m_canvasGroup, 1.0f, 0.1f * duration));
    }
    // The flight starts while the fade-in is still running. For a duration of 2 seconds the
    // fade-in takes 0 to 0.2, the flight 0.1 to 2.1 and the fade-out 2.1 to 2.3, so the whole
    // lasts 1.15 times the duration.
    sequence.Insert(0.05f * duration, Tweens::Move(node, destination, duration).SetEase(Ease::InOutSine));
    if (m_canvasGroup != nullptr)
        sequence.Append(UiTweens::Fade(m_canvasGroup, 0.0f, 0.1f * duration));
    return sequence.SetLink(node);
}

ItemCounter* ItemCounter::Create(Node* parent, float size, bool withLossCross, bool onLightPanel)
{
    // The root is 1.3 times as high as it is wide. For a size of 100 the icon fills the top 100 of
    // 130 units and the count the bottom 42, so the count overlaps the icon by 12.
    Node* root =
        UIBuilder::Anchored(parent, "ItemCounter", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size * 1.3f});
    auto* group = root->AddComponent<CanvasGroup>();
    // The counter takes no taps, so it does not block controls beneath it while it flies.
    group->BlocksRaycasts = false;
    Node* iconNode =
        UIBuilder::Anchored(root, "Icon", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {size, size}, {0.5f, 1.0f});
    auto* icon = iconNode->AddComponent<Image>();
    icon->RaycastTarget = false;
    icon->PreserveAspect = true;
    // Hidden until SetCount finds a picture for it.
    icon->SetAlpha(0.0f);
    Node* labelNode = UIBuilder::Anchored(root, "Count", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0},
                                          {size * 0.9f, size * 0.42f}, {0.5f, 0.0f});
    if (!onLightPanel)
        UIBuilder::Panel(labelNode, Color{0.22f, 0.17f, 0.38f, 0.88f}, static_cast<int>(size * 0.2f))
            ->RaycastTarget = false;
    Text* label = UIBuilder::LabelChild(labelNode, "Label", "", size * 0.36f,
                                        onLightPanel ? UISkin::Ink : UISkin::OnColor);
    Node* cross = nullptr;
    if (withLossCross)
    {
        // Lowered by half the icon's size from the top edge, which centres the cross on the icon.
        // It starts hidden until ToggleOptionalCross shows it.
        cross = UIBuilder::Anchored(root, "LossCross", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -size * 0.5f},
                                    {size, size});
        UIBuilder::LabelChild(cross, "X", "X", size * 0.8f, UISkin::Negative);
        cross->SetActive(false);
    }
    auto* counter = root->AddComponent<ItemCounter>();
    counter->m_icon = icon;
    counter->m_label = label;
    counter->m_canvasGroup = group;
    counter->m_lossCross = cross;
    // Set here as well as in Awake, so RectTransform() is ready on return whether or not Awake has
    // run.
    counter->m_rectTransform = root->GetComponent<Engine::UI::RectTransform>();
    return counter;
}

} // namespace SW::UI
