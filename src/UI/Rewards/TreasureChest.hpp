#pragma once

#include "UI/Rewards/RewardContainer.hpp"

#include <array>
#include <string_view>

namespace SW::UI::Rewards
{

// A chest of coins: its lid swings back on its hinge when it opens.
class TreasureChest : public RewardContainer
{
public:
    enum class Type
    {
        Generic = 0,
        StarChest = 1,
        LevelChest = 2,
        DailyGift = 3,
        WeeklyChallenge = 4,
    };
    static constexpr std::array<std::string_view, 5> CT_TYPE_NAMES{"Generic", "StarChest", "LevelChest",
                                                                   "DailyGift", "WeeklyChallenge"};

    TreasureChest() : RewardContainer("TreasureChest") {}

    // A number outside the enumeration wraps round (modulo the types).
    static std::string_view TypeName(Type type);
    void Setup(Type type);
    Type CurrentType() const { return m_type; }

protected:
    void AddOpeningMotion(Engine::AnimationClip& clip, float begin) const override;
    void AddIdleMotion(Engine::AnimationClip& clip) const override;

private:
    Type m_type = Type::Generic;
};

} // namespace SW::UI::Rewards
