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
// The search (calc/bracketed_root) starts from an estimate of the root, the
// root of the Padé approximant of order [2/2] of a(r) / n at r = 0,
//
//     a(r) / n ≈ (1 + (7 − n) r / 10 + (n − 1)(n − 2) r² / 60)
//              / (1 + 2 (n + 3) r / 5 + (n + 2)(n + 3) r² / 20),           (1)
//
// which matches a's series to r⁴ and is a(r) itself when n is 1. Set equal
// to k / n = C / (n P) and multiplied by 60 n P, (1) is the quadratic
//
//     (3 C (n + 2)(n + 3) − n P (n − 1)(n − 2)) r²
//         + (24 C (n + 3) + 6 n P (n − 7)) r − 60 (n P − C) = 0,          (2)
//
// whose smallest positive root is the rate to within 10^-4 relative on
// three in five of the benchmarks' loans (1 to 25 years, 0.5 to 12 % a year),
// and to within a few percent up to n r = 3: 3.1 evaluations on average
// where r_lo takes 5.3. Where it falls outside the bracket, the search starts
// at r_lo. It then makes Newton steps on f inside the bracket, which it
// narrows at every evaluation. Since f is convex and decreasing, a Newton
// step from below the root never passes it, and one from above lands below
// it: the trial rates climb to the root from below, as the window's do, but
// quadratically. A step that rounding would take out of the bracket is
// replaced by a bisection. The searches of many loans side by side
// (calc/exact_rate_lanes) make the same steps (calc/exact_rate_search.h).
//
// It stops when f is within its own rounding error of 0 (a, computed through
// log1p and expm1 in calc/annuity, and k are each correct to a few units in
// the last place), or when a step no longer changes the rate by more than two
// units in the last place. The rate found is the exact rate of a loan whose
// capital differs from the one given by a few units in the last place: when
// the charges are small, n r well below 1, that leaves a relative uncertainty
// of about eps / (n r), the rate's own sensitivity to the capital's last digit.
//
// It takes at most 6 evaluations on loans of 1 to 100,000 months,
// capitals of 1 to 10^9 and annual rates of 10^-6 % to 10^6 %. The limit of 16
// leaves room for bisections that rounding may call for; a loan that has a
// rate does not reach it.

#include "calc/exact_rate.h"

#include "calc/annuity.h"
#include "calc/bracketed_root.h"
#include "calc/exact_rate_search.h"

#include <cmath>
#include <limits>

namespace morvanel {

namespace {

constexpr double epsilon = std::numeric_limits<double>::epsilon();

// Up to 2^53 months, n² and n³ r stay far within the range of a double, and
// the bracket's lower bound stays above 0.
constexpr double largestMonths = 9'007'199'254'740'992.0;

struct Amounts {
    double capital;
    double payment;
};

// The rate depends on the capital and the payment through their ratio only.
// Both are scaled by the power of two that brings the capital between 1/2 and
// 1: no product or quotient rounds otherwise, but the charges n P − C and the
// terms of (2) no longer underflow or overflow when the amounts are extreme.
Amounts Scaled(double capital, double payment)
{
    int exponent = 0;
    std::frexp(capital, &exponent);
    return {std::ldexp(capital, -exponent), std::ldexp(payment, -exponent)};
}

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
    // the range of a double; C and C / P at a double's full precision, not
    // among the subnormal numbers below it.
    constexpr double smallest = std::numeric_limits<double>::min();
    if (!std::isfinite(months * payment) || !std::isfinite(payment / capital) || !(capital >= smallest)
        || !(capital / payment >= smallest) || !std::isfinite(months * Scaled(capital, payment).payment))
        return ExactRateStatus::NotFinite;
    return ExactRateStatus::Found;
}

// The bracket of the root, its noise and the first trial: the root of the
// Padé form (2), where it is inside the bracket and above its lower bound; a
// root lost to rounding, or none, leaves the bound.
ExactRateSearch SearchOf(Amounts amounts, double months)
{
    const auto [capital, payment] = amounts;
    ExactRateSearch s;
    const double paid = months * payment;
    s.months = months;
    s.target = capital / payment;
    s.noise = 8 * epsilon * s.target;
    const double charges = paid - capital;
    s.trial.low = charges / (months * capital);
    // The bound is exact, but the root of f as evaluated may lie a few units in
    // the last place beyond it when (1 + r)^−n is negligible and a(r) is 1 / r.
    s.trial.high = (payment / capital) * (1 + 4 * epsilon);
    const double squared = 3 * capital * (months + 2) * (months + 3) - paid * (months - 1) * (months - 2);
    const double linear = 24 * capital * (months + 3) + 6 * paid * (months - 7);
    const double constant = 60 * charges;
    const double denominator = linear + std::sqrt(linear * linear + 4 * squared * constant);
    const double estimate = denominator > 0 ? 2 * constant / denominator : 0;
    s.trial.x = estimate > s.trial.low && estimate < s.trial.high ? estimate : s.trial.low;
    return s;
}

} // namespace

std::optional<ExactRate> StartExactRate(double capital, double payment, double months, ExactRateSearch& s)
{
    if (const ExactRateStatus status = CheckLoan(capital, payment, months); status != ExactRateStatus::Found)
        return ExactRate{status, 0, 0};
    // Payments that add up to the capital to the last digit: no interest.
    if (months * payment == capital)
        return ExactRate{ExactRateStatus::Found, 0, 0};
    s = SearchOf(Scaled(capital, payment), months);
    return {};
}

ExactRate SolveExactRate(double capital, double payment, double months)
{
    ExactRateSearch search;
    if (const std::optional<ExactRate> answer = StartExactRate(capital, payment, months, search))
        return *answer;
    return FinishExactRate(search);
}

double EquivalentAnnualRate(double monthlyRate)
{
    return std::expm1(12 * std::log1p(monthlyRate));
}

} // namespace morvanel
