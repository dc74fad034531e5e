/*
 * Builds a glove out of plain interface shapes and schedules its whole performance on one
 * sequence. The shapes are made on the first call and kept in the member pointers, so a later call
 * on the same component moves the existing glove. Scheduled callbacks then shake the icon, fire
 * the particles and send the item back to the playground, while two position tweens raise and
 * lower the glove.
 */
#include "Controllers/Game/BoxingGloveAnimator.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Controllers/Game/ItemProp.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Render/UiParticleEmitter.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Engine/UI/UiTweens.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::Controllers::Game
{

using Engine::Sequence;
using Engine::Vector3;

// All times are fractions of `duration`. With 1.0 s the glove rises from 0 to 0.25, the punch
// lands at 0.15, the item leaves at 0.25, the glove sinks from 0.5 to 0.75, and the node is
// destroyed at 1.0 if asked. `prop` may be null: the glove then plays without an item.
Sequence BoxingGloveAnimator::Animate(ItemProp* prop, Vector3 slotPos, Vector3 targetPos, float duration,
                                      bool selfDestruct)
{
    Engine::Node* root = GetNode();
    if (m_glove == nullptr)
    {
        // Without an app or renderer the sprite stays default-constructed, and the shapes are
        // still created so the code below finds its nodes.
        Engine::UI::Sprite rounded;
        if (Engine::App* app = Engine::App::Current(); app != nullptr && app->GetRenderer() != nullptr)
            rounded = Engine::UI::Sprite::CreateRoundedRect(*app->GetRenderer(), 40);
        // A red mitt on a white cuff, punching upwards.
        auto* gloveRect =
            SW::UI::UIBuilder::BottomShape(root, "Glove", {0, -200, 170, 260}, Engine::Color::Clear(), {});
        // The other shapes are children of this node, so moving its rectangle carries the whole
        // glove.
        m_glove = gloveRect->GetNode();
        SW::UI::UIBuilder::BottomShape(m_glove, "Cuff", {0, 0, 120, 90}, Engine::Color::FromHex(0xF1F1F1),
                                       rounded);
        SW::UI::UIBuilder::BottomShape(m_glove, "Mitt", {0, 70, 170, 170}, Engine::Color::FromHex(0xD62828),
                                       rounded);
        SW::UI::UIBuilder::BottomShape(m_glove, "Thumb", {-75, 110, 60, 90}, Engine::Color::FromHex(0xB51F1F),
                                       rounded);
        auto* icon = SW::UI::UIBuilder::BottomShape(m_glove, "Icon", {10, 150, 70, 50},
                                                    Engine::Color::FromHex(0xFF6B6B), rounded);
        m_iconContainer = icon->GetNode();
        auto* vfx =
            SW::UI::UIBuilder::BottomShape(m_glove, "Punch", {0, 250, 1, 1}, Engine::Color::Clear(), {});
        m_punchVFX = vfx->GetNode();
        auto* emitter = m_punchVFX->AddComponent<Engine::Render::UiParticleEmitter>();
        // The burst must wait for the punch callback, which starts it by hand.
        emitter->PlayOnEnable = false;
        auto& s = emitter->System.Settings;
        s.Space = Engine::Render::ParticleSpace::Interface;
        s.Burst = 24;
        s.Duration = 0.1f;
        s.LifetimeMin = 0.25f;
        s.LifetimeMax = 0.45f;
        s.SpeedMin = 250.0f;
        s.SpeedMax = 520.0f;
        s.SpreadDegrees = 70.0f;
        s.Gravity = {0, -600.0f, 0};
        s.StartColor = Engine::Color::FromHex(0xFFE66D);
        s.StartSize = 16.0f;
        s.EndSize = 2.0f;
    }

    auto* gloveRect = m_glove->GetComponent<Engine::UI::RectTransform>();
    // Sideways under the slot the item left; the interface works in screen pixels.
    if (PlaygroundManager* field = PlaygroundManager::Instance())
    {
        // Just x is taken from the slot. The height belongs to the anchored position tweens below.
        const Engine::Vector2 screen = field->WorldToScreen(slotPos);
        const Vector3 at = m_glove->Position();
        m_glove->SetPosition({screen.x, at.y, at.z});
    }
    auto* emitter = m_punchVFX->GetComponent<Engine::Render::UiParticleEmitter>();
    Engine::Node* icon = m_iconContainer;
    Sequence sequence = Sequence::Create().SetLink(root);
    sequence.Insert(
        0.0f,
        Engine::UI::UiTweens::AnchorPosY(gloveRect, -10.0f, duration / 4.0f).SetEase(Engine::Ease::OutBack));
    // Falls within the rise, which lasts until 25% of the duration. The shake itself takes a fixed
    // 0.2 s, whatever the duration.
    sequence.InsertCallback(duration * 0.15f,
                            [icon, emitter]()
                            {
                                Engine::Tweens::PunchScale(icon, {0.0f, -0.5f, 0.0f}, 0.2f, 10, 1.0f);
                                emitter->System.Play();
                                Appendix::Feedbacks::BoxingGlovePunch();
                            });
    // Held weakly because the item may be gone before the callback runs; a null prop gives an
    // empty reference, and the callback then does nothing.
    std::weak_ptr<Engine::Node> target =
        prop != nullptr ? prop->GetNode()->WeakFromThis() : std::weak_ptr<Engine::Node>{};
    sequence.InsertCallback(duration / 4.0f,
                            [target, targetPos]()
                            {
                                if (auto n = target.lock(); n && !n->IsDestroyed())
                                    if (auto* p = n->GetComponent<ItemProp>())
                                        p->Tween_MoveToPlayground(targetPos, 0.2f);
                            });
    // Returns to the height of -200 the glove was built at, so a reused glove starts its next rise
    // from there.
    sequence.Insert(
        duration / 2.0f,
        Engine::UI::UiTweens::AnchorPosY(gloveRect, -200.0f, duration / 4.0f).SetEase(Engine::Ease::OutBack));
    // Destroys the node this component sits on, and the glove with it, so the caller must not keep
    // the component beyond the sequence.
    if (selfDestruct)
        sequence.InsertCallback(duration, [root]() { Engine::Node::Destroy(root); });
    return sequence;
}

} // namespace SW::Controllers::Game
