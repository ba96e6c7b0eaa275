// SPDX-License-Identifier: GPL-3.0-or-later
// The exact rate's search in its steps: the start, one evaluation, the rest,
// the steps that FindRoot (calc/bracketed_root) makes for SolveExactRate, so
// that the searches of a file of loans side by side (calc/exact_rate_lanes)
// find the same rates. The equations and the stopping rule are explained in
// calc/exact_rate.cpp.
#pragma once

#include "calc/annuity.h"
#include "calc/exact_rate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace morvanel {

// What a search carries from one evaluation to the next.
struct ExactRateSearch {
    double months;
    double target; // k = C / P
    double noise;  // the rounding error of a(r) − k
    double low;    // the bracket [low, high) of the root
    double high;
    double rate; // the trial rate of the next evaluation
    int iterations;
};

// Checks the loan, then starts its search: the answer when the loan needs no
// search (a refusal, or the rate 0), else nothing and the search set up.
std::optional<ExactRate> StartExactRate(double capital, double payment, double months, ExactRateSearch& s);

// One evaluation of the annuity equation, given the annuity at the trial
// rate, then the Newton step; the answer once the search has settled or made
// all its evaluations.
inline std::optional<ExactRate> ExactRateStep(ExactRateSearch& s, const Annuity& annuity)
{
    constexpr double epsilon = std::numeric_limits<double>::epsilon();
    ++s.iterations;
    const double excess = annuity.value - s.target;
    if (excess == 0)
        return ExactRate{ExactRateStatus::Found, s.rate, s.iterations};
    (excess > 0 ? s.low : s.high) = s.rate;
    // A Newton step longer than the bracket is no use, and a slope that
    // underflowed to 0, at rates so high that a(r) is 1 / r, gives none.
    const bool fits = std::fabs(excess) < -annuity.slope * (s.high - s.low);
    const double newton = fits ? s.rate - excess / annuity.slope : s.rate;
    const bool inside = fits && newton > s.low && newton < s.high;
    if (std::fabs(excess) <= s.noise)
        return ExactRate{ExactRateStatus::Found, inside ? newton : s.rate, s.iterations};
    const double next = inside ? newton : s.low + (s.high - s.low) / 2;
    if (std::fabs(next - s.rate) <= 2 * epsilon * next)
        return ExactRate{ExactRateStatus::Found, next, s.iterations};
    s.rate = next;
    if (s.iterations == exactRateIterationLimit)
        return ExactRate{ExactRateStatus::IterationLimit, s.rate, s.iterations};
    return {};
}

// The search carried on until it settles: the bracketed Newton iteration.
inline ExactRate FinishExactRate(ExactRateSearch& s)
{
    for (;;) {
        if (const auto found = ExactRateStep(s, AnnuityAt(s.rate, s.months)))
            return *found;
    }
}

} // namespace morvanel
