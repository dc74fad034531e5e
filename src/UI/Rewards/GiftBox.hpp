#pragma once

#include "UI/Rewards/RewardContainer.hpp"

#include <array>
#include <string_view>

namespace SW::UI::Rewards
{

// A wrapped gift: its lid jumps off and away when it opens.
class GiftBox : public RewardContainer
{
public:
    enum class Type
    {
        Tier1 = 0,
        Tier2 = 1,
        Tier3 = 2,
        Tier4 = 3,
        Tier5 = 4,
        Tier6 = 5,
        TierDaily = 6,
    };
    static constexpr std::array<std::string_view, 7> CT_TYPE_NAMES{"Tier1", "Tier2", "Tier3",    "Tier4",
                                                                   "Tier5", "Tier6", "TierDaily"};

    GiftBox() : RewardContainer("GiftBox") {}

    // A number outside the enumeration wraps round (modulo the types).
    static std::string_view TypeName(Type type);
    void Setup(Type type);
    Type CurrentType() const { return m_type; }

protected:
    void AddOpeningMotion(Engine::AnimationClip& clip, float begin) const override;

private:
    Type m_type = Type::Tier1;
};

} // namespace SW::UI::Rewards
