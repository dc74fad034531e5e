/*
 * Splits the seconds left into days, hours and minutes for a localized pattern.
 */
#include "UI/CountdownFormat.hpp"

#include "Engine/Core/Log.hpp"
#include "UI/UIText.hpp"

namespace SW::UI
{

std::string CountdownFormat::DaysHoursMinutes(std::chrono::seconds remaining)
{
    const long long total = remaining.count();
    if (total <= 0)
        return UIText::Localize("timer.finished");
    // Seconds are dropped: 90061 gives 1, 1, 1 and 59 gives 0, 0, 0.
    return Engine::Format(UIText::Localize("time.DHM.format"), total / 86400, total / 3600 % 24,
                          total / 60 % 60);
}

} // namespace SW::UI
