#pragma once

#include <chrono>
#include <string>

namespace SW::UI
{

// The time left of a challenge as its badge and popups write it: "time.DHM.format" (days, hours,
// minutes) while some is left, "timer.finished" once it is over.
class CountdownFormat
{
public:
    static std::string DaysHoursMinutes(std::chrono::seconds remaining);
};

} // namespace SW::UI
