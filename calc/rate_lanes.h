// SPDX-License-Identifier: GPL-3.0-or-later
// The window's rate search on many loans at once, for files of loans.
#pragma once

#include "calc/loan_figures.h"

#include <cstddef>
#include <span>

namespace morvanel {

// The searches side by side: ComputeRate on each loan, status by status, the
// figures the same bit for bit as one ComputeRate after another.
inline constexpr std::size_t rateLanes = 8;

// Runs ComputeRate on each of the loans, the status of each in statuses. A
// search waits for its pass before; searches of rateLanes loans are
// interleaved, so that the processor overlaps their passes, and a lane whose
// loan is done takes the next one.
void ComputeRates(std::span<LoanFigures* const> loans, std::span<RateStatus> statuses);

} // namespace morvanel
