/*
 * Builds the widget tree shared by the reward containers, fills it with the model parts of a look
 * and plays its idle and opening clips. Load builds the tree on first use, clears what is running,
 * swaps the parts and remakes the clips, since subclasses add motion that depends on the look.
 * AnimateOpening stores two callbacks and plays the opening clip: the clip's event starts the
 * particles and raises the first, the clip's end raises the second. A pending flag ties both to an
 * opening in progress, and Clear lowers it so that a stopped opening reports nothing.
 */
#include "UI/Rewards/RewardContainer.hpp"

#include "Engine/Animation/AnimationClip.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Render/UiParticleEmitter.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/ModelImage.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "UI/HudResources.hpp"

#include <initializer_list>
#include <utility>

namespace SW::UI::Rewards
{

namespace
{
constexpr const char* kTag = "[SW]";

Engine::UI::RectTransform* Rect(Engine::Node* parent, const char* name, Engine::Vector2 size)
{
    Engine::Node* node = parent->CreateChild(name);
    auto* rect = node->AddComponent<Engine::UI::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(size);
    return rect;
}

void SetupGlow(Engine::Render::ParticleSettings& s)
{
    // A few large, slow pictures that grow from 320 to 820 make a swelling light rather than
    // flying specks.
    s.Burst = 5;
    s.Duration = 0.1f;
    s.MaxParticles = 16;
    s.LifetimeMin = 0.45f;
    s.LifetimeMax = 0.7f;
    s.SpeedMin = 0.0f;
    s.SpeedMax = 30.0f;
    s.SpreadDegrees = 180.0f;
    s.Gravity = {};
    s.StartSize = 320.0f;
    s.EndSize = 820.0f;
}

void SetupDust(Engine::Render::ParticleSettings& s)
{
    // The burst of 48 plus 30 a second over 1.2 seconds makes 84 particles, which stays under the
    // maximum of 96. Raise the maximum along with these numbers.
    s.Burst = 48;
    s.Rate = 30.0f;
    s.Duration = 1.2f;
    s.MaxParticles = 96;
    s.LifetimeMin = 0.7f;
    s.LifetimeMax = 1.3f;
    s.SpeedMin = 500.0f;
    s.SpeedMax = 1100.0f;
    s.Direction = {0, 1, 0};
    s.SpreadDegrees = 70.0f;
    s.ShapeRadius = 40.0f;
    s.Gravity = {0, -1500.0f, 0};
    s.Drag = 0.6f;
    s.StartSize = 70.0f;
    s.EndSize = 14.0f;
    s.RotationSpeedMin = -360.0f;
    s.RotationSpeedMax = 360.0f;
}
} // namespace

Engine::AnimationCurve RewardContainer::Keys(std::initializer_list<std::pair<float, float>> keys)
{
    Engine::AnimationCurve curve;
    for (const auto& [time, value] : keys)
        curve.AddKey(time, value);
    return curve;
}

// "GiftBox" gives "GiftBox_Idle_ANIM" and "GiftBox_Opening_ANIM". The names are built from the
// member because the parameter has been moved from, so m_container must be declared before both
// clip names.
RewardContainer::RewardContainer(std::string container)
    : m_container(std::move(container)), m_idleClip(m_container + "_Idle_ANIM"),
      m_openingClip(m_container + "_Opening_ANIM")
{
}

void RewardContainer::Build()
{
    // Every entry point that needs the widgets calls Build, so repeated calls must not create a
    // second tree or subscribe twice.
    if (m_built)
        return;
    m_built = true;
    Engine::Node* root = GetNode();
    if (root->GetComponent<Engine::UI::RectTransform>() == nullptr)
        root->AddComponent<Engine::UI::RectTransform>()->SetSizeDelta({420, 420});

    auto* rays = Rect(root, "Rays", {980, 980});
    m_rays = rays->GetNode()->AddComponent<Engine::UI::Image>();
    m_rays->RaycastTarget = false;
    m_raysGroup = rays->GetNode()->AddComponent<Engine::UI::CanvasGroup>();
    m_raysGroup->Alpha = 0.0f;
    m_raysGroup->BlocksRaycasts = false;
    Engine::UI::Sprite sprite;
    if (RewardContainerArt::TryGetEffectSprite("rays", sprite))
        m_rays->SetSprite(sprite);

    auto* glow = Rect(root, "Glow", {0, 0});
    glow->SetAnchoredPosition({0, 40});
    m_glowParticles = glow->GetNode()->AddComponent<Engine::Render::UiParticleEmitter>();
    // The emitters stay still until StartParticles plays them at the opening event.
    m_glowParticles->PlayOnEnable = false;
    SetupGlow(m_glowParticles->System.Settings);

    // The clips move "Bounce" while "Model" below it keeps its own size and tilt, so squash and
    // jump do not overwrite them. Curves find their nodes by these names, as in
    // "Bounce/Model/Lid", so they must stay in step.
    m_bounce = Rect(root, "Bounce", {0, 0})->GetNode();
    m_model = Rect(m_bounce, "Model", {0, 0})->GetNode();
    m_model->SetLocalScale(CT_MODEL_SIZE);
    // Turned so that the top and one side show, as the genre's chests stand on a shelf.
    m_model->SetLocalEulerAngles({16.0f, -24.0f, 0.0f});

    auto* dust = Rect(root, "Dust", {0, 0});
    dust->SetAnchoredPosition({0, 60});
    m_dustParticles = dust->GetNode()->AddComponent<Engine::Render::UiParticleEmitter>();
    m_dustParticles->PlayOnEnable = false;
    SetupDust(m_dustParticles->System.Settings);

    for (auto [emitter, name] : {std::pair{m_glowParticles, "glow"}, std::pair{m_dustParticles, "sparkle"}})
        if (Engine::UI::Sprite picture; RewardContainerArt::TryGetEffectSprite(name, picture))
            emitter->System.Settings.Texture = picture.Texture;

    m_animation = root->AddComponent<Engine::Animation>();
    // Unscaled time lets the clips play on while the game's time is stopped.
    m_animation->UnscaledTime = true;
    m_animation->AddEventHandler(CT_OPENING_EVENT, [this] { OnOpeningEvent(); });
    m_finishedToken =
        m_animation->OnClipFinished.Subscribe([this](const std::string& clip) { OnClipFinished(clip); });
    // The clips are made here and not in the constructor because MakeClips calls a virtual method,
    // which would not reach the subclass during construction.
    MakeClips();
}

bool RewardContainer::Load(std::string_view type)
{
    Build();
    // Stops the running clip and drops its callbacks before the parts it moves are destroyed.
    Clear();
    // Goes from the last child to the first so that removing one does not shift those still to
    // come. Testing before the decrement ends the loop at 0 without wrapping the unsigned index.
    for (std::size_t i = m_model->ChildCount(); i-- > 0;)
        Engine::Node::Destroy(m_model->Child(i));
    if (!RewardContainerArt::TryGetLook(m_container, type, m_look))
    {
        MakeClips();
        return false;
    }
    Engine::Resources::ResourceCache* cache = HudResources::Cache();
    bool complete = true;
    for (const RewardContainerPart& part : m_look->Parts)
    {
        auto* rect = Rect(m_model, part.Name.c_str(), {0, 0});
        rect->SetAnchoredPosition({part.Pivot.x, part.Pivot.y});
        // The anchored position only covers x and y; this adds the part's depth.
        rect->GetNode()->SetLocalPosition({part.Pivot.x, part.Pivot.y, part.Pivot.z});
        auto* model = rect->GetNode()->AddComponent<Engine::UI::ModelImage>();
        if (cache == nullptr || !cache->TryGetMesh(part.Mesh, model->Mesh))
        {
            Engine::Log::Error(
                kTag, Engine::Format("The reward container model {0} could not be loaded", part.Mesh));
            // A missing mesh does not stop the loading: the part keeps its node, the others still
            // load, and the caller learns of it from the false result.
            complete = false;
        }
    }
    const Engine::Color rays = m_look->RayColor;
    m_rays->SetColor(rays);
    m_glowParticles->System.Settings.StartColor = rays.WithAlpha(1.0f);
    m_glowParticles->System.Settings.EndColor = rays.WithAlpha(0.0f);
    m_dustParticles->System.Settings.StartColor =
        Engine::Color::Lerp(m_look->DustColor, Engine::Color::White(), 0.25f);
    m_dustParticles->System.Settings.EndColor = m_look->DustColor.WithAlpha(0.0f);
    // Remade because the opening motion reads the new look, such as the lid's pivot in GiftBox.
    MakeClips();
    return complete;
}

Engine::Node* RewardContainer::Part(std::string_view name) const
{
    // Null before the tree is built.
    return m_model != nullptr ? m_model->Find(name) : nullptr;
}

void RewardContainer::AddIdleMotion(Engine::AnimationClip&) const {}

void RewardContainer::MakeClips()
{
    auto idle = std::make_shared<Engine::AnimationClip>(m_idleClip, 1.6f);
    idle->Wrap = Engine::AnimationClip::WrapMode::Loop;
    // Width grows while height shrinks, which reads as a soft squash. The first and last keys are
    // equal so that the loop closes without a jump.
    idle->AddCurve("Bounce", "localScale.x", Keys({{0.0f, 1.0f}, {0.8f, 1.035f}, {1.6f, 1.0f}}));
    idle->AddCurve("Bounce", "localScale.y", Keys({{0.0f, 1.0f}, {0.8f, 0.97f}, {1.6f, 1.0f}}));
    idle->AddCurve("Bounce", "anchoredPosition.y", Keys({{0.0f, 0.0f}, {0.8f, 10.0f}, {1.6f, 0.0f}}));
    AddIdleMotion(*idle);
    m_animation->AddClip(idle);

    // The lid starts to move 0.05 before the event. The shake's last fixed key is at 0.40, so
    // OpeningEventTime() has to be above 0.45 to keep the keys in order: an event at 0.6 gives a
    // begin of 0.55.
    const float begin = OpeningEventTime() - 0.05f;
    auto opening = std::make_shared<Engine::AnimationClip>(m_openingClip, OpeningLength());
    // Anticipation: the container shakes and squats, then jumps as the lid goes.
    opening->AddCurve("Bounce", "localEulerAngles.z",
                      Keys({{0.0f, 0.0f},
                            {0.08f, 5.0f},
                            {0.16f, -5.0f},
                            {0.24f, 6.0f},
                            {0.32f, -6.0f},
                            {0.40f, 4.0f},
                            {begin, 0.0f}}));
    opening->AddCurve("Bounce", "localScale.y",
                      Keys({{0.0f, 1.0f},
                            {begin - 0.03f, 0.84f},
                            {begin + 0.1f, 1.14f},
                            {begin + 0.25f, 0.96f},
                            {begin + 0.4f, 1.0f}}));
    opening->AddCurve("Bounce", "localScale.x",
                      Keys({{0.0f, 1.0f},
                            {begin - 0.03f, 1.1f},
                            {begin + 0.1f, 0.92f},
                            {begin + 0.25f, 1.03f},
                            {begin + 0.4f, 1.0f}}));
    opening->AddCurve(
        "Bounce", "anchoredPosition.y",
        Keys({{0.0f, 0.0f}, {begin - 0.03f, -12.0f}, {begin + 0.1f, 20.0f}, {begin + 0.3f, 0.0f}}));
    // The burst of light behind it.
    opening->AddCurve("Rays", "localScale", Keys({{begin, 0.3f}, {begin + 0.2f, 1.0f}}));
    opening->AddCurve("Rays", "alpha",
                      Keys({{begin, 0.0f}, {begin + 0.12f, 0.95f}, {OpeningLength(), 0.8f}}));
    // The handler added in Build turns this event into a call of OnOpeningEvent.
    opening->AddEvent(OpeningEventTime(), CT_OPENING_EVENT);
    if (m_look)
        AddOpeningMotion(*opening, begin);
    m_animation->AddClip(opening);
}

void RewardContainer::AnimateIdle()
{
    Build();
    m_animation->Play(m_idleClip);
}

void RewardContainer::AnimateOpening(Callback _onContainerOpeningBegan, Callback _onOpeningComplete)
{
    Build();
    m_onOpeningBegan = std::move(_onContainerOpeningBegan);
    m_onOpeningComplete = std::move(_onOpeningComplete);
    // The callbacks and the flag are set before Play, so an event raised early in the clip already
    // finds them.
    m_openingPending = true;
    m_animation->Play(m_openingClip);
}

void RewardContainer::OnOpeningEvent()
{
    if (!m_openingPending)
        return;
    StartParticles();
    // The member is emptied before the call, so the callback runs once per opening and may itself
    // start another opening or call Clear without losing what that sets.
    if (auto callback = std::exchange(m_onOpeningBegan, nullptr))
        callback();
}

void RewardContainer::OnClipFinished(const std::string& clip)
{
    // Other clips end here too, and so may an opening that Clear has already called off; neither
    // must report completion.
    if (clip != m_openingClip || !m_openingPending)
        return;
    // Lowered before the callback runs, because the callback may start the next opening, which
    // raises it again.
    m_openingPending = false;
    if (auto callback = std::exchange(m_onOpeningComplete, nullptr))
        callback();
}

void RewardContainer::StartParticles()
{
    m_glowParticles->System.Play();
    m_dustParticles->System.Play();
    m_raysTween.Kill();
    Engine::Node* rays = m_rays->GetNode();
    // A full turn ends at the angle it began with, so the endless loop shows no jump. At 14
    // seconds a turn, the rays move about 26 degrees a second.
    m_raysTween = Engine::Sequence::Create()
                      .Append(Engine::Tweens::FromTo(0.0f, -360.0f, 14.0f,
                                                     [rays](float angle) {
                                                         rays->SetLocalEulerAngles({0, 0, angle});
                                                     }))
                      .SetLoops(-1)
                      .SetUnscaled()
                      .SetLink(rays);
}

Engine::Vector3 RewardContainer::GetRewardSourcePosition() const
{
    // The look gives the source in the model's space, so the model's transform turns it into a
    // world position. Until a look is loaded the container's own position serves.
    if (m_model != nullptr && m_look)
        return m_model->TransformPoint(m_look->RewardSource);
    return GetNode()->Position();
}

void RewardContainer::Clear()
{
    // Before Build the widget pointers used below are not set, and there is nothing to stop.
    if (!m_built)
        return;
    m_animation->Stop();
    m_glowParticles->System.Stop(true);
    m_dustParticles->System.Stop(true);
    m_raysTween.Kill();
    // The opening clip leaves the rays at an alpha of 0.8, so they stay lit after it ends until
    // this hides them.
    m_raysGroup->Alpha = 0.0f;
    m_openingPending = false;
    // Both callbacks are dropped without being called, so a caller waiting for the end of an
    // opening must not count on it after Clear.
    m_onOpeningBegan = nullptr;
    m_onOpeningComplete = nullptr;
}

void RewardContainer::OnDestroy()
{
    m_raysTween.Kill();
    // The subscription's handler captures this object, so it has to end before the object goes.
    m_finishedToken.Reset();
}

} // namespace SW::UI::Rewards
