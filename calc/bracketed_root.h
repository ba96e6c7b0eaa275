// SPDX-License-Identifier: GPL-3.0-or-later
// The one search of a rate: Newton's steps on a decreasing function inside a
// bracket of its root, a bisection where a step would leave it. The exact
// rate of equal instalments, the rate of a borrower's monthly flows and the
// rate of dated flows each give it their function and their bracket.
#pragma once

#include <cmath>
#include <limits>
#include <optional>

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

// A search under way: the bracket [low, high] of the root, the next trial in
// it and the evaluations made.
struct RootTrial {
    double low = 0;
    double high = 0;
    double x = 0;
    int evaluations = 0;
};

// One evaluation v of the function at the trial: the bracket narrowed, then
// the next trial, Newton's step when it fits in the bracket, the bisection
// otherwise; the root once the search stops. On a convex decreasing function,
// the steps from below the root climb to it without passing it. The search
// stops when the value is within the noise of 0, or when a trial moves by two
// units in the last place or less.
inline std::optional<double> RootStep(
    RootTrial& t, const RootValue& v, double noise, bool stopWhenNewtonStalls = false)
{
    constexpr double epsilon = std::numeric_limits<double>::epsilon();
    ++t.evaluations;
    if (v.value == 0)
        return t.x;
    (v.value > 0 ? t.low : t.high) = t.x;
    // A Newton step longer than the bracket is no use, and a slope that
    // underflowed to 0 gives none.
    const bool fits = std::fabs(v.value) < -v.slope * (t.high - t.low);
    const double newton = fits ? t.x - v.value / v.slope : t.x;
    const bool inside = fits && newton > t.low && newton < t.high;
    if (std::fabs(v.value) <= noise)
        return inside ? newton : t.x;
    if (stopWhenNewtonStalls && fits && std::fabs(newton - t.x) <= 2 * epsilon * t.x)
        return t.x;
    const double next = inside ? newton : t.low + (t.high - t.low) / 2;
    if (std::fabs(next - t.x) <= 2 * epsilon * next)
        return next;
    t.x = next;
    return {};
}

// The root of f in the bracket, by RootStep from the search's first trial.
template <typename Function> Root FindRoot(const Function& f, const RootSearch& search)
{
    RootTrial t{search.low, search.high, search.start};
    while (t.evaluations < search.evaluations) {
        if (const std::optional<double> root = RootStep(t, f(t.x), search.noise, search.stopWhenNewtonStalls))
            return {true, *root, t.evaluations};
    }
    return {false, t.x, search.evaluations};
}

} // namespace morvanel
