/*
 * Plays the power-up shows and supplies the pool with the particles they fly. The magnet and the
 * glove each get a fresh child node whose own animator builds the sequence. The tornado, darts and
 * fireworks borrow particles from the pool by id, launch them, and schedule their return together
 * with the caller's completion at the end of the duration. PooledParticles must therefore have
 * been registered with the pool before a flying show is asked for; otherwise the show shrinks to a
 * sequence that runs the completion. Callbacks refer to nodes weakly, since items and particles
 * can vanish while a show runs.
 */
#include "Controllers/Game/GameAnimator.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Controllers/Game/BoxingGloveAnimator.hpp"
#include "Controllers/Game/ItemProp.hpp"
#include "Controllers/Game/MagnetAnimator.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Render/MeshBuilder.hpp"
#include "Engine/Render/ParticleEmitter.hpp"
#include "Engine/Render/Renderer.hpp"
#include "Engine/Scene/MeshRenderer.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Framework/Pool/Pool.hpp"
#include "Framework/Pool/Poolable.hpp"
#include "UI/Firefly.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

namespace SW::Controllers::Game
{

using Engine::Sequence;
using Engine::Tweens;
using Engine::Vector3;
using Norva::Tools::Pool::Pool;
using Norva::Tools::Pool::Poolable;

namespace
{

// One row describes one kind of pooled particle, from which MakeFlyingTemplate builds its
// template.
struct FlyingLook
{
    // Must be the same id that the shows pass to TakeParticle, because the pool is searched by it.
    const char* Id;
    int Amount; // made up front by the pool
    Engine::Color Body;
    // Colours the sparks, and on the tornado also the funnel's second stripe.
    Engine::Color Trail;
    // Scale of the body child, not of the root. Its x also sets the size of the sparks.
    Vector3 Size;
};

const FlyingLook kLooks[] = {
    {GameAnimator::CT_TORNADO_PARTICLE,
     2,
     Engine::Color::FromHex(0x6F8FC8),
     Engine::Color::FromHex(0xFFFFFF),
     {3.0f, 5.0f, 3.0f}},
    {GameAnimator::CT_DART_PARTICLE,
     24,
     Engine::Color::FromHex(0xE63946),
     Engine::Color::FromHex(0xFFD6A5),
     {0.4f, 0.4f, 1.2f}},
    {GameAnimator::CT_FIREWORKS_PARTICLE,
     6,
     Engine::Color::FromHex(0xFFB703),
     Engine::Color::FromHex(0xFFF1A8),
     {0.6f, 0.6f, 0.6f}},
};

// The pool's copies of a flying particle: a small body with a sparkling trail.
std::shared_ptr<Engine::NodeTemplate> MakeFlyingTemplate(const FlyingLook& look)
{
    // Stays invalid when there is no renderer; the template is still made, but its bodies then
    // have no mesh. Build the templates once the renderer exists.
    Engine::Render::MeshId mesh = Engine::Render::kInvalidId;
    if (Engine::App* app = Engine::App::Current(); app != nullptr && app->GetRenderer() != nullptr)
    {
        // The twister is a striped funnel; darts and fireworks are small glowing bodies.
        const bool tornado = std::string_view(look.Id) == GameAnimator::CT_TORNADO_PARTICLE;
        // Created once per template. The builder below captures the id, so the copies share one
        // mesh.
        mesh = app->GetRenderer()->CreateMesh(
            tornado ? Engine::Render::MeshBuilder::Funnel(0.08f, 0.5f, 1.0f, 3, 1.5f, look.Trail, look.Body)
                    : Engine::Render::MeshBuilder::Sphere(0.5f, 12, 8, look.Body));
    }
    const std::string id = look.Id;
    const Vector3 size = look.Size;
    const Engine::Color trail = look.Trail;
    // The builder runs later, after this function has returned, so it captures copies and not the
    // `look` reference.
    return std::make_shared<Engine::NodeTemplate>(
        id,
        [id, mesh, size, trail](Engine::Node& root)
        {
            // Tells the particle which pool entry it belongs to.
            root.AddComponent<SW::UI::Firefly>()->m_poolId = id;
            Engine::Node* bodyNode = root.CreateChild("Body");
            // The size goes on the child so that the root's scale stays free: the fireworks reset
            // it to 1 and shrink it to 0 without losing the body's proportions.
            bodyNode->SetLocalScale(size);
            // Stands on its path, so a funnel crossing the floor towers over the pile.
            if (id == GameAnimator::CT_TORNADO_PARTICLE)
                bodyNode->SetLocalPosition({0, size.y * 0.5f, 0});
            auto* renderer = bodyNode->AddComponent<Engine::MeshRenderer>();
            renderer->Mesh = mesh;
            renderer->CastsShadow = false;
            auto* sparks = root.AddComponent<Engine::Render::ParticleEmitter>();
            auto& s = sparks->System.Settings;
            s.Rate = 40.0f;
            s.Loop = true;
            s.LifetimeMin = 0.25f;
            s.LifetimeMax = 0.5f;
            s.SpeedMin = 0.2f;
            s.SpeedMax = 0.8f;
            s.SpreadDegrees = 180.0f;
            s.Gravity = {0, 0, 0};
            s.StartColor = trail;
            s.EndColor = trail.WithAlpha(0.0f);
            // Keeps the sparks of small bodies visible. The tornado gets 3.0 * 0.4 = 1.2, while a
            // dart would get 0.16 and a rocket 0.24, so both are raised to 0.35.
            s.StartSize = std::max(0.35f, size.x * 0.4f);
            s.EndSize = 0.0f;
        });
}

// Flights are planned with a jitter of up to 15% of their duration; the base duration keeps the
// longest of them inside the show's time, so a dart is in its target when the target explodes.
constexpr float kFlightJitter = 1.15f;

// Fetches one particle and hangs it under `container`. A missing pool, an unregistered id or an
// object of the wrong type is logged and gives null, which callers must check.
SW::UI::Firefly* TakeParticle(const char* id, Engine::Node* container)
{
    Pool* pool = Pool::Instance();
    if (pool == nullptr)
    {
        Engine::Log::Error(Engine::LogTag::SW, Engine::Format("no Pool in the scene: {0} cannot fly", id));
        return nullptr;
    }
    if (!pool->IsRegistered(id))
    {
        Engine::Log::Error(Engine::LogTag::SW, Engine::Format("{0} is not registered in the pool", id));
        return nullptr;
    }
    Poolable* particle = pool->GetObject(id);
    // The cast of a null pointer is null too, so a pool that yields nothing and one that yields
    // another type end in the same branch.
    auto* firefly = dynamic_cast<SW::UI::Firefly*>(particle);
    if (firefly == nullptr)
    {
        Engine::Log::Error(Engine::LogTag::SW, Engine::Format("the pool's {0} is not a flying particle", id));
        // An object of the wrong type was still taken out, so it goes back before giving up.
        if (particle != nullptr)
            pool->PoolObject(particle);
        return nullptr;
    }
    if (container != nullptr)
        firefly->GetNode()->SetParent(container, false);
    return firefly;
}

// Ends a particle's flight. A node that is already gone is ignored; one that has no Poolable, or
// finds no pool, is destroyed so that it does not linger in the scene.
void ReturnParticle(const std::weak_ptr<Engine::Node>& node)
{
    auto alive = node.lock();
    if (!alive || alive->IsDestroyed())
        return;
    Poolable* particle = alive->GetComponent<Poolable>();
    if (Pool* pool = Pool::Instance(); pool != nullptr && particle != nullptr)
        pool->PoolObject(particle);
    else
        Engine::Node::Destroy(alive.get());
}

Sequence OnlyCompletion(std::function<void()> completion)
{
    Sequence sequence = Sequence::Create();
    sequence.AppendCallback(
        [completion = std::move(completion)]()
        {
            if (completion)
                completion();
        });
    return sequence;
}
} // namespace

GameAnimator* GameAnimator::Create(Engine::Node* node)
{
    return node->AddComponent<GameAnimator>();
}

// Each call builds new templates, and with a renderer new meshes as well, so call it when setting
// up the pool rather than per show.
std::vector<Norva::Tools::Pool::PoolItem> GameAnimator::PooledParticles()
{
    std::vector<Norva::Tools::Pool::PoolItem> items;
    for (const FlyingLook& look : kLooks)
        items.push_back({MakeFlyingTemplate(look), look.Amount});
    return items;
}

// The explicit container wins, then the play field's node, then the scene root. The last step
// expects an active scene.
Engine::Node* GameAnimator::ParticleContainer() const
{
    if (m_particleWorldContainer != nullptr)
        return m_particleWorldContainer;
    if (PlaygroundManager* field = PlaygroundManager::Instance())
        return field->GetNode();
    return Engine::SceneManager::ActiveScene()->Root();
}

Sequence GameAnimator::AnimateJoker_Magnet(const std::vector<ItemProp*>& props, int stars,
                                           Engine::Node* starsCounter, float duration)
{
    Engine::Node* node = GetNode()->CreateChild("Magnet");
    auto* rect = node->AddComponent<Engine::UI::RectTransform>();
    // Both anchors coincide at the parent's bottom centre and the size is zero, so the magnet's
    // parts are laid out from that single point.
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
    auto* magnet = node->AddComponent<MagnetAnimator>();
    return magnet->Animate(props, stars, starsCounter, duration, true);
}

Sequence GameAnimator::AnimateJoker_BoxingGlove(ItemProp* prop, Vector3 slotPos, Vector3 targetPos,
                                                float duration)
{
    // The glove destroys the node it sits on, so it gets one of its own; otherwise it would take
    // the animator down with it. Separate nodes also let two gloves overlap in time.
    Engine::Node* node = GetNode()->CreateChild("BoxingGlove");
    auto* rect = node->AddComponent<Engine::UI::RectTransform>();
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
    auto* glove = node->AddComponent<BoxingGloveAnimator>();
    return glove->Animate(prop, slotPos, targetPos, duration, true);
}

// Sends one funnel across the box and jolts the items on the way. With a duration of 2 s the base
// flight is 2 / 1.15 = 1.74 s, which the largest jitter stretches back to 2 s; the items are
// punched at 0.5 s, and at 2 s the particle is returned and the completion runs. The spin of 1440
// degrees is four full turns and lasts the whole duration.
Sequence GameAnimator::AnimateJoker_Tornado(Vector3 source, Vector3 destination,
                                            const std::vector<ItemProp*>& props, float duration,
                                            std::function<void()> completion)
{
    SW::UI::Firefly* particle = TakeParticle(CT_TORNADO_PARTICLE, ParticleContainer());
    if (particle == nullptr)
        return OnlyCompletion(std::move(completion));
    Engine::Node* node = particle->GetNode();
    std::weak_ptr<Engine::Node> ref = node->WeakFromThis();
    particle->DOConstraintFly(source, destination, duration / kFlightJitter, 5, source.y, {});
    Sequence sequence = Sequence::Create();
    sequence.InsertCallback(0.0f, []() { Appendix::Feedbacks::Tornado(); });
    // The funnel spins as it crosses the box.
    sequence.Insert(0.0f, Tweens::LocalRotate(node, Vector3{0, 360.0f * 4.0f, 0}, duration,
                                              Engine::RotateMode::FastBeyond360)
                              .SetEase(Engine::Ease::Linear));
    // Null items are dropped here, and the rest are held weakly because some may be destroyed
    // before the punch.
    std::vector<std::weak_ptr<Engine::Node>> targets;
    for (ItemProp* prop : props)
        if (prop != nullptr)
            targets.push_back(prop->GetNode()->WeakFromThis());
    sequence.InsertCallback(duration * 0.25f,
                            [targets]()
                            {
                                for (const auto& target : targets)
                                    if (auto n = target.lock(); n && !n->IsDestroyed())
                                        if (auto* prop = n->GetComponent<ItemProp>())
                                            prop->AddVelocityPunch(10.0f, 20.0f);
                            });
    // The particle goes back first, so a completion that starts another tornado finds it in the
    // pool.
    sequence.InsertCallback(duration,
                            [ref, completion = std::move(completion)]()
                            {
                                ReturnParticle(ref);
                                if (completion)
                                    completion();
                            });
    return sequence;
}

namespace
{
// Shared by darts and fireworks: one particle per destination, and all are taken before the first
// one launches. With a duration of 1 s the base flight is 0.9 / 1.15 = 0.78 s, so even the longest
// jittered flight lands by 0.9 s. An empty destination list flies nothing, yet the completion
// still runs at the end.
Sequence FlyMany(const char* id, Engine::Node* container, Vector3 source,
                 const std::vector<Vector3>& destinations, float duration, float offset, bool fireworks,
                 std::function<void()> completion)
{
    std::vector<SW::UI::Firefly*> taken;
    for (std::size_t i = 0; i < destinations.size(); ++i)
    {
        SW::UI::Firefly* particle = TakeParticle(id, container);
        if (particle == nullptr)
            return OnlyCompletion(std::move(completion)); // what was taken stays out of the pool
        taken.push_back(particle);
    }
    // Landed a tenth of a second before the end, when the view blows the targets up.
    const float flight = std::max(0.0f, duration - 0.1f) / kFlightJitter;
    Sequence sequence = Sequence::Create();
    std::vector<std::weak_ptr<Engine::Node>> refs;
    for (std::size_t i = 0; i < taken.size(); ++i)
    {
        Engine::Node* node = taken[i]->GetNode();
        refs.push_back(node->WeakFromThis());
        // A rocket's last flight shrank its root to zero, and the pool hands the same node out
        // again, so the scale has to be restored.
        if (fireworks)
            node->SetLocalScale(1.0f);
        // The offset lifts the path along y: 3 for darts, 5 for fireworks.
        taken[i]->DOFly(source, destinations[i], Vector3{0, offset, 0}, flight, 3, {});
        if (fireworks)
        {
            // Copied because the callback runs after the caller's vector may be gone.
            const Vector3 destination = destinations[i];
            // With a duration of 1 s the rocket shrinks from 0.8 to 0.9 s and the explosion
            // follows at 0.9 s. The clamps keep both times from going negative in very short
            // shows.
            sequence.Insert(std::max(0.0f, duration - 0.2f), Tweens::Scale(node, 0.0f, 0.1f));
            sequence.InsertCallback(std::max(0.0f, duration - 0.1f), [destination]()
                                    { Appendix::Feedbacks::ExplodeFireworksRocket(destination); });
        }
    }
    // Particles are returned before the completion runs, so it can start the next volley with
    // them.
    sequence.InsertCallback(duration,
                            [refs, completion = std::move(completion)]()
                            {
                                for (const auto& ref : refs)
                                    ReturnParticle(ref);
                                if (completion)
                                    completion();
                            });
    return sequence;
}
} // namespace

// The launch feedback fires at once, during this call and not on the sequence, and once per volley
// however many darts fly.
Sequence GameAnimator::AnimatePowerball_Dart(Vector3 source, const std::vector<Vector3>& destinations,
                                             float duration, std::function<void()> completion)
{
    Appendix::Feedbacks::RocketFly();
    return FlyMany(CT_DART_PARTICLE, ParticleContainer(), source, destinations, duration, 3.0f, false,
                   std::move(completion));
}

// The `true` turns on what is special to rockets in FlyMany: the scale reset, the final shrinking
// and one explosion at each destination.
Sequence GameAnimator::AnimatePowerball_Fireworks(Vector3 source, const std::vector<Vector3>& destinations,
                                                  float duration, std::function<void()> completion)
{
    return FlyMany(CT_FIREWORKS_PARTICLE, ParticleContainer(), source, destinations, duration, 5.0f, true,
                   std::move(completion));
}

} // namespace SW::Controllers::Game
