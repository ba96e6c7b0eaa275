// SPDX-License-Identifier: GPL-3.0-or-later
// Dates of the Gregorian calendar, months added to them, and the time between
// two dates as the consumer-credit annex counts it.
#pragma once

#include <compare>
#include <cstdint>

namespace morvanel {

// A day of the Gregorian calendar.
struct CalendarDate {
    int year = 1970;
    int month = 1; // from 1 to 12
    int day = 1;   // from 1 to the month's last day
    auto operator<=>(const CalendarDate&) const = default;
};

bool IsLeapYear(int year);

// The days of the month of that year, from 28 to 31.
int DaysInMonth(int year, int month);

// Whether the date is one of the calendar's, in the years 1 to 9999.
bool IsValidDate(const CalendarDate& date);

// The number of the day, counted from 1 January 1970: dates apart by d days
// have numbers apart by d.
std::int64_t DayNumber(const CalendarDate& date);

// The date months later (earlier when negative), on the same day of the month,
// or on the month's last day when it has fewer days: 31 January + 1 month is
// 28 or 29 February.
CalendarDate AddMonths(const CalendarDate& date, int months);

// The time from one date to a later one, as the annex of the consumer-credit
// directives counts it: the whole months counted back from the later date,
// and the days left over.
struct AnnexInterval {
    int months = 0;       // whole months
    int days = 0;         // the days left, fewer than a month's
    int daysInYear = 365; // those of the year ending on the date the days end (365 or 366)
};

// The interval from `from` to `to`, `to` not earlier than `from`.
AnnexInterval AnnexIntervalOf(const CalendarDate& from, const CalendarDate& to);

// That interval in years: months / 12 + days / daysInYear.
double AnnexYears(const AnnexInterval& interval);

} // namespace morvanel
