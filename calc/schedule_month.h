// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of a bank's schedule shared by Amortise and its lanes
// (calc/amortisation_lanes): the check of the terms, the rounding of a
// month's interest and the costs added to the sums of the rows. The
// equations are explained in calc/amortisation.cpp.
#pragma once

#include "calc/amortisation.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace morvanel {

// A few units in the last place above 1: the rounding of a decimal rate or
// amount to binary, and of the product, is below 2 of them.
inline constexpr double halfCentAllowance = 1 + 4 * std::numeric_limits<double>::epsilon();

// Below 2^46, x × halfCentAllowance is less than 1/16 above x, so that a
// whole number stays whole; beyond, a double holds x to 1/64 or coarser, and x
// is rounded as it is.
inline constexpr double allowanceLimit = 0x1p46;

// [x] of the schedule's interest for x from 0 to maxCents, given x and
// x × halfCentAllowance: the nearest whole number, half up, the fractions
// within a few units in the last place below a half counting as the half.
// The interest of every month is on the critical path of the schedule: an
// addition and a truncation.
inline std::int64_t NearestCents(double cents, double allowed)
{
    if (allowed < allowanceLimit)
        return static_cast<std::int64_t>(allowed + 0.5);
    return static_cast<std::int64_t>(std::round(cents));
}

// Why the terms have no schedule, or Drawn; the first interest when they have one.
ScheduleStatus CheckTerms(const ScheduleTerms& t, std::int64_t& firstInterest);

// The insurance of the rows, the fees, the cost of the credit and the total
// owed, once the rows are summed.
inline void AddCosts(const ScheduleTerms& t, AmortisationTotals& totals)
{
    totals.insurance = totals.months * t.insurance;
    totals.fees = t.fees;
    totals.costOfCredit = totals.interest + totals.insurance + totals.fees;
    totals.owed = totals.paid + totals.insurance + totals.fees;
}

} // namespace morvanel
