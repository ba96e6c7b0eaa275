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

#include <cmath>
#include <limits>

namespace morvanel {

namespace {

constexpr double stopThreshold = 0.0001;
constexpr std::int16_t passLimit = std::numeric_limits<std::int16_t>::max();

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

RateStatus ComputeRate(LoanFigures& f)
{
    f.totalCost = (f.months * f.payment) - f.capital;
    if (f.capital == 0)
        return RateStatus::ZeroCapital;
    f.costPercent = (100.0 * f.totalCost) / f.capital;
    const double capitalMonths = f.capital * f.months;
    if (capitalMonths == 0)
        return RateStatus::ZeroDuration;

    // The passes work on local copies, which stay in registers across the
    // calls of pow; the figures take them once, when the passes stop.
    const double capital = f.capital;
    const double payment = f.payment;
    const double months = f.months;
    double monthlyRate = f.totalCost / capitalMonths;
    double checkPayment = f.checkPayment;
    std::int16_t iterations = 0;
    const auto stop = [&](RateStatus status) {
        f.monthlyRate = monthlyRate;
        f.checkPayment = checkPayment;
        f.iterations = iterations;
        return status;
    };

    double shortfall = 0;
    do {
        if (iterations == passLimit)
            return stop(RateStatus::PassLimit);
        ++iterations;
        // An infinite power is no error: 1 divided by it is 0, its exact limit.
        const double power = std::pow(1.0 + monthlyRate, months);
        if (power == 0)
            return stop(RateStatus::PowerVanishes);
        const double annuity = 1.0 - 1.0 / power;
        if (annuity == 0)
            return stop(RateStatus::ChargesTooSmall);
        checkPayment = (capital * monthlyRate) / annuity;
        shortfall = payment - checkPayment;
        if (payment == 0)
            return stop(RateStatus::ZeroPayment);
        const double step = (monthlyRate * shortfall) / payment;
        monthlyRate = monthlyRate + step;
    } while (shortfall > stopThreshold);

    stop(RateStatus::Found);
    f.annualRate = f.monthlyRate * 1200.0;
    return ResultsAreFinite(f) ? RateStatus::Found : RateStatus::NotFinite;
}

Bounds WarningBounds(const LoanFigures& f)
{
    return {WholeAbove(f.capital, f.months), WholeAbove(f.capital, f.payment)};
}

} // namespace morvanel
