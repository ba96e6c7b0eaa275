// SPDX-License-Identifier: GPL-3.0-or-later
// The Calculer button's path, shared by the window and the command line.
#pragma once

#include "calc/loan_figures.h"

#include <optional>
#include <span>
#include <string_view>

namespace morvanel {

// What the Calculer button's path comes to for the three inputs of a
// LoanFigures: a rate, a message saying why none could be computed, or the
// warning bounds when the payments do not exceed the capital.
struct RateOutcome {
    std::string_view failure;     // why no rate was computed; empty otherwise
    std::optional<Bounds> bounds; // set when the payments do not exceed the capital
    bool Found() const { return failure.empty() && !bounds; }
};

// Checks that the inputs are finite, makes the feasibility test, then runs
// ComputeRate or computes the warning bounds. When a rate is found, the
// results of the LoanFigures are those of ComputeRate.
RateOutcome CalculateRate(LoanFigures& figures);

// CalculateRate on each of the figures, the rate searches run side by side:
// the same outcomes and figures, bit for bit.
void CalculateRates(std::span<LoanFigures> figures, std::span<RateOutcome> outcomes);

} // namespace morvanel
