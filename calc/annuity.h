// SPDX-License-Identifier: GPL-3.0-or-later
// The annuity factor: the present value of monthly payments of 1, and its slope.
#pragma once

#include <span>

namespace morvanel {

struct Annuity {
    double value; // a(r)
    double slope; // a'(r)
};

// a(r) = (1 − (1 + r)^−n) / r for a rate r above 0 and n months (n may be
// fractional or 0), and its derivative, each to a few units in the last place.
Annuity AnnuityAt(double rate, double months);

// AnnuityAt of each rate and its months into annuities, the same bit for bit,
// the evaluations of all the rates interleaved. The three have one size.
void AnnuitiesAt(std::span<const double> rates, std::span<const double> months, std::span<Annuity> annuities);

} // namespace morvanel
