// SPDX-License-Identifier: GPL-3.0-or-later
//
// The rate of a loan repaid by constant monthly payments.
//
// A capital C repaid by n equal monthly payments P at the monthly rate r obeys
//
//     P = C × r / (1 − 1 / (1 + r)^n)
//
// and the effective global rate shown is 1200 × r: twelve months, in percent,
// without compounding over the year. There is no closed form for r, so the
// program searches it with a fixed-point iteration of its own:
//
//   - it starts from r₀ = (n × P − C) / (C × n), the charges spread evenly over
//     the capital and the months; r₀ is never above the rate sought, and equals
//     it for a single month;
//   - each pass computes the payment that the trial rate calls for and raises
//     the rate in proportion to the shortfall: r ← r + r × (P − payment) / P.
//     The trial rates climb toward the rate sought from below, and the shortfall
//     shrinks by a nearly constant factor from pass to pass;
//   - the passes end at the first one whose shortfall is at most 0.0001, in the
//     currency units of the entries, so larger amounts need more passes. The
//     rate update is applied in that last pass too.
//
// The number of passes is shown to the user and is counted in 16 bits: at most
// 32,767 passes are made. Every step is grouped exactly as written below; the
// last digits of the results, and so the pass counts, depend on it.
//
// Example: C = 1,000, P = 1,010, n = 1 gives r₀ = 0.01 and one pass, a rate of 12.

#include "calc/loan_figures.h"

#include "calc/rate_search.h"

#include <cmath>
#include <limits>

namespace morvanel {

namespace {

bool ResultsAreFinite(const LoanFigures& f)
{
    return std::isfinite(f.totalCost) && std::isfinite(f.costPercent) && std::isfinite(f.monthlyRate)
        && std::isfinite(f.checkPayment) && std::isfinite(f.annualRate);
}

// 1 + floor(amount / divisor): the smallest whole number above the quotient.
double WholeAbove(double amount, double divisor)
{
    if (divisor == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return 1.0 + std::floor(amount / divisor);
}

} // namespace

bool PaymentsExceedCapital(LoanFigures& f)
{
    f.costTest = (f.months * f.payment) - f.capital;
    return f.costTest > 0;
}

std::optional<RateStatus> StartRateSearch(LoanFigures& f, RateSearch& search)
{
    f.totalCost = (f.months * f.payment) - f.capital;
    if (f.capital == 0)
        return RateStatus::ZeroCapital;
    f.costPercent = (100.0 * f.totalCost) / f.capital;
    const double capitalMonths = f.capital * f.months;
    if (capitalMonths == 0)
        return RateStatus::ZeroDuration;
    search = {f.capital, f.payment, f.months, f.totalCost / capitalMonths, f.checkPayment, 0};
    return {};
}

RateStatus EndRateSearch(LoanFigures& f, const RateSearch& search, RateStatus ended)
{
    f.monthlyRate = search.monthlyRate;
    f.checkPayment = search.checkPayment;
    f.iterations = search.iterations;
    if (ended != RateStatus::Found)
        return ended;
    f.annualRate = f.monthlyRate * 1200.0;
    return ResultsAreFinite(f) ? RateStatus::Found : RateStatus::NotFinite;
}

RateStatus ComputeRate(LoanFigures& f)
{
    RateSearch search;
    if (const auto failed = StartRateSearch(f, search))
        return *failed;
    std::optional<RateStatus> ended;
    while (!(ended = RatePass(search))) { }
    return EndRateSearch(f, search, *ended);
}

Bounds WarningBounds(const LoanFigures& f)
{
    return {WholeAbove(f.capital, f.months), WholeAbove(f.capital, f.payment)};
}

} // namespace morvanel
