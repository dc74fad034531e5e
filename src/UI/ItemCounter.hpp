#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Models/Game/ItemType.hpp"

namespace SW::UI
{

// An item type's icon with a count; in the lose popup a cross marks what would be lost.
class ItemCounter : public Engine::Component
{
public:
    Engine::UI::Image* m_icon = nullptr;
    Engine::UI::Text* m_label = nullptr;
    Engine::UI::CanvasGroup* m_canvasGroup = nullptr;
    Engine::Node* m_lossCross = nullptr;

    void SetCount(int count, Models::Game::ItemType type);
    void Clear();
    void ToggleOptionalCross(bool display);
    // Fades in, flies from `source` to `destination` (screen positions) over `duration`, fades out.
    Engine::Sequence Tween_MoveTo(Engine::Vector3 destination, Engine::Vector3 source, float duration);
    Engine::UI::RectTransform* RectTransform() const { return m_rectTransform; }
    bool HasIcon() const;

    // A counter laid out for the HUD (white number on a dark pill) or a popup's light panel (dark
    // number): the icon above its number.
    static ItemCounter* Create(Engine::Node* parent, float size, bool withLossCross,
                               bool onLightPanel = true);

protected:
    void Awake() override;

private:
    Engine::UI::RectTransform* m_rectTransform = nullptr;
};

} // namespace SW::UI
