// SPDX-License-Identifier: GPL-3.0-or-later
//
// The exact monthly rate of a loan repaid by constant monthly payments.
//
// A capital C repaid by n payments P at the monthly rate r obeys C = P × a(r),
// with the annuity factor
//
//     a(r) = (1 − (1 + r)^−n) / r,    a(0) = n,
//
// the present value of n payments of 1. So the rate sought is the root of
// f(r) = a(r) − k, with k = C / P. For n ≥ 1 (n may be fractional):
//
//   - a is positive, strictly decreasing and convex on r > 0: it is the
//     product of ln(1 + r) / r and the integral of (1 + r)^−t for t from 0 to
//     n, two positive, decreasing, convex functions of r. It falls from n
//     towards 0, so a root exists and is unique exactly when 0 < k < n, that
//     is when the payments add up to more than the capital. When they add up
//     to it exactly, k = n, the rate is 0: no search is made. When they add
//     up to less, the rate would be negative, and none is given.
//   - Lower bound: Bernoulli's inequality (1 + r)^n ≥ 1 + n r, true for n ≥ 1,
//     gives a(r) ≥ n / (1 + n r). At r_lo = (n P − C) / (n C) = 1/k − 1/n,
//     1 + n r_lo = n / k, so a(r_lo) ≥ k: the root is at least r_lo. This is
//     the first trial rate of the window's own rate search, and it is the
//     root itself when n is 1.
//   - Upper bound: a(r) < 1 / r for every r > 0, so a(1/k) < k: the root lies
//     below r_hi = P / C. The bracket is [r_lo, r_hi), of width exactly 1 / n.
//
// The search (calc/bracketed_root) starts at r_lo and makes Newton steps on f
// inside the bracket, which it narrows at every evaluation. Since f is convex and decreasing, a
// Newton step from below the root never passes it: the trial rates climb to
// the root from below, as the window's do, but quadratically. A step that
// rounding would take out of the bracket is replaced by a bisection.
//
// It stops when f is within its own rounding error of 0 (a, computed through
// log1p and expm1 in calc/annuity, and k are each correct to a few units in
// the last place), or when a step no longer changes the rate by more than two
// units in the last place. The rate found is the exact rate of a loan whose
// capital differs from the one given by a few units in the last place: when
// the charges are small, n r well below 1, that leaves a relative uncertainty
// of about eps / (n r), the rate's own sensitivity to the capital's last digit.
//
// From r_lo it takes at most 6 evaluations on loans of 1 to 100,000 months,
// capitals of 1 to 10^9 and annual rates of 10^-6 % to 10^6 %. The limit of 16
// leaves room for bisections that rounding may call for; a loan that has a
// rate does not reach it.

#include "calc/exact_rate.h"

#include "calc/annuity.h"
#include "calc/bracketed_root.h"

#include <cmath>
#include <limits>

namespace morvanel {

namespace {

constexpr double epsilon = std::numeric_limits<double>::epsilon();

// Up to 2^53 months, n² and n³ r stay far within the range of a double, and
// the bracket's lower bound stays above 0.
constexpr double largestMonths = 9'007'199'254'740'992.0;

ExactRateStatus CheckLoan(double capital, double payment, double months)
{
    if (!std::isfinite(capital) || !std::isfinite(payment) || !std::isfinite(months))
        return ExactRateStatus::NotFinite;
    if (!(capital > 0))
        return ExactRateStatus::CapitalNotPositive;
    if (!(payment > 0))
        return ExactRateStatus::PaymentNotPositive;
    if (!(months >= 1))
        return ExactRateStatus::DurationBelowOneMonth;
    if (!(months <= largestMonths))
        return ExactRateStatus::DurationTooLong;
    if (!(months * payment >= capital))
        return ExactRateStatus::PaymentsBelowCapital;
    // The bracket's bounds, and the terms of the equation inside it, within
    // the range of a double; C, n C and C / P at a double's full precision,
    // not among the subnormal numbers below it.
    constexpr double smallest = std::numeric_limits<double>::min();
    if (!std::isfinite(months * payment) || !std::isfinite(months * capital)
        || !std::isfinite(payment / capital) || !(capital >= smallest) || !(capital / payment >= smallest))
        return ExactRateStatus::NotFinite;
    return ExactRateStatus::Found;
}

} // namespace

ExactRate SolveExactRate(double capital, double payment, double months)
{
    if (const ExactRateStatus status = CheckLoan(capital, payment, months); status != ExactRateStatus::Found)
        return {status, 0, 0};

    // Payments that add up to the capital to the last digit: no interest.
    if (months * payment == capital)
        return {ExactRateStatus::Found, 0, 0};

    const double target = capital / payment;
    RootSearch search;
    search.low = (months * payment - capital) / (months * capital);
    // The bound is exact, but the root of f as evaluated may lie a few units in
    // the last place beyond it when (1 + r)^−n is negligible and a(r) is 1 / r.
    search.high = (payment / capital) * (1 + 4 * epsilon);
    search.start = search.low;
    search.noise = 8 * epsilon * target;
    search.evaluations = exactRateIterationLimit;
    const Root root = FindRoot(
        [&](double rate) {
            const Annuity annuity = AnnuityAt(rate, months);
            return RootValue{annuity.value - target, annuity.slope};
        },
        search);
    return {root.found ? ExactRateStatus::Found : ExactRateStatus::IterationLimit, root.at, root.evaluations};
}

double EquivalentAnnualRate(double monthlyRate)
{
    return std::expm1(12 * std::log1p(monthlyRate));
}

} // namespace morvanel
