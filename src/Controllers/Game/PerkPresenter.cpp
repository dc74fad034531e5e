/*
 * Plays the scene side of a used joker, booster or powerball, and builds the usage reports for
 * them. A Process routine has the host refresh the joker buttons and record the use, then picks an
 * Animate method by the event's kind and hands it the payload found in the event's variant. Most
 * Animate methods look up the props of model items through the host, ask the animator for the
 * movement and return one sequence that also holds the clean-up steps. Joker A and both boosters
 * keep the routine waiting until their sequence ends, while the other perks start their effect and
 * let the routine go on after one frame.
 */
#include "Controllers/Game/PerkPresenter.hpp"

#include "Appendix/AnimationBroadcaster.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Controllers/Game/GameAnimator.hpp"
#include "Controllers/Game/ItemProp.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/Orientation.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Models/Game/ItemManager.hpp"

#include <cctype>

namespace SW::Controllers::Game
{

using Engine::Sequence;
using Engine::Tweens;
using Engine::Vector3;
using namespace Models::Game;

namespace
{
// Used to build report names, so a perk printed as "A" ends up as the "a" in "use_joker_a".
std::string Lower(std::string_view letter)
{
    std::string out(letter);
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // signed, hence the cast to unsigned char first.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Fills the four parameters that the joker, booster and powerball reports share. The name is taken
// by value so that the freshly formatted string can be moved into the report instead of copied.
PerkUseReport BaseReport(std::string name, const std::string& levelId, std::int32_t rank,
                         const std::string& contentVersion)
{
    PerkUseReport report;
    report.Name = std::move(name);
    report.Parameters["gameplay"] = "Main";
    report.Parameters["levelId"] = levelId;
    report.Parameters["rank"] = rank;
    report.Parameters["version"] = contentVersion;
    return report;
}

// Awaits a sequence inside a routine; an empty handle is done at once.
Engine::Routine Wait(Sequence sequence)
{
    // The sequence is a by-value parameter, so its handle lives in the coroutine frame for as long
    // as this wait is suspended.
    if (sequence.IsActive())
        co_await sequence;
}
} // namespace

PerkPresenter::PerkPresenter(IPerkPresentationHost& host, GameAnimator& animator,
                             PlaygroundManager& playground)
    : m_host(host), m_animator(animator), m_playground(playground)
{
}

// Works from its arguments alone and just returns the report; sending it is left to the caller.
// The two methods below do the same with their own name prefix.
PerkUseReport PerkPresenter::MakeJokerUseReport(Joker joker, const std::string& levelId, std::int32_t rank,
                                                const std::string& contentVersion)
{
    return BaseReport(Engine::Format("use_joker_{0}", Lower(ToString(joker))), levelId, rank, contentVersion);
}

PerkUseReport PerkPresenter::MakeBoosterUseReport(Booster booster, const std::string& levelId,
                                                  std::int32_t rank, const std::string& contentVersion,
                                                  bool infinite)
{
    PerkUseReport report = BaseReport(Engine::Format("use_booster_{0}", Lower(ToString(booster))), levelId,
                                      rank, contentVersion);
    // Boosters carry this one extra parameter on top of the shared four, so it is added after the
    // base report is built.
    report.Parameters["infinite"] = infinite;
    return report;
}

PerkUseReport PerkPresenter::MakePowerballUseReport(Powerball powerball, const std::string& levelId,
                                                    std::int32_t rank, const std::string& contentVersion)
{
    return BaseReport(Engine::Format("use_powerball_{0}", Lower(ToString(powerball))), levelId, rank,
                      contentVersion);
}

// The event is taken by value because the coroutine can suspend: the info pointers below point
// into event.Infos, which must stay alive in the frame until the show is over.
Engine::Routine PerkPresenter::ProcessJokerEvent(GameplayJokerEvent event)
{
    // Buttons and tracking come before the switch, so they happen at once and do not depend on the
    // payload matching or on how long the show takes.
    m_host.RefreshJokerButtons();
    m_host.TrackPerkUse(event.Joker);
    switch (event.Joker)
    {
    case Joker::A:
        // std::get_if gives null when the variant holds another payload, in which case the show is
        // skipped and the routine simply ends.
        if (const auto* info = std::get_if<JokerInfo_A>(&event.Infos))
            co_await Wait(AnimateJoker_A(*info));
        // The awaited sequence has already held the routine for the length of the show, so the
        // extra frame at the end is not needed.
        co_return;
    case Joker::B:
        if (const auto* info = std::get_if<JokerInfo_B>(&event.Infos))
            AnimateJoker_B(*info);
        // The returned sequence is dropped and not awaited, so whatever follows this routine may
        // run while the show is still playing.
        break;
    case Joker::C:
        if (const auto* info = std::get_if<JokerInfo_C>(&event.Infos))
            AnimateJoker_C(*info);
        break;
    case Joker::D:
        if (const auto* info = std::get_if<JokerInfo_D>(&event.Infos))
            AnimateJoker_D(*info);
        break;
    }
    co_await Engine::NextFrame();
}

// Follows the same pattern as the joker routine, but both boosters are awaited. The single-frame
// wait at the end is reached just for a booster that is neither A nor B.
Engine::Routine PerkPresenter::ProcessBoosterEvent(GameplayBoosterEvent event)
{
    m_host.RefreshJokerButtons();
    m_host.TrackPerkUse(event.Booster);
    if (event.Booster == Booster::A)
    {
        if (const auto* info = std::get_if<BoosterInfo_A>(&event.Infos))
            co_await Wait(AnimateBooster_A(*info));
        co_return;
    }
    if (event.Booster == Booster::B)
    {
        if (const auto* info = std::get_if<BoosterInfo_B>(&event.Infos))
            co_await Wait(AnimateBooster_B(*info));
        co_return;
    }
    co_await Engine::NextFrame();
}

// None of the three shows is awaited; the routine lasts one frame whatever the powerball. The
// collected item is passed along with the payload because the show starts from that item's own
// prop.
Engine::Routine PerkPresenter::ProcessPowerballEvent(GameplayPowerballEvent event)
{
    // The tutorial is closed first, before the buttons are refreshed and the show starts.
    m_host.ClosePowerballTutorial();
    m_host.RefreshJokerButtons();
    m_host.TrackPerkUse(event.Powerball);
    switch (event.Powerball)
    {
    case Powerball::A:
        if (const auto* info = std::get_if<PowerballInfo_A>(&event.Infos))
            AnimatePowerball_A(event.CollectedItem, *info);
        break;
    case Powerball::B:
        if (const auto* info = std::get_if<PowerballInfo_B>(&event.Infos))
            AnimatePowerball_B(event.CollectedItem, *info);
        break;
    case Powerball::C:
        if (const auto* info = std::get_if<PowerballInfo_C>(&event.Infos))
            AnimatePowerball_C(event.CollectedItem, *info);
        break;
    }
    co_await Engine::NextFrame();
}

// Pulls the props of the merged items together, deletes them, then updates the stars and finally
// the bar. These steps are appended, so the order of the calls here is the order on screen.
Sequence PerkPresenter::AnimateJoker_A(const JokerInfo_A& info)
{
    std::vector<ItemProp*> props;
    for (const ItemPtr& item : info.Merge.Items)
    {
        ItemProp* prop = nullptr;
        // An item may have no prop in the scene; it is left out of the show and the others still
        // play.
        if (m_host.TryGetProp(item, prop) && prop != nullptr)
            props.push_back(prop);
    }
    Sequence sequence = Sequence::Create();
    if (!props.empty())
    {
        sequence.Join(m_animator.AnimateJoker_Magnet(props, info.Merge.Stars, m_host.StarCounter(), 1.0f));
        // The props could be destroyed by something else while the magnet runs, so the callback
        // keeps weak references to their nodes instead of raw prop pointers.
        std::vector<std::weak_ptr<Engine::Node>> refs;
        for (ItemProp* prop : props)
            refs.push_back(prop->GetNode()->WeakFromThis());
        sequence.AppendCallback(
            [this, refs]()
            {
                for (const auto& ref : refs)
                    if (auto n = ref.lock(); n && !n->IsDestroyed())
                        m_host.DeleteItem(n->GetComponent<ItemProp>());
            });
    }
    else
    {
        sequence.AppendCallback([]() { Engine::Log::Warning("[SW] Sequence must not be empty."); });
    }
    // A merge that earned nothing skips the star feedback and leaves the counter alone.
    if (info.Merge.Stars > 0)
    {
        sequence.AppendCallback(
            [this]()
            {
                Appendix::Feedbacks::CollectStars();
                m_host.UpdateStarCounter(true);
            });
    }
    sequence.Append(m_host.Tween_RefreshStorageBar(0.1f));
    return sequence;
}

// The glove plays when both the item's prop and the position of its slot are found. If either is
// missing, the sequence holds just the bar refresh.
Sequence PerkPresenter::AnimateJoker_B(const JokerInfo_B& info)
{
    Sequence sequence = Sequence::Create();
    ItemProp* prop = nullptr;
    Vector3 slot;
    // The order of the tests matters: prop and slot are filled by these calls, and the
    // short-circuit means they are used below after both lookups have succeeded.
    if (m_host.TryGetProp(info.LastCollectedItem, prop) && prop != nullptr &&
        m_host.TryGetSlotPosition(info.SlotIndex, slot))
    {
        // The slot's x is handed to the spawn search, so the random landing place is chosen with
        // regard to where the item sat in the bar.
        const Vector3 spawn = m_playground.GetRandomSpawnPosition(std::nullopt, slot.x);
        sequence.Join(m_animator.AnimateJoker_BoxingGlove(prop, slot, spawn, 1.0f));
    }
    sequence.Append(m_host.Tween_RefreshStorageBar(0.1f));
    return sequence;
}

// The payload is not read: the tornado acts on the field as the host reports it at this moment. No
// item is deleted and the bar is not refreshed.
Sequence PerkPresenter::AnimateJoker_C(const JokerInfo_C&)
{
    std::vector<ItemProp*> props;
    for (const ItemPtr& item : m_host.PlaygroundItems())
    {
        ItemProp* prop = nullptr;
        if (m_host.TryGetProp(item, prop) && prop != nullptr)
            props.push_back(prop);
    }
    // Both ends of the path are drawn at random on each use, one on the background border and one
    // on the foreground border.
    const Vector3 source = m_playground.GetBackgroundBorderRandomPosition(0.5f);
    const Vector3 destination = m_playground.GetForegroundBorderRandomPosition(0.5f);
    return m_animator.AnimateJoker_Tornado(source, destination, props, 3.0f, {});
}

// Has no sequence of its own; the host is given the freeze time from the payload and does the
// rest.
void PerkPresenter::AnimateJoker_D(const JokerInfo_D& info)
{
    m_host.FreezeTimer(info.FreezeTime);
}

// Makes a prop for show from the item class alone, for boosters, which have no collected item
// whose prop could be used. Answers null after logging an error when the class or the prop cannot
// be had, so callers must test the result. The caller also has to remove the copy when its show
// ends.
ItemProp* PerkPresenter::InstantiatePowerballCopy(ItemType type)
{
    ItemManager::ClassPtr itemClass;
    if (!ItemManager::Instance().TryGetClass(type, itemClass) || !itemClass)
    {
        Engine::Log::Error(Engine::LogTag::SW, Engine::Format("no item class for {0}: its show cannot play",
                                                              static_cast<int>(type)));
        return nullptr;
    }
    ItemProp* prop = m_playground.CreateProp(*itemClass);
    if (prop == nullptr)
    {
        Engine::Log::Error(Engine::LogTag::SW,
                           Engine::Format("the play field made no prop for {0}", static_cast<int>(type)));
        return nullptr;
    }
    if (Engine::Node* parent = m_host.PresentationParent())
        prop->GetNode()->SetParent(parent, true);
    return prop;
}

namespace
{
// Without a camera this answers a default Vector3, which spares the callers a null test.
Vector3 CameraPosition(PlaygroundManager& playground)
{
    Engine::Camera* camera = playground.GetCamera();
    return camera != nullptr ? camera->GetNode()->Position() : Vector3{};
}

// The copy turned so that its drawing faces the camera.
void FaceCamera(ItemProp* prop, Vector3 cameraPosition)
{
    Engine::Node* node = prop->GetNode();
    const Vector3 toCamera = cameraPosition - node->Position();
    // A direction of almost no length cannot define a rotation. The limit is on the squared
    // length, so 1e-8 means a distance of 0.0001; closer than that, the node keeps the rotation it
    // has.
    if (toCamera.SqrMagnitude() > 1e-8f)
        node->SetRotation(Engine::Orientation::LookRotation(toCamera));
}

// Sizes given in the game's interface units (a few hundred across) become world sizes: a prop of
// scale 1 is about one unit wide.
constexpr float kUiScale = 0.01f;
} // namespace

// Shows a copy of the powerball growing at the view position, then shrinking away as darts fly to
// the items to destroy. With kUiScale the sizes are 50 * 0.01 = 0.5 at the start and 200 * 0.01 =
// 2 at the peak.
Sequence PerkPresenter::AnimateBooster_A(const BoosterInfo_A& info)
{
    Sequence sequence = Sequence::Create();
    if (ItemProp* darts = InstantiatePowerballCopy(ItemType::Powerball_A))
    {
        const Vector3 view = m_host.ViewPosition();
        const Vector3 camera = CameraPosition(m_playground);
        darts->SetupForUI(view, view - camera, 50.0f * kUiScale, false);
        FaceCamera(darts, camera);
        Engine::Node* node = darts->GetNode();
        sequence.Join(Tweens::Scale(node, 200.0f * kUiScale, 0.5f).SetEase(Engine::Ease::InOutBack, 2.0f));
        sequence.AppendInterval(0.25f);
        // The view position is captured by value because the local variable is gone by the time
        // the callback runs.
        sequence.AppendCallback([view]() { Appendix::Feedbacks::OpenPowerball(view, true); });
        sequence.Append(Tweens::Scale(node, 0.0f, 0.25f));
        std::vector<Vector3> targets;
        std::vector<ItemProp*> props;
        // Targets and props are gathered while the sequence is being built, so the darts aim at
        // where the props stand now and not where they might be when the darts leave.
        for (const ItemPtr& item : info.DestroyableItems)
        {
            ItemProp* prop = nullptr;
            if (m_host.TryGetProp(item, prop) && prop != nullptr)
            {
                props.push_back(prop);
                targets.push_back(prop->Position());
            }
        }
        sequence.Join(m_animator.AnimatePowerball_Dart(view, targets, 1.0f, {}));
        for (ItemProp* prop : props)
        {
            std::weak_ptr<Engine::Node> ref = prop->GetNode()->WeakFromThis();
            const Vector3 at = prop->Position();
            // Inserted at a fixed time from the start of the sequence: 0.5 for growing and 0.25
            // for the pause, plus the 0.9 that AnimatePowerball_A uses, where no such lead-in
            // exists, gives 1.65. Changing the lead-in means changing this number too.
            sequence.InsertCallback(1.65f, [at]() { Appendix::Feedbacks::ExplodeItemWithDarts(at); });
            // Deletion is appended and not inserted, so it comes after the steps already in the
            // sequence and the prop is still there when the explosion feedback plays.
            sequence.AppendCallback(
                [this, ref]()
                {
                    if (auto n = ref.lock(); n && !n->IsDestroyed())
                        m_host.DeleteItem(n->GetComponent<ItemProp>());
                });
        }
        // The copy was made from a class and not from an item, so its node is destroyed directly
        // instead of going through the host's DeleteItem.
        std::weak_ptr<Engine::Node> copy = node->WeakFromThis();
        sequence.AppendCallback(
            [copy]()
            {
                if (auto n = copy.lock(); n && !n->IsDestroyed())
                    Engine::Node::Destroy(n.get());
            });
    }
    sequence.Join(m_host.Tween_RefreshStorageBar(0.1f));
    return sequence;
}

// Shows a clock copy growing at the view position and then flying to the time label. It only
// presents the effect: no time is added here and the payload is not read.
Sequence PerkPresenter::AnimateBooster_B(const BoosterInfo_B&)
{
    Sequence sequence = Sequence::Create();
    ItemProp* clock = InstantiatePowerballCopy(ItemType::Powerball_B);
    if (clock == nullptr)
        return sequence;
    const Vector3 view = m_host.ViewPosition();
    const Vector3 camera = CameraPosition(m_playground);
    clock->SetupForUI(view, view - camera, 50.0f * kUiScale, false);
    FaceCamera(clock, camera);
    Engine::Node* node = clock->GetNode();
    sequence.Join(Tweens::Scale(node, 200.0f * kUiScale, 0.5f).SetEase(Engine::Ease::InOutBack, 2.0f));
    sequence.AppendInterval(0.25f);
    sequence.AppendCallback([view]() { Appendix::Feedbacks::OpenPowerball(view, false); });
    // The flight and the shrinking to 20 * 0.01 = 0.2 both last 0.25, so the clock reaches its
    // smallest size as it arrives at the label.
    sequence.Append(Tweens::Move(node, m_host.TimeLabelReceiverPosition(), 0.25f));
    sequence.Join(Tweens::Scale(node, 20.0f * kUiScale, 0.25f));
    std::weak_ptr<Engine::Node> copy = node->WeakFromThis();
    sequence.AppendCallback(
        [copy]()
        {
            if (auto n = copy.lock(); n && !n->IsDestroyed())
                Engine::Node::Destroy(n.get());
        });
    return sequence;
}

// Like the booster A show but without a copy or lead-in: the collected ball's own prop opens where
// it lies. It also shows the stars earned, and its fixed times count from the opening itself.
Sequence PerkPresenter::AnimatePowerball_A(const ItemPtr& powerball, const PowerballInfo_A& info)
{
    Sequence sequence = Sequence::Create();
    ItemProp* ball = nullptr;
    if (m_host.TryGetProp(powerball, ball) && ball != nullptr)
    {
        // The position is saved now because the ball is deleted at the start of the show, while
        // the darts and the stars still need their starting point later.
        const Vector3 source = ball->Position();
        sequence.AppendCallback([source]() { Appendix::Feedbacks::OpenPowerball(source, true); });
        sequence.AppendCallback([this, ball]() { m_host.DeleteItem(ball); });
        std::vector<Vector3> targets;
        std::vector<ItemProp*> props;
        for (const ItemPtr& item : info.DestroyableItems)
        {
            ItemProp* prop = nullptr;
            if (m_host.TryGetProp(item, prop) && prop != nullptr)
            {
                props.push_back(prop);
                targets.push_back(prop->Position());
            }
        }
        sequence.Join(m_animator.AnimatePowerball_Dart(source, targets, 1.0f, {}));
        if (info.Stars > 0)
        {
            // Copied out of the payload, since info is a reference that need not outlive this
            // call, whereas the callback runs later.
            const std::int32_t stars = info.Stars;
            sequence.InsertCallback(0.2f,
                                    [this, stars, source]()
                                    {
                                        Appendix::Feedbacks::CollectStars();
                                        Appendix::AnimationBroadcaster::AnimateStars(stars, 0.75f, source,
                                                                                     std::nullopt, 2.5f);
                                        m_host.UpdateStarCounter(true);
                                    });
        }
        for (ItemProp* prop : props)
        {
            std::weak_ptr<Engine::Node> ref = prop->GetNode()->WeakFromThis();
            const Vector3 at = prop->Position();
            // Set shortly before the end of the darts' 1.0, so the explosions play before the
            // appended deletions.
            sequence.InsertCallback(0.9f, [at]() { Appendix::Feedbacks::ExplodeItemWithDarts(at); });
            sequence.AppendCallback(
                [this, ref]()
                {
                    if (auto n = ref.lock(); n && !n->IsDestroyed())
                        m_host.DeleteItem(n->GetComponent<ItemProp>());
                });
        }
    }
    sequence.Join(m_host.Tween_RefreshStorageBar(0.1f));
    return sequence;
}

// Brings the collected clock's own prop toward the camera, turns it to face the camera, then sends
// it to the time label and deletes it there. If the clock has no prop, the sequence is returned
// with nothing added.
Sequence PerkPresenter::AnimatePowerball_B(const ItemPtr& powerball, const PowerballInfo_B&)
{
    Sequence sequence = Sequence::Create();
    ItemProp* clock = nullptr;
    if (!m_host.TryGetProp(powerball, clock) || clock == nullptr)
        return sequence;
    const Vector3 view = m_host.ViewPosition();
    const Vector3 camera = CameraPosition(m_playground);
    // Points from the camera into the scene, so subtracting it moves toward the camera. With the
    // camera at z = -10 and the view at z = 0 the direction is (0, 0, 1), and a clock at z = 3
    // moves to z = 1.
    const Vector3 direction = (view - camera).Normalized();
    const Vector3 at = clock->Position();
    clock->SetupForUI(at, direction, 1.0f, false);
    Engine::Node* node = clock->GetNode();
    sequence.Join(Tweens::Move(node, at - direction * 2.0f, 0.5f));
    // The rotation is worked out from the place where the move ends, not from where the clock is
    // now, so it faces the camera squarely once both tweens finish.
    sequence.Join(
        Tweens::LocalRotate(node, Engine::Orientation::LookRotation(camera - (at - direction * 2.0f)), 0.5f));
    sequence.Join(Tweens::Scale(node, 2.0f, 0.5f).SetEase(Engine::Ease::InOutBack, 2.0f));
    sequence.AppendCallback([view]() { Appendix::Feedbacks::OpenPowerball(view, false); });
    sequence.Append(Tweens::Move(node, m_host.TimeLabelReceiverPosition(), 0.25f));
    sequence.Join(Tweens::Scale(node, 0.5f, 0.25f));
    sequence.AppendCallback([this, clock]() { m_host.DeleteItem(clock); });
    return sequence;
}

// Sends the fireworks to a single target, the storage bar, whatever the number of items destroyed.
// Each item that has a prop still gets its own explosion and deletion.
Sequence PerkPresenter::AnimatePowerball_C(const ItemPtr& powerball, const PowerballInfo_C& info)
{
    Sequence sequence = Sequence::Create();
    ItemProp* ball = nullptr;
    if (m_host.TryGetProp(powerball, ball) && ball != nullptr)
    {
        const Vector3 source = ball->Position();
        const Vector3 receiver = m_host.StorageBarReceiverPosition();
        sequence.AppendCallback([source]() { Appendix::Feedbacks::OpenPowerball(source, true); });
        sequence.AppendCallback([this, ball]() { m_host.DeleteItem(ball); });
        sequence.Join(m_animator.AnimatePowerball_Fireworks(source, {receiver}, 1.0f, {}));
        if (info.Stars > 0)
        {
            const std::int32_t stars = info.Stars;
            // The stars start from the bar and not from the ball, so they wait until 0.8, near the
            // end of the fireworks' 1.0; in AnimatePowerball_A they leave the ball itself at 0.2.
            sequence.InsertCallback(0.8f,
                                    [this, stars, receiver]()
                                    {
                                        Appendix::Feedbacks::CollectStars();
                                        Appendix::AnimationBroadcaster::AnimateStars(stars, 0.75f, receiver,
                                                                                     std::nullopt, 2.5f);
                                        m_host.UpdateStarCounter(true);
                                    });
        }
        for (const ItemPtr& item : info.DestroyableItems)
        {
            ItemProp* prop = nullptr;
            if (!m_host.TryGetProp(item, prop) || prop == nullptr)
                continue;
            std::weak_ptr<Engine::Node> ref = prop->GetNode()->WeakFromThis();
            // The position is read now, so the explosion is shown where the prop stood when the
            // sequence was built, even if the prop has gone by then.
            const Vector3 at = prop->Position();
            sequence.InsertCallback(0.9f, [at]() { Appendix::Feedbacks::ExplodeFireworksItem(at); });
            sequence.AppendCallback(
                [this, ref]()
                {
                    if (auto n = ref.lock(); n && !n->IsDestroyed())
                        m_host.DeleteItem(n->GetComponent<ItemProp>());
                });
        }
    }
    // Placed outside the test so that the bar is brought up to date even when the ball has no prop
    // to animate.
    sequence.Join(m_host.Tween_RefreshStorageBar(0.1f));
    return sequence;
}

} // namespace SW::Controllers::Game
