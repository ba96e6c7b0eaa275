// SPDX-License-Identifier: GPL-3.0-or-later
// The totals of many bank schedules at once, for files of loans.
#pragma once

#include "calc/amortisation.h"

#include <cstddef>
#include <span>

namespace morvanel {

// Schedules drawn side by side.
inline constexpr std::size_t scheduleLanes = 8;

// AmortiseTotals of each of the terms into totals, the same cents; the bank's
// schedules side by side, those of instalments paid as given one by one.
// totals has the terms' size.
void AmortiseTotalsInLanes(std::span<const ScheduleTerms> terms, std::span<AmortisationTotals> totals);

} // namespace morvanel
