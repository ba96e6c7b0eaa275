// SPDX-License-Identifier: GPL-3.0-or-later
// The exact rate's search in its steps: the start, one evaluation, the rest,
// the steps that FindRoot (calc/bracketed_root) makes for SolveExactRate, so
// that the searches of a file of loans side by side (calc/exact_rate_lanes)
// find the same rates. The equations and the stopping rule are explained in
// calc/exact_rate.cpp.
#pragma once

#include "calc/annuity.h"
#include "calc/bracketed_root.h"
#include "calc/exact_rate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace morvanel {

// What a search carries from one evaluation to the next.
struct ExactRateSearch {
    double months;
    double target;   // k = C / P
    double noise;    // the rounding error of a(r) − k
    RootTrial trial; // the bracket [low, high) of the root and the next trial rate
};

// Checks the loan, then starts its search: the answer when the loan needs no
// search (a refusal, or the rate 0), else nothing and the search set up.
std::optional<ExactRate> StartExactRate(double capital, double payment, double months, ExactRateSearch& s);

// One evaluation of the annuity equation, given the annuity at the trial
// rate, then FindRoot's step; the answer once the search has settled or made
// all its evaluations.
inline std::optional<ExactRate> ExactRateStep(ExactRateSearch& s, const Annuity& annuity)
{
    RootTrial& t = s.trial;
    if (const std::optional<double> root = RootStep(t, {annuity.value - s.target, annuity.slope}, s.noise))
        return ExactRate{ExactRateStatus::Found, *root, t.evaluations};
    if (t.evaluations == exactRateIterationLimit)
        return ExactRate{ExactRateStatus::IterationLimit, t.x, t.evaluations};
    return {};
}

// The search carried on until it settles: the bracketed Newton iteration.
inline ExactRate FinishExactRate(ExactRateSearch& s)
{
    for (;;) {
        if (const auto found = ExactRateStep(s, AnnuityAt(s.trial.x, s.months)))
            return *found;
    }
}

} // namespace morvanel
