// SPDX-License-Identifier: GPL-3.0-or-later
// The exact rate of many loans at once, for files of loans.
#pragma once

#include "calc/exact_rate.h"

#include <cstddef>
#include <span>

namespace morvanel {

// The terms of one rate search: capital, payment and months as SolveExactRate takes them.
struct RateTerms {
    double capital = 0;
    double payment = 0;
    double months = 0;
};

// Loans searched side by side, and the evaluations each makes beside the
// others before a search that has not settled carries on alone.
inline constexpr std::size_t exactRateLanes = 8;
inline constexpr int exactRateLaneSteps = 4;

// SolveExactRate of each of the loans into rates, the same bit for bit.
// rates has the loans' size.
void SolveExactRates(std::span<const RateTerms> loans, std::span<ExactRate> rates);

} // namespace morvanel
