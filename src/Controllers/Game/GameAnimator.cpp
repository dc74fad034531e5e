#include "Controllers/Game/GameAnimator.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Appendix/Feedbacks.hpp"
#include "Controllers/Game/BoxingGloveAnimator.hpp"
#include "Controllers/Game/ItemProp.hpp"
#include "Controllers/Game/MagnetAnimator.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Engine/App/App.hpp"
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

namespace SW::Controllers::Game
{

using Engine::Sequence;
using Engine::Tweens;
using Engine::Vector3;
using Norva::Tools::Pool::Pool;
using Norva::Tools::Pool::Poolable;

namespace
{
// How many of each flying particle the pool makes up front.
constexpr int kPooledAmount = 24;

struct FlyingLook
{
    const char* Id;
    Engine::Color Body;
    Engine::Color Trail;
    Vector3 Size;
};

const FlyingLook kLooks[] = {
    {GameAnimator::CT_TORNADO_PARTICLE, Engine::Color::FromHex(0xB8C7E0), Engine::Color::FromHex(0xE8F0FF), {1.6f, 2.6f, 1.6f}},
    {GameAnimator::CT_DART_PARTICLE, Engine::Color::FromHex(0xE63946), Engine::Color::FromHex(0xFFD6A5), {0.22f, 0.22f, 0.7f}},
    {GameAnimator::CT_FIREWORKS_PARTICLE, Engine::Color::FromHex(0xFFB703), Engine::Color::FromHex(0xFFF1A8), {0.35f, 0.35f, 0.35f}},
};

// The pool's copies of a flying particle: a small body with a sparkling trail.
std::shared_ptr<Engine::NodeTemplate> MakeFlyingTemplate(const FlyingLook& look)
{
    Engine::Render::MeshId mesh = Engine::Render::kInvalidId;
    if (Engine::App* app = Engine::App::Current(); app != nullptr && app->GetRenderer() != nullptr)
        mesh = app->GetRenderer()->CreateMesh(Engine::Render::MeshBuilder::Sphere(0.5f, 12, 8, look.Body));
    const std::string id = look.Id;
    const Vector3 size = look.Size;
    const Engine::Color trail = look.Trail;
    return std::make_shared<Engine::NodeTemplate>(id, [id, mesh, size, trail](Engine::Node& root) {
        root.AddComponent<Poolable>()->m_poolId = id;
        Engine::Node* bodyNode = root.CreateChild("Body");
        bodyNode->SetLocalScale(size);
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
        s.StartSize = 0.35f;
        s.EndSize = 0.0f;
    });
}

// Through up to `maxWaypoints` points on an arc lifted by `offset`, or at a held height.
std::vector<Vector3> FlightPath(Vector3 source, Vector3 destination, int maxWaypoints, float offset,
                                std::optional<float> yConstraint)
{
    std::vector<Vector3> points;
    const int n = std::max(1, maxWaypoints);
    const Vector3 side = Vector3::Cross(destination - source, {0, 1, 0}).Normalized();
    for (int i = 1; i <= n; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        Vector3 p = Engine::Lerp(source, destination, t);
        if (yConstraint)
        {
            // The tornado sways from side to side as it crosses the box.
            if (i < n)
                p += side * (1.2f * std::sin(t * Engine::kPi * 2.0f));
            p.y = *yConstraint;
        }
        else if (i < n)
        {
            p.y += offset * std::sin(t * Engine::kPi);
        }
        points.push_back(p);
    }
    return points;
}

Poolable* TakeParticle(const char* id, Engine::Node* container)
{
    Pool* pool = Pool::Instance();
    if (pool == nullptr || !pool->IsRegistered(id))
        return nullptr;
    Poolable* particle = pool->GetObject(id);
    if (particle != nullptr && container != nullptr)
        particle->GetNode()->SetParent(container, false);
    return particle;
}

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
    sequence.AppendCallback([completion = std::move(completion)]() {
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

void GameAnimator::Awake()
{
    Pool* pool = Pool::Instance();
    if (pool == nullptr)
        return;
    for (const FlyingLook& look : kLooks)
        if (!pool->IsRegistered(look.Id))
            pool->RegisterObject(MakeFlyingTemplate(look), kPooledAmount);
}

Engine::Node* GameAnimator::ParticleContainer() const
{
    if (m_particleWorldContainer != nullptr)
        return m_particleWorldContainer;
    if (PlaygroundManager* field = PlaygroundManager::Instance())
        return field->GetNode();
    return Engine::SceneManager::ActiveScene()->Root();
}

Sequence GameAnimator::AnimateJoker_Magnet(const std::vector<ItemProp*>& props, int stars, Engine::Node* starsCounter,
                                           float duration)
{
    Engine::Node* node = GetNode()->CreateChild("Magnet");
    auto* rect = node->AddComponent<Engine::UI::RectTransform>();
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
    auto* magnet = node->AddComponent<MagnetAnimator>();
    return magnet->Animate(props, stars, starsCounter, duration, true);
}

Sequence GameAnimator::AnimateJoker_BoxingGlove(ItemProp* prop, Vector3 slotPos, Vector3 targetPos, float duration)
{
    Engine::Node* node = GetNode()->CreateChild("BoxingGlove");
    auto* rect = node->AddComponent<Engine::UI::RectTransform>();
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
    auto* glove = node->AddComponent<BoxingGloveAnimator>();
    return glove->Animate(prop, slotPos, targetPos, duration, true);
}

Sequence GameAnimator::AnimateJoker_Tornado(Vector3 source, Vector3 destination, const std::vector<ItemProp*>& props,
                                            float duration, std::function<void()> completion)
{
    Poolable* particle = TakeParticle(CT_TORNADO_PARTICLE, ParticleContainer());
    if (particle == nullptr)
        return OnlyCompletion(std::move(completion));
    Engine::Node* node = particle->GetNode();
    node->SetPosition(source);
    std::weak_ptr<Engine::Node> ref = node->WeakFromThis();
    Sequence sequence = Sequence::Create();
    sequence.InsertCallback(0.0f, []() { Appendix::Feedbacks::Tornado(); });
    sequence.Insert(0.0f, Tweens::Path(node, FlightPath(source, destination, 5, 0.0f, source.y), duration,
                                       Engine::PathType::CatmullRom)
                              .SetEase(Engine::Ease::Linear));
    sequence.Insert(0.0f, Tweens::LocalRotate(node, Vector3{0, 360.0f * 4.0f, 0}, duration,
                                              Engine::RotateMode::FastBeyond360)
                              .SetEase(Engine::Ease::Linear));
    std::vector<std::weak_ptr<Engine::Node>> targets;
    for (ItemProp* prop : props)
        if (prop != nullptr)
            targets.push_back(prop->GetNode()->WeakFromThis());
    sequence.InsertCallback(duration * 0.25f, [targets]() {
        for (const auto& target : targets)
            if (auto n = target.lock(); n && !n->IsDestroyed())
                if (auto* prop = n->GetComponent<ItemProp>())
                    prop->AddVelocityPunch(10.0f, 20.0f);
    });
    sequence.InsertCallback(duration, [ref, completion = std::move(completion)]() {
        ReturnParticle(ref);
        if (completion)
            completion();
    });
    return sequence;
}

namespace
{
Sequence FlyMany(const char* id, Engine::Node* container, Vector3 source, const std::vector<Vector3>& destinations,
                 float duration, float offset, bool fireworks, std::function<void()> completion)
{
    std::vector<Poolable*> taken;
    for (std::size_t i = 0; i < destinations.size(); ++i)
    {
        Poolable* particle = TakeParticle(id, container);
        if (particle == nullptr)
            return OnlyCompletion(std::move(completion)); // what was taken stays out of the pool
        taken.push_back(particle);
    }
    Sequence sequence = Sequence::Create();
    std::vector<std::weak_ptr<Engine::Node>> refs;
    for (std::size_t i = 0; i < taken.size(); ++i)
    {
        Engine::Node* node = taken[i]->GetNode();
        refs.push_back(node->WeakFromThis());
        if (fireworks)
            node->SetLocalScale(1.0f);
        node->SetPosition(source);
        sequence.Insert(0.0f, Tweens::Path(node, FlightPath(source, destinations[i], 3, offset, std::nullopt), duration,
                                           Engine::PathType::CatmullRom, 10, 0.01f)
                                  .SetEase(Engine::Ease::InOutSine));
        if (fireworks)
        {
            const Vector3 destination = destinations[i];
            sequence.Insert(std::max(0.0f, duration - 0.2f), Tweens::Scale(node, 0.0f, 0.1f));
            sequence.InsertCallback(std::max(0.0f, duration - 0.1f),
                                    [destination]() { Appendix::Feedbacks::ExplodeFireworksRocket(destination); });
        }
    }
    sequence.InsertCallback(duration, [refs, completion = std::move(completion)]() {
        for (const auto& ref : refs)
            ReturnParticle(ref);
        if (completion)
            completion();
    });
    return sequence;
}
} // namespace

Sequence GameAnimator::AnimatePowerball_Dart(Vector3 source, const std::vector<Vector3>& destinations, float duration,
                                             std::function<void()> completion)
{
    Appendix::Feedbacks::RocketFly();
    return FlyMany(CT_DART_PARTICLE, ParticleContainer(), source, destinations, duration, 3.0f, false,
                   std::move(completion));
}

Sequence GameAnimator::AnimatePowerball_Fireworks(Vector3 source, const std::vector<Vector3>& destinations,
                                                  float duration, std::function<void()> completion)
{
    return FlyMany(CT_FIREWORKS_PARTICLE, ParticleContainer(), source, destinations, duration, 5.0f, true,
                   std::move(completion));
}

} // namespace SW::Controllers::Game
