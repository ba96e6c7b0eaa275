// SPDX-License-Identifier: GPL-3.0-or-later
//
// The annuity factor of n monthly payments at the monthly rate r > 0,
//
//     a(r) = (1 − (1 + r)^−n) / r,
//
// the present value of n payments of 1, and its derivative
//
//     a'(r) = (n (1 + r)^−(n+1) − a(r)) / r.
//
// (1 + r)^−n is taken as exp(−n log1p(r)), and 1 − (1 + r)^−n as
// −expm1(−n log1p(r)), so a(r) keeps a double's precision at the smallest
// rates. The derivative's closed form subtracts two nearly equal terms when
// n r is small, losing about eps / (n r) of relative precision; below
// n r = 10^-4 it comes from its series instead,
//
//     a'(r) = n (n + 1) ((n + 2) r / 3 − 1/2) + O(n⁴ r²),
//
// whose first omitted term is below (n r)² / 4 relative.

#include "calc/annuity.h"

#include <cassert>
#include <cmath>

namespace morvanel {

namespace {

constexpr double seriesLimit = 1e-4;

// a(r), given log1p(r).
double Value(double rate, double months, double logGrowth)
{
    return -std::expm1(-months * logGrowth) / rate;
}

// a'(r), given log1p(r) and a(r).
double Slope(double rate, double months, double logGrowth, double value)
{
    if (months * rate < seriesLimit)
        return months * (months + 1) * ((months + 2) * rate / 3 - 0.5);
    return (months * std::exp(-(months + 1) * logGrowth) - value) / rate;
}

} // namespace

Annuity AnnuityAt(double rate, double months)
{
    const double logGrowth = std::log1p(rate);
    const double value = Value(rate, months, logGrowth);
    return {value, Slope(rate, months, logGrowth, value)};
}

void AnnuitiesAt(std::span<const double> rates, std::span<const double> months, std::span<Annuity> annuities)
{
    assert(months.size() == rates.size() && annuities.size() == rates.size());
    // Each pass calls one function of the library on every rate: the calls do
    // not wait for one another.
    for (std::size_t i = 0; i < rates.size(); ++i)
        annuities[i].slope = std::log1p(rates[i]);
    for (std::size_t i = 0; i < rates.size(); ++i)
        annuities[i].value = Value(rates[i], months[i], annuities[i].slope);
    for (std::size_t i = 0; i < rates.size(); ++i)
        annuities[i].slope = Slope(rates[i], months[i], annuities[i].slope, annuities[i].value);
}

} // namespace morvanel
