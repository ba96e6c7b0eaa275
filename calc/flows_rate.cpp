// SPDX-License-Identifier: GPL-3.0-or-later
//
// The rate of a borrower's monthly flows.
//
// The borrower receives R = C − F at signing (the capital less the fees),
// then pays p = P + A at the end of months 1 to n − 1 (the instalment and the
// insurance) and q = L + A at the end of month n (the last instalment, which
// differs from the others by the rounding residue). The TAEG is the annual
// rate equivalent to the monthly rate r at which those payments, discounted,
// repay R:
//
//     V(r) = p a_(n−1)(r) + q (1 + r)^−n = R,                              (1)
//     TAEG = (1 + r)^12 − 1,                                               (2)
//
// with a_m(r) = (1 − (1 + r)^−m) / r the annuity factor of calc/annuity. Its
// slope is
//
//     V'(r) = p a'_(n−1)(r) − n q (1 + r)^−(n+1).                          (3)
//
// Every payment is above 0, so V is positive, strictly decreasing and convex
// on r > −1, a sum of such functions, and falls from V(0) = T = (n − 1) p + q,
// the payments added up, towards 0. So (1) has a root above 0 exactly when
// T > R, the root 0 when T = R (a loan at 0 % without fees or insurance:
// taken as such, in whole cents, without a search), and a root below 0 when
// T < R, which is refused: an offer never shows a TAEG below 0.
//
// The root lies above each of these lower bounds, the largest of which starts
// the search:
//
//   - by Jensen's inequality, (1 + r)^−k being convex in k, V(r) is at least
//     T (1 + r)^−D, with D the mean date of the payments weighted by their
//     amounts; so r ≥ (T / R)^(1/D) − 1, sharp when one payment dominates;
//   - a_m(r) ≥ m / (1 + m r) (Bernoulli's inequality, as in calc/exact_rate),
//     so V(r) ≥ p a_(n−1)(r) gives r ≥ ((n − 1) p − R) / ((n − 1) R), and
//     V(r) ≥ min(p, q) a_n(r) gives r ≥ (n min(p, q) − R) / (n R), sharp when
//     the payments are nearly equal, at any rate.
//
// It lies below max(p, q) / R, since V(r) < max(p, q) / r. The bracket starts
// as [0, max(p, q) / R], since a bound computed may land a hair beyond the
// root. From below the root, Newton steps on the convex, decreasing V never pass it, so the trial rates
// climb to it, quadratically once near; the bracket narrows at every
// evaluation, and a step that rounding would take out of it is replaced by a
// bisection (calc/bracketed_root, the search calc/exact_rate makes too). It
// stops when V − R is within
// the rounding error of its evaluation (a few units in the last place of R,
// far below the relative 10^-12 promised), or when a step, Newton's or the
// one taken, no longer moves the rate by more than two units in the last
// place. On two million loans of 1 to 12,000 months, capitals of 1 to 10^12
// cents, fees up to the capital, payments and last payments of 1 to 10^15
// cents and annual rates of 10^-7 % to 10^5 %, it takes at most 8 evaluations,
// and V − R, computed again in long double, is within 2 × 10^-14 of R.
//
// With n equal payments and no costs, (1) is the equation of calc/exact_rate,
// and both give the same rate to a few units in the last place, relative to
// the rate's sensitivity eps / (n r).

#include "calc/flows_rate.h"

#include "calc/annuity.h"
#include "calc/bracketed_root.h"
#include "calc/exact_rate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvanel {

namespace {

constexpr double epsilon = std::numeric_limits<double>::epsilon();

struct Flows {
    double received;    // R
    double payment;     // p
    double lastPayment; // q
    double months;      // n
    double total;       // T
};

struct Value {
    double value; // V(r)
    double slope; // V'(r)
};

// (1) and (3), at r above 0.
Value ValueAt(const Flows& f, double rate)
{
    const Annuity annuity = AnnuityAt(rate, f.months - 1);
    const double logGrowth = std::log1p(rate);
    const double discount = std::exp(-f.months * logGrowth);
    return {f.payment * annuity.value + f.lastPayment * discount,
        f.payment * annuity.slope - f.months * f.lastPayment * std::exp(-(f.months + 1) * logGrowth)};
}

// The largest of the lower bounds of the root, above 0.
double LowerBound(const Flows& f)
{
    const double n = f.months;
    const double meanDate = (f.payment * (n - 1) * n / 2 + f.lastPayment * n) / f.total;
    double bound = std::expm1(std::log(f.total / f.received) / meanDate);
    if (n > 1)
        bound = std::max(bound, ((n - 1) * f.payment - f.received) / ((n - 1) * f.received));
    const double least = n > 1 ? std::min(f.payment, f.lastPayment) : f.lastPayment;
    return std::max(bound, (n * least - f.received) / (n * f.received));
}

FlowsRate Search(const Flows& f)
{
    RootSearch search;
    search.low = 0;
    // The bound is exact, but the root of V as evaluated may lie a few units
    // in the last place beyond it.
    search.high = std::max(f.payment, f.lastPayment) / f.received * (1 + 4 * epsilon);
    search.start = LowerBound(f);
    search.noise = 8 * epsilon * f.received;
    search.evaluations = flowsRateIterationLimit;
    // A Newton step within the rate's last places: V − R is the rounding of
    // V, which the noise underestimates when a large last payment is
    // discounted over many months.
    search.stopWhenNewtonStalls = true;
    const Root root = FindRoot(
        [&](double rate) {
            const Value v = ValueAt(f, rate);
            return RootValue{v.value - f.received, v.slope};
        },
        search);
    return {
        root.found ? FlowsRateStatus::Found : FlowsRateStatus::IterationLimit, root.at, 0, root.evaluations};
}

FlowsRateStatus CheckFlows(const BorrowerFlows& f)
{
    if (f.capital < 1)
        return FlowsRateStatus::CapitalNotPositive;
    if (f.fees < 0 || f.insurance < 0)
        return FlowsRateStatus::CostsNegative;
    if (f.months < 1 || f.months > maxLoanMonths)
        return FlowsRateStatus::MonthsOutOfRange;
    const auto inRange = [](std::int64_t amount) { return amount <= maxCents; };
    if (!inRange(f.capital) || !inRange(f.insurance) || !inRange(f.payment) || !inRange(f.lastPayment))
        return FlowsRateStatus::AmountTooLarge;
    if (f.fees >= f.capital)
        return FlowsRateStatus::FeesNotBelowCapital;
    if (f.payment < 0 || f.lastPayment < 0 || (f.months > 1 && f.payment + f.insurance == 0)
        || f.lastPayment + f.insurance == 0)
        return FlowsRateStatus::PaymentNotPositive;
    return FlowsRateStatus::Found;
}

} // namespace

BorrowerFlows FlowsOf(const ScheduleTerms& terms, const AmortisationTotals& totals)
{
    BorrowerFlows flows;
    flows.capital = terms.capital;
    flows.fees = terms.fees;
    flows.payment = terms.payment;
    flows.lastPayment = totals.lastPayment;
    flows.insurance = terms.insurance;
    flows.months = totals.months;
    return flows;
}

FlowsRate SolveFlowsRate(const BorrowerFlows& flows)
{
    if (const FlowsRateStatus status = CheckFlows(flows); status != FlowsRateStatus::Found)
        return {status, 0, 0, 0};
    // T in whole cents, each term checked before it is added.
    const std::int64_t payment = flows.months > 1 ? flows.payment + flows.insurance : 0;
    const std::int64_t lastPayment = flows.lastPayment + flows.insurance;
    const std::int64_t others = flows.months - 1;
    if (lastPayment > maxCents || (others > 0 && payment > (maxCents - lastPayment) / others))
        return {FlowsRateStatus::AmountTooLarge, 0, 0, 0};
    const std::int64_t total = others * payment + lastPayment;
    const std::int64_t received = flows.capital - flows.fees;
    if (total == received)
        return {FlowsRateStatus::Found, 0, 0, 0};
    if (total < received)
        return {FlowsRateStatus::FlowsBelowReceived, 0, 0, 0};

    const Flows f{static_cast<double>(received), static_cast<double>(payment),
        static_cast<double>(lastPayment), static_cast<double>(flows.months), static_cast<double>(total)};
    FlowsRate found = Search(f);
    if (found.status != FlowsRateStatus::Found)
        return found;
    // (2): the rate is below max(p, q) / R ≤ 2^54, so the TAEG below 10^198 %.
    found.taegPercent = 100 * EquivalentAnnualRate(found.monthlyRate);
    return found;
}

} // namespace morvanel
