// SPDX-License-Identifier: GPL-3.0-or-later
//
// Dates and the time between them, as the annex of the consumer-credit
// directives (2008/48/EC and 2014/17/EU, Annex I; Code de la consommation,
// annex to R314-3) counts it for the TAEG.
//
// A time t from the first drawing is in years. A year has 365 days, 366 in a
// leap year, or 12 equal months; an equal month is 365 / 12 = 30,41666 days
// whether the year is a leap year or not. An interval that is not a whole
// number of months is counted as whole months and days: the months counted
// back from the later date, then the days left to the earlier one, the first
// day excluded and the last included. The days are divided by the days of the
// full year counted back from their last day:
//
//     t = m / 12 + d / Y,   Y = 366 when that year holds a 29 February,
//                           365 otherwise.                                  (1)
//
// Day numbers use the civil-from-days arithmetic of the proleptic Gregorian
// calendar (H. Hinnant, "chrono-compatible low-level date algorithms").

#include "calc/calendar_date.h"

namespace morvanel {

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(const CalendarDate& date)
{
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1
        && date.day <= DaysInMonth(date.year, date.month);
}

std::int64_t DayNumber(const CalendarDate& date)
{
    const std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t monthFromMarch = (date.month + 9) % 12;
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate AddMonths(const CalendarDate& date, int months)
{
    const int monthIndex = date.year * 12 + (date.month - 1) + months;
    CalendarDate moved;
    moved.year = monthIndex / 12;
    moved.month = monthIndex % 12 + 1;
    const int last = DaysInMonth(moved.year, moved.month);
    moved.day = date.day < last ? date.day : last;
    return moved;
}

AnnexInterval AnnexIntervalOf(const CalendarDate& from, const CalendarDate& to)
{
    AnnexInterval interval;
    int months = (to.year - from.year) * 12 + (to.month - from.month);
    while (months > 0 && AddMonths(to, -months) < from)
        --months;
    const CalendarDate daysEnd = AddMonths(to, -months);
    interval.months = months;
    interval.days = static_cast<int>(DayNumber(daysEnd) - DayNumber(from));
    interval.daysInYear = static_cast<int>(DayNumber(daysEnd) - DayNumber(AddMonths(daysEnd, -12)));
    return interval;
}

double AnnexYears(const AnnexInterval& interval)
{
    return interval.months / 12.0 + interval.days / static_cast<double>(interval.daysInYear);
}

} // namespace morvanel
