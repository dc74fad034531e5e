#pragma once

#include <cstdint>
#include <string>

namespace SW::Controllers::Views
{

// One place of the star tournament.
struct TournamentMemberListViewData
{
    std::int32_t Rank = 0;
    std::string Username;
    std::int32_t Score = 0;
};

} // namespace SW::Controllers::Views
