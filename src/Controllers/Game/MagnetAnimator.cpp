/*
 * Builds a horseshoe magnet out of interface shapes and plays it as a timed sequence: it rises,
 * pulls the given props towards it, sets off the star feedback and sinks again. The magnet lives
 * in interface space while the props live in the 3D field, so a receiver node bridges the two:
 * LateUpdate keeps placing it at the world point that matches the magnet's anchor, and the props
 * are sent to that node. The shapes and the receiver are made on the first Animate call and reused
 * by later ones, unless a call asks for self-destruction.
 */
#include "Controllers/Game/MagnetAnimator.hpp"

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
using Engine::Vector2;
using Engine::Vector3;

namespace
{
// The sprite is cached together with the renderer it was made for and rebuilt once the app has
// another one. Without an app or a renderer the caller gets an empty sprite and the cache stays as
// it was.
Engine::UI::Sprite RoundedSprite()
{
    Engine::App* app = Engine::App::Current();
    if (app == nullptr || app->GetRenderer() == nullptr)
        return {};
    static Engine::Render::Renderer* made = nullptr;
    static Engine::UI::Sprite sprite;
    if (made != app->GetRenderer())
    {
        sprite = Engine::UI::Sprite::CreateRoundedRect(*app->GetRenderer(), 18);
        made = app->GetRenderer();
    }
    return sprite;
}
} // namespace

// Works in quarters of the duration. For 2 seconds, q is 0.5: the magnet rises until 0.5, the
// props are released at 0.5 with a span of 1.0, particles stop and stars go off at 1.25, and the
// sinking fills 1.5 to 2.0.
Sequence MagnetAnimator::Animate(const std::vector<ItemProp*>& props, int stars, Engine::Node* starsCounter,
                                 float duration, bool selfDestruct)
{
    (void)starsCounter; // the stars fly to the counter through the reward-flight layer
    Engine::Node* root = GetNode();
    if (m_magnet == nullptr)
    {
        // A red horseshoe with silver tips, open side up, drawn from rounded bars.
        const Engine::UI::Sprite rounded = RoundedSprite();
        auto* magnetRect =
            SW::UI::UIBuilder::BottomShape(root, "Magnet", {0, -200, 260, 220}, Engine::Color::Clear(), {});
        m_magnet = magnetRect->GetNode();
        const Engine::Color red = Engine::Color::FromHex(0xE63946), silver = Engine::Color::FromHex(0xDDE3EA);
        SW::UI::UIBuilder::BottomShape(m_magnet, "Bottom", {0, 0, 260, 80}, red, rounded);
        SW::UI::UIBuilder::BottomShape(m_magnet, "LegLeft", {-90, 40, 80, 130}, red, rounded);
        SW::UI::UIBuilder::BottomShape(m_magnet, "LegRight", {90, 40, 80, 130}, red, rounded);
        SW::UI::UIBuilder::BottomShape(m_magnet, "TipLeft", {-90, 160, 80, 60}, silver, rounded);
        SW::UI::UIBuilder::BottomShape(m_magnet, "TipRight", {90, 160, 80, 60}, silver, rounded);
        auto* anchor =
            SW::UI::UIBuilder::BottomShape(m_magnet, "Receiver", {0, 240, 1, 1}, Engine::Color::Clear(), {});
        m_receiverAnchor = anchor->GetNode();
        auto* vfxRect =
            SW::UI::UIBuilder::BottomShape(m_magnet, "Attract", {0, 260, 1, 1}, Engine::Color::Clear(), {});
        m_attractVFX = vfxRect->GetNode();
        auto* emitter = m_attractVFX->AddComponent<Engine::Render::UiParticleEmitter>();
        // The sequence below starts and stops the emission, so the emitter must not begin on its
        // own when enabled.
        emitter->PlayOnEnable = false;
        auto& s = emitter->System.Settings;
        s.Space = Engine::Render::ParticleSpace::Interface;
        s.Rate = 30.0f;
        s.Loop = true;
        s.LifetimeMin = 0.4f;
        s.LifetimeMax = 0.7f;
        s.SpeedMin = 120.0f;
        s.SpeedMax = 260.0f;
        s.SpreadDegrees = 45.0f;
        s.Gravity = {0, 0, 0};
        s.StartColor = Engine::Color::FromHex(0x9BE7FF);
        s.StartSize = 18.0f;
        s.EndSize = 4.0f;
    }
    if (m_targetReceiver == nullptr)
    {
        // The 3D point the props are drawn to; it follows the interface anchor every frame.
        Engine::Node* parent =
            PlaygroundManager::Instance() != nullptr ? PlaygroundManager::Instance()->GetNode() : root;
        m_targetReceiver = parent->CreateChild("MagnetReceiver");
        // Places the receiver at once, so that it does not wait for the next frame to get its
        // position.
        LateUpdate();
    }

    auto* magnetRect = m_magnet->GetComponent<Engine::UI::RectTransform>();
    auto* emitter = m_attractVFX->GetComponent<Engine::Render::UiParticleEmitter>();
    const float q = duration / 4.0f;
    Sequence sequence = Sequence::Create().SetLink(root);
    sequence.InsertCallback(0.0f,
                            [emitter]()
                            {
                                emitter->System.Play();
                                Appendix::Feedbacks::MagneticField();
                            });
    sequence.Insert(0.0f,
                    Engine::UI::UiTweens::AnchorPosY(magnetRect, 80.0f, q).SetEase(Engine::Ease::OutBack));
    // Props can be destroyed between this call and the moment the pull starts, so weak references
    // are kept and checked again when the callback runs.
    std::vector<std::weak_ptr<Engine::Node>> targets;
    for (ItemProp* prop : props)
        if (prop != nullptr)
            targets.push_back(prop->GetNode()->WeakFromThis());
    Engine::Node* receiver = m_targetReceiver;
    sequence.InsertCallback(q,
                            [targets, receiver, q]()
                            {
                                for (const auto& target : targets)
                                    if (auto n = target.lock(); n && !n->IsDestroyed())
                                        if (auto* prop = n->GetComponent<ItemProp>())
                                            prop->Tween_MergeToMagnet(receiver, 2.0f * q);
                            });
    // Comes half a quarter before the props' span ends at 3q. The receiver's position is read when
    // the callback fires, so the stars start from where the magnet stands then.
    sequence.InsertCallback(2.5f * q,
                            [emitter, receiver, stars]()
                            {
                                emitter->System.Stop();
                                if (stars > 0)
                                    Appendix::Feedbacks::MergeItems(receiver->Position(), stars);
                            });
    // Returns to the height the magnet was built at, from which a later call can raise it again.
    sequence.Insert(3.0f * q,
                    Engine::UI::UiTweens::AnchorPosY(magnetRect, -200.0f, q).SetEase(Engine::Ease::OutBack));
    if (selfDestruct)
    {
        sequence.InsertCallback(duration,
                                [this]()
                                {
                                    // The receiver is normally a child of the playground's node,
                                    // so destroying this component's node would leave it behind.
                                    Engine::Node::Destroy(m_targetReceiver);
                                    Engine::Node::Destroy(GetNode());
                                });
    }
    return sequence;
}

// False until the first Animate has built the particles; after that the emitter's own state
// decides.
bool MagnetAnimator::IsAttracting() const
{
    if (m_attractVFX == nullptr)
        return false;
    auto* emitter = m_attractVFX->GetComponent<Engine::Render::UiParticleEmitter>();
    return emitter != nullptr && emitter->System.IsEmitting();
}

// Does nothing until both nodes exist and a playground is there to convert the anchor's screen
// position; until then the receiver keeps its last place.
void MagnetAnimator::LateUpdate()
{
    PlaygroundManager* field = PlaygroundManager::Instance();
    if (m_targetReceiver == nullptr || m_receiverAnchor == nullptr || field == nullptr)
        return;
    const Vector3 screen = m_receiverAnchor->Position();
    m_targetReceiver->SetPosition(field->ScreenToWorld({screen.x, screen.y}));
}

} // namespace SW::Controllers::Game
