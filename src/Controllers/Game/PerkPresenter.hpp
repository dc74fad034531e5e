#pragma once

// How the game view presents joker, booster and powerball events: it counts and reports the use,
// then plays the effect on the 3D items and the heads-up display.
//
//   class GameView : public BaseView, public IPerkPresentationHost { ... };
//   m_perks = std::make_unique<PerkPresenter>(*this, *m_gameAnimator, *PlaygroundManager::Instance());
//   // in ProcessEvent, run by the event loop one at a time:
//   co_await m_perks->ProcessJokerEvent(*jokerEvent);
//
// Each Process routine begins with host.RefreshJokerButtons(), then host.TrackPerkUse(...), then
// plays the perk's animation. Awaited pieces (joker A, boosters A and B) return when the sequence
// has completed; the others return one frame later while their sequence keeps playing. A missing
// or mismatched information record ends the routine after the report. MakeJokerUseReport and its
// siblings build the analytics event of a use ("use_joker_c", "gameplay", "levelId", "rank",
// "version", and "infinite" for boosters) for the host's TrackPerkUse to log.

#include "Engine/Core/Json.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/Core/Routine.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Models/Game/GameplayEvents.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine
{
class Component;
class Node;
} // namespace Engine

namespace SW::Controllers::Game
{

class GameAnimator;
class ItemProp;
class PlaygroundManager;

// What the presentation needs from the game view.
class IPerkPresentationHost
{
public:
    virtual ~IPerkPresentationHost() = default;

    virtual void RefreshJokerButtons() = 0;
    // AppStats.TrackPerkUsage and the analytics report of the use.
    virtual void TrackPerkUse(Models::Game::Joker joker) = 0;
    virtual void TrackPerkUse(Models::Game::Booster booster) = 0;
    virtual void TrackPerkUse(Models::Game::Powerball powerball) = 0;
    virtual void ClosePowerballTutorial() = 0;

    [[nodiscard]] virtual bool TryGetProp(const Models::Game::ItemPtr& item, ItemProp*& out) const = 0;
    virtual void DeleteItem(ItemProp* prop) = 0;
    [[nodiscard]] virtual bool TryGetSlotPosition(int index, Engine::Vector3& out) const = 0;
    // The bar's items sliding to their slots over `duration` (current storage items).
    virtual Engine::Sequence Tween_RefreshStorageBar(float duration) = 0;
    virtual void FreezeTimer(std::int32_t seconds) = 0;
    // The star counter showing the controller's stars, with its bounce.
    virtual void UpdateStarCounter(bool bounce) = 0;
    virtual Engine::Node* StarCounter() const = 0;
    virtual std::vector<Models::Game::ItemPtr> PlaygroundItems() const = 0;

    // World positions: the view's centre (in front of the camera), the time label's and the
    // storage bar's particle receivers.
    virtual Engine::Vector3 ViewPosition() const = 0;
    virtual Engine::Vector3 TimeLabelReceiverPosition() const = 0;
    virtual Engine::Vector3 StorageBarReceiverPosition() const = 0;
    // Where copies of powerball props are shown (the darts, the clock); null keeps them in the field.
    virtual Engine::Node* PresentationParent() const = 0;
    // The component the presentation's sequences and routines belong to.
    virtual Engine::Component* RoutineOwner() const = 0;
};

// An analytics event: its name and parameters.
struct PerkUseReport
{
    std::string Name;
    Engine::Json Parameters = Engine::Json::object();
};

class PerkPresenter
{
public:
    PerkPresenter(IPerkPresentationHost& host, GameAnimator& animator, PlaygroundManager& playground);

    Engine::Routine ProcessJokerEvent(Models::Game::GameplayJokerEvent event);
    Engine::Routine ProcessBoosterEvent(Models::Game::GameplayBoosterEvent event);
    Engine::Routine ProcessPowerballEvent(Models::Game::GameplayPowerballEvent event);

    // The pieces on their own (each returns the sequence it plays; empty when nothing plays).
    Engine::Sequence AnimateJoker_A(const Models::Game::JokerInfo_A& info);
    Engine::Sequence AnimateJoker_B(const Models::Game::JokerInfo_B& info);
    Engine::Sequence AnimateJoker_C(const Models::Game::JokerInfo_C& info);
    void AnimateJoker_D(const Models::Game::JokerInfo_D& info);
    Engine::Sequence AnimateBooster_A(const Models::Game::BoosterInfo_A& info);
    Engine::Sequence AnimateBooster_B(const Models::Game::BoosterInfo_B& info);
    Engine::Sequence AnimatePowerball_A(const Models::Game::ItemPtr& powerball,
                                        const Models::Game::PowerballInfo_A& info);
    Engine::Sequence AnimatePowerball_B(const Models::Game::ItemPtr& powerball,
                                        const Models::Game::PowerballInfo_B& info);
    Engine::Sequence AnimatePowerball_C(const Models::Game::ItemPtr& powerball,
                                        const Models::Game::PowerballInfo_C& info);

    // "use_joker_a" ... with "gameplay" "Main", "levelId", "rank" and "version".
    static PerkUseReport MakeJokerUseReport(Models::Game::Joker joker, const std::string& levelId,
                                            std::int32_t rank, const std::string& contentVersion);
    // Adds "infinite".
    static PerkUseReport MakeBoosterUseReport(Models::Game::Booster booster, const std::string& levelId,
                                              std::int32_t rank, const std::string& contentVersion,
                                              bool infinite);
    static PerkUseReport MakePowerballUseReport(Models::Game::Powerball powerball, const std::string& levelId,
                                                std::int32_t rank, const std::string& contentVersion);

private:
    ItemProp* InstantiatePowerballCopy(Models::Game::ItemType type);

    IPerkPresentationHost& m_host;
    GameAnimator& m_animator;
    PlaygroundManager& m_playground;
};

} // namespace SW::Controllers::Game
