// SPDX-License-Identifier: GPL-3.0-or-later
// The one search of a rate: Newton's steps on a decreasing function inside a
// bracket of its root, a bisection where a step would leave it. The exact
// rate of equal instalments, the rate of a borrower's monthly flows and the
// rate of dated flows each give it their function and their bracket.
#pragma once

#include <cmath>
#include <limits>

namespace morvanel {

// A function's value and slope at a trial.
struct RootValue {
    double value;
    double slope;
};

// The bracket [low, high] of the root of a decreasing function (above 0 below
// the root, below 0 beyond it), the first trial in it, the rounding error of
// its evaluation and the evaluations allowed.
struct RootSearch {
    double low = 0;
    double high = 0;
    double start = 0;
    double noise = 0;     // |f| at most this counts as 0
    int evaluations = 16; // at most
    // Whether a Newton step within two units in the last place of the trial
    // ends the search: the function's rounding may then exceed the noise.
    bool stopWhenNewtonStalls = false;
};

struct Root {
    bool found = false; // false when every evaluation was made without settling
    double at = 0;
    int evaluations = 0;
};

// The root of f in the bracket. Each evaluation narrows the bracket; the next
// trial is Newton's step when it fits in the bracket, the bisection
// otherwise. On a convex decreasing function, the steps from below the root
// climb to it without passing it. The search stops when f is within the noise
// of 0, or when a trial moves by two units in the last place or less.
template <typename Function> Root FindRoot(const Function& f, const RootSearch& search)
{
    constexpr double epsilon = std::numeric_limits<double>::epsilon();
    double low = search.low;
    double high = search.high;
    double x = search.start;
    for (int evaluation = 1; evaluation <= search.evaluations; ++evaluation) {
        const RootValue v = f(x);
        if (v.value == 0)
            return {true, x, evaluation};
        (v.value > 0 ? low : high) = x;
        // A Newton step longer than the bracket is no use, and a slope that
        // underflowed to 0 gives none.
        const bool fits = std::fabs(v.value) < -v.slope * (high - low);
        const double newton = fits ? x - v.value / v.slope : x;
        const bool inside = fits && newton > low && newton < high;
        if (std::fabs(v.value) <= search.noise)
            return {true, inside ? newton : x, evaluation};
        if (search.stopWhenNewtonStalls && fits && std::fabs(newton - x) <= 2 * epsilon * x)
            return {true, x, evaluation};
        const double next = inside ? newton : low + (high - low) / 2;
        if (std::fabs(next - x) <= 2 * epsilon * next)
            return {true, next, evaluation};
        x = next;
    }
    return {false, x, search.evaluations};
}

} // namespace morvanel
