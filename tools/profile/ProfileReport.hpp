#pragma once

#include "Engine/Core/Json.hpp"
#include "Features/Economy/Reward.hpp"

#include <memory>

namespace Tumble::Profile
{

// The JSON the tool prints, in a fixed member order.
class ProfileReport
{
public:
    // player, settings, wallet, lives, timers, features, ledgers.
    static Engine::OrderedJson Show();
    static Engine::OrderedJson Player();
    // {"Music": true, "SFX": true, "Haptics": true, "Notifications": true}
    static Engine::OrderedJson Settings();
    static Engine::OrderedJson Wallet();
    static Engine::OrderedJson Lives();
    static Engine::OrderedJson Timers();
    static Engine::OrderedJson Features();
    static Engine::OrderedJson Ledgers();
    // [{"Type": "Coins", "Count": 20}, ...], or null for no reward.
    static Engine::OrderedJson Payouts(const std::shared_ptr<Norva::Features::Economy::Reward>& reward);
};

} // namespace Tumble::Profile
