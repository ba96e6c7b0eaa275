// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the calendar: day numbers against Python's ordinals, months added
// to the month's last day, and the annex's whole months and days.
#include "calc/calendar_date.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

namespace morvanel {
namespace {

using test::PrintTo;

TEST(CalendarDate, DayNumbersAreThoseOfPythonsOrdinals)
{
    // datetime.date(y, m, d).toordinal() − date(1970, 1, 1).toordinal()
    EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(DayNumber({1969, 12, 31}), -1);
    EXPECT_EQ(DayNumber({2000, 2, 29}), 11'016);
    EXPECT_EQ(DayNumber({2024, 12, 31}), 20'088);
    EXPECT_EQ(DayNumber({1, 1, 1}), -719'162);
    EXPECT_EQ(DayNumber({9999, 12, 31}), 2'932'896);
}

TEST(CalendarDate, MonthsAddedKeepTheDayOrTakeTheMonthsLast)
{
    EXPECT_EQ(AddMonths({2025, 1, 31}, 1), (CalendarDate{2025, 2, 28}));
    EXPECT_EQ(AddMonths({2024, 1, 31}, 1), (CalendarDate{2024, 2, 29}));
    EXPECT_EQ(AddMonths({2024, 11, 15}, 3), (CalendarDate{2025, 2, 15}));
    EXPECT_EQ(AddMonths({2025, 3, 10}, -1), (CalendarDate{2025, 2, 10}));
    EXPECT_EQ(AddMonths({2025, 3, 31}, -13), (CalendarDate{2024, 2, 29}));
}

TEST(CalendarDate, ValidDatesAreTheCalendars)
{
    EXPECT_TRUE(IsValidDate({2024, 2, 29}));
    EXPECT_FALSE(IsValidDate({2025, 2, 29}));
    EXPECT_FALSE(IsValidDate({1900, 2, 29}));
    EXPECT_TRUE(IsValidDate({2000, 2, 29}));
    EXPECT_FALSE(IsValidDate({2025, 13, 1}));
    EXPECT_FALSE(IsValidDate({2025, 4, 31}));
}

struct IntervalCase {
    const char* name;
    CalendarDate from;
    CalendarDate to;
    int months;
    int days;
    int daysInYear;
};

class AnnexIntervals : public testing::TestWithParam<IntervalCase> { };

TEST_P(AnnexIntervals, CountWholeMonthsBackThenDays)
{
    const IntervalCase& c = GetParam();
    const AnnexInterval interval = AnnexIntervalOf(c.from, c.to);
    EXPECT_EQ(interval.months, c.months);
    EXPECT_EQ(interval.days, c.days);
    EXPECT_EQ(interval.daysInYear, c.daysInYear);
    EXPECT_DOUBLE_EQ(AnnexYears(interval), c.months / 12.0 + c.days / static_cast<double>(c.daysInYear));
}

// By hand: counted back from the later date, month by month, then the days
// to the earlier one; the year that ends on the day the days end.
INSTANTIATE_TEST_SUITE_P(Dates, AnnexIntervals,
    testing::Values(IntervalCase{"first_period_of_45_days", {2025, 1, 15}, {2025, 3, 1}, 1, 17, 366},
        IntervalCase{"days_only_in_a_leap_february", {2024, 1, 31}, {2024, 2, 29}, 0, 29, 366},
        IntervalCase{"one_year_across_a_29_february", {2023, 3, 10}, {2024, 3, 10}, 12, 0, 365},
        IntervalCase{"days_ending_before_the_29_february", {2024, 1, 15}, {2024, 3, 1}, 1, 17, 365},
        IntervalCase{"months_to_the_months_last_day", {2023, 6, 30}, {2024, 3, 31}, 9, 0, 365},
        IntervalCase{"twenty_years", {2025, 3, 10}, {2045, 3, 10}, 240, 0, 365},
        IntervalCase{"same_day", {2025, 3, 10}, {2025, 3, 10}, 0, 0, 365}),
    [](const testing::TestParamInfo<IntervalCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvanel
