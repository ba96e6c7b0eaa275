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
// u = 700 (X = e^700 − 1). In the bracket each evaluation narrows it; the
// next trial is Newton's step on u when it falls inside, a bisection
// otherwise, so that the search settles
// whatever the shape of V. It stops when |V| is within the rounding error of
// its evaluation, 8 ε Σ |aₖ|, or when the bracket is a few units in the last
// place of u wide. Working on u rather than X keeps every discount a single
// exponential, exact to an ulp at any time.

#include "calc/dated_flows_rate.h"

#include <cmath>
#include <limits>

namespace morvanel {

namespace {

constexpr double epsilon = std::numeric_limits<double>::epsilon();
constexpr double largestLogRate = 700;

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

    const double noise = 8 * epsilon * size;
    int iterations = 0;
    double low = 0;
    double high = 1;
    Value v = ValueAt(flows, high);
    for (++iterations; v.value <= 0; ++iterations) {
        if (high >= largestLogRate || iterations >= datedRateIterationLimit)
            return {DatedRateStatus::NoBracket, 0, iterations};
        low = high;
        high = std::fmin(2 * high, largestLogRate);
        v = ValueAt(flows, high);
    }
    double u = low + (high - low) / 2;
    while (iterations < datedRateIterationLimit) {
        v = ValueAt(flows, u);
        ++iterations;
        if (std::fabs(v.value) <= noise)
            return {DatedRateStatus::Found, std::expm1(u), iterations};
        (v.value < 0 ? low : high) = u;
        const double newton = v.slope != 0 ? u - v.value / v.slope : u;
        const double next = newton > low && newton < high ? newton : low + (high - low) / 2;
        if (high - low <= 4 * epsilon * high || next == u)
            return {DatedRateStatus::Found, std::expm1(next), iterations};
        u = next;
    }
    return {DatedRateStatus::IterationLimit, std::expm1(u), iterations};
}

} // namespace morvanel
