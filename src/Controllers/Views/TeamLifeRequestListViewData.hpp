#pragma once

#include <cstdint>
#include <string>

namespace SW::Controllers::Views
{

// A teammate's open request for lives, as the player sees it.
struct TeamLifeRequestListViewData
{
    std::string UserID;
    std::string Name;
    std::int32_t Donations = 0;
    // The player has already sent a life on this request (the backend takes one per sender).
    bool AlreadySent = false;
};

} // namespace SW::Controllers::Views
