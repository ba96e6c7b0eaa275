// SPDX-License-Identifier: GPL-3.0-or-later
//
// The rate of dated flows.
//
// Amounts aₖ at times tₖ ≥ 0 (received positive, paid negative) are worth
//
//     V(u) = Σ aₖ e^(−u tₖ),   u = ln(1 + X),                              (1)
//
// at the rate X of the unit of time; the rate sought is the root of V. The
// annex's TAEG is (1) with times in years; a period rate is (1) with times in
// periods. Its slope is
//
//     V'(u) = −Σ tₖ aₖ e^(−u tₖ).                                           (2)
//
// V(0) = received − paid is below 0 for a borrower who pays more than they
// receive and, when all that is received comes no later than the first
// payment, V(u) > 0 for u large enough, the payments discounted away. The
// bracket [0, h] starts with h = 1 and doubles h until V(h) > 0, up to
// u = 700 (X = e^700 − 1); its low end rises to ln(P / R) / s̄, a lower bound
// of the root when all is received at 0 (P paid at the mean time s̄). In the bracket, the search of
// calc/bracketed_root on −V narrows it at each evaluation; the next trial is Newton's step on u when it falls
// inside, a bisection otherwise, so that the search settles whatever the shape of V. It stops when |V| is
// within the rounding error of its evaluation, 8 ε Σ |aₖ|, or when a trial moves u by two units in the last
// place or less. Working on u rather than X keeps every discount a single exponential, exact to an ulp at any
// time.

#include "calc/dated_flows_rate.h"

#include "calc/bracketed_root.h"

#include <cmath>
#include <limits>

namespace morvanel {

namespace {

constexpr double epsilon = std::numeric_limits<double>::epsilon();
constexpr double largestLogRate = 700;
// The doublings of the bracket: 1 to 700 takes 10.
constexpr int bracketLimit = 16;

struct Value {
    double value; // V(u)
    double slope; // V'(u)
};

Value ValueAt(std::span<const DatedFlow> flows, double u)
{
    Value v{0, 0};
    for (const DatedFlow& flow : flows) {
        const double discounted = flow.amount * std::exp(-u * flow.time);
        v.value += discounted;
        v.slope -= flow.time * discounted;
    }
    return v;
}

// A lower bound of the root when everything is received at 0: the payments
// P_l at s_l are worth at least P e^(−u s̄) (Jensen, e^(−u s) being convex in
// s), s̄ = Σ s_l P_l / P their mean time, so V(u) ≤ R − P e^(−u s̄), which is 0
// at ln(P / R) / s̄. 0 when something is received later.
double MeanTimeBound(std::span<const DatedFlow> flows)
{
    double received = 0;
    double paid = 0;
    double timed = 0;
    for (const DatedFlow& flow : flows) {
        if (flow.time == 0) {
            received += flow.amount;
        } else if (flow.amount > 0) {
            return 0;
        } else {
            paid -= flow.amount;
            timed -= flow.time * flow.amount;
        }
    }
    if (!(received > 0 && paid > received && timed > 0))
        return 0;
    return std::log(paid / received) / (timed / paid);
}

DatedRateStatus CheckFlows(std::span<const DatedFlow> flows, double& received, double& paid, double& size)
{
    double firstPayment = std::numeric_limits<double>::infinity();
    double firstReceipt = std::numeric_limits<double>::infinity();
    for (const DatedFlow& flow : flows) {
        if (!std::isfinite(flow.time) || !std::isfinite(flow.amount) || flow.time < 0)
            return DatedRateStatus::NotFinite;
        if (flow.amount > 0) {
            received += flow.amount;
            firstReceipt = std::fmin(firstReceipt, flow.time);
        } else if (flow.amount < 0) {
            paid -= flow.amount;
            firstPayment = std::fmin(firstPayment, flow.time);
        }
    }
    size = received + paid;
    if (!std::isfinite(size))
        return DatedRateStatus::NotFinite;
    // Payments at the time of the first receipt are not discounted: the
    // receipts then must be more than them.
    if (!(firstReceipt <= firstPayment))
        return DatedRateStatus::NothingReceived;
    return DatedRateStatus::Found;
}

} // namespace

DatedRate SolveDatedRate(std::span<const DatedFlow> flows)
{
    double received = 0;
    double paid = 0;
    double size = 0;
    if (const DatedRateStatus status = CheckFlows(flows, received, paid, size);
        status != DatedRateStatus::Found)
        return {status, 0, 0};
    if (paid == received)
        return {DatedRateStatus::Found, 0, 0};
    if (paid < received)
        return {DatedRateStatus::PaidBelowReceived, 0, 0};

    // The bracket of u: V(0) < 0, and h doubled until V(h) > 0.
    RootSearch search;
    int evaluations = 0;
    search.high = 1;
    while (ValueAt(flows, search.high).value <= 0) {
        if (search.high >= largestLogRate || ++evaluations >= bracketLimit)
            return {DatedRateStatus::NoBracket, 0, evaluations};
        search.low = search.high;
        search.high = std::fmin(2 * search.high, largestLogRate);
    }
    search.low = std::fmax(search.low, MeanTimeBound(flows));
    search.start = search.low;
    search.noise = 8 * epsilon * size;
    search.evaluations = datedRateIterationLimit;
    // −V: decreasing, and convex when everything is received at 0.
    const Root root = FindRoot(
        [&](double u) {
            const Value v = ValueAt(flows, u);
            return RootValue{-v.value, -v.slope};
        },
        search);
    return {root.found ? DatedRateStatus::Found : DatedRateStatus::IterationLimit, std::expm1(root.at),
        evaluations + 1 + root.evaluations};
}

} // namespace morvanel
