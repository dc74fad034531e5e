/*
 * Checks FormatTime on a table: whole hours are dropped, so 3605 seconds read "00:05", and
 * negative times read as zero.
 */
#include "UI/TimeLabel.hpp"

#include <gtest/gtest.h>

using SW::UI::TimeLabel;

TEST(TimeLabelTest, ShowsMinutesAndSecondsWithoutHours)
{
    const struct
    {
        int Seconds;
        const char* Shown;
    } cases[] = {{72, "01:12"}, {1, "00:01"}, {0, "00:00"}, {-5, "00:00"}, {3599, "59:59"}, {3605, "00:05"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeLabel::FormatTime(c.Seconds), c.Shown) << c.Seconds;
}
