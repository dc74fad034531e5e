#pragma once

#include "Appendix/API/Team.hpp"

#include <cstdint>

namespace SW::Controllers::Views
{

// One member of a team's details: their place in the team's list (from 1) and who they are.
struct TeamMemberListViewData
{
    std::int32_t Rank = 0;
    Appendix::TeamPlayer Member;
};

} // namespace SW::Controllers::Views
