/*
 * Checks the two ways of writing a time span: a list of its non-zero parts limited by a mask, and
 * one number rounded to a single unit. Spans are built from second counts, and the suffixes come
 * from UIText, whose resolver is shared by the whole process and so has to be put back after use.
 */
#include "UI/TimeSpanExtensions.hpp"

#include "UI/UIText.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

using SW::UI::TimeSpanExtensions;
using Mask = TimeSpanExtensions::UnitMask;
using Unit = TimeSpanExtensions::UnitType;
using std::chrono::seconds;

namespace
{
// Lengths in seconds, so that a span reads as a sum: 1 * D + 2 * H is 93600.
constexpr long long D = 86400, H = 3600, M = 60;
}

TEST(TimeSpanExtensionsTest, ShortestFormKeepsTheNonZeroPartsDownToTheMask)
{
    struct Case
    {
        long long Span;
        Mask UnitMask;
        bool UseSeparator;
        const char* Expected;
    };
    const Case cases[] = {
        {1 * D + 2 * H + 5 * M, Mask::DHM, true, "1d 2h 5m"},
        {1 * D + 2 * H + 5 * M, Mask::D, true, "1d"},
        {1 * D + 2 * H + 5 * M + 9, Mask::DHMS, true, "1d 2h 5m 9s"},
        {2 * H + 9, Mask::DHMS, true, "2h 9s"},   // zero parts are skipped
        {2 * H + 9, Mask::DHMS, false, " 2h 9s"}, // without the flag the first separator stays
        {45, Mask::DHM, true, ""},                // below the mask's smallest unit
        {0, Mask::DHMS, true, ""},
        {-3 * H, Mask::DHMS, true, ""}, // negative parts are never above 0
        {12 * D, Mask::DH, true, "12d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeSpanExtensions::ShortestForm(seconds(c.Span), c.UnitMask, c.UseSeparator), c.Expected)
            << c.Span << " mask " << static_cast<int>(c.UnitMask);
    // A value that is none of the named masks gives an empty text, although -1 has all its bits
    // set.
    EXPECT_EQ(TimeSpanExtensions::ShortestForm(seconds(5 * D), static_cast<Mask>(-1), true), "");
}

TEST(TimeSpanExtensionsTest, SingleFormsRoundToTheUnitWithGroupSeparators)
{
    EXPECT_EQ(TimeSpanExtensions::GetHighestUnitType(seconds(D)), Unit::D);
    EXPECT_EQ(TimeSpanExtensions::GetHighestUnitType(seconds(H + 1)), Unit::H);
    EXPECT_EQ(TimeSpanExtensions::GetHighestUnitType(seconds(61)), Unit::M);
    // A zero span has no highest part and falls back to seconds.
    EXPECT_EQ(TimeSpanExtensions::GetHighestUnitType(seconds(0)), Unit::S);
    EXPECT_EQ(TimeSpanExtensions::SingleForm(seconds(D + 12 * H), Unit::H), "36h");
    EXPECT_EQ(TimeSpanExtensions::SingleForm(seconds(D + 13 * H), Unit::D), "2d"); // 1.54 rounds up
    // 30 days are 30 * 1440 = 43200 minutes; the unit is kept however large the number grows.
    EXPECT_EQ(TimeSpanExtensions::SingleForm(seconds(30 * D), Unit::M), "43,200m");
    EXPECT_EQ(TimeSpanExtensions::SingleForm(seconds(1234567), Unit::S), "1,234,567s");
    // The highest unit is picked first and the rest rounded into it: 2 h 40 min is 2.67 hours, so
    // 3.
    EXPECT_EQ(TimeSpanExtensions::SingleHighestForm(seconds(2 * H + 40 * M)), "3h");
}

TEST(TimeSpanExtensionsTest, SuffixesComeFromTheLocalizer)
{
    SW::UI::UIText::SetResolver(
        [](const std::string& key)
        {
            // The space before the letter belongs to the suffix, which is how "1 j" gets its gap.
            if (key == "timer.suffix.day")
                return std::string(" j");
            if (key == "timer.suffix.hour")
                return std::string(" h");
            // Asking for a key other than these two would put a question mark in the result and
            // fail the comparison.
            return std::string("?");
        });
    EXPECT_EQ(TimeSpanExtensions::ShortestForm(seconds(D + H), Mask::DH, true), "1 j 1 h");
    // Clearing the resolver brings the built-in suffixes back and keeps this one from leaking into
    // later tests.
    SW::UI::UIText::SetResolver(nullptr);
    EXPECT_EQ(TimeSpanExtensions::ShortestForm(seconds(D + H), Mask::DH, true), "1d 1h");
}
