// SPDX-License-Identifier: GPL-3.0-or-later
// The window's rate search in its steps: the start, one pass, the end. One
// search after another makes ComputeRate; several side by side, the searches
// of a file of loans.
#pragma once

#include "calc/loan_figures.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace morvanel {

inline constexpr double rateStopThreshold = 0.0001;
inline constexpr std::int16_t ratePassLimit = std::numeric_limits<std::int16_t>::max();

// What a search carries from pass to pass, as local values that stay in
// registers across the calls of pow; the figures take them when it ends.
struct RateSearch {
    double capital;
    double payment;
    double months;
    double monthlyRate;
    double checkPayment;
    std::int16_t iterations;
};

// The charges, their share of the capital and the first trial rate, into the
// figures and the search; the cause when the search cannot start.
std::optional<RateStatus> StartRateSearch(LoanFigures& f, RateSearch& search);

// One pass: the payment that the trial rate calls for, and the rate raised in
// proportion to the shortfall. The cause when the passes end: Found at the
// first shortfall within the threshold. Every step is grouped as in the file
// that explains the search, calc/loan_figures.cpp.
inline std::optional<RateStatus> RatePass(RateSearch& s)
{
    if (s.iterations == ratePassLimit)
        return RateStatus::PassLimit;
    ++s.iterations;
    // An infinite power is no error: 1 divided by it is 0, its exact limit.
    const double power = std::pow(1.0 + s.monthlyRate, s.months);
    if (power == 0)
        return RateStatus::PowerVanishes;
    const double annuity = 1.0 - 1.0 / power;
    if (annuity == 0)
        return RateStatus::ChargesTooSmall;
    s.checkPayment = (s.capital * s.monthlyRate) / annuity;
    const double shortfall = s.payment - s.checkPayment;
    if (s.payment == 0)
        return RateStatus::ZeroPayment;
    const double step = (s.monthlyRate * shortfall) / s.payment;
    s.monthlyRate = s.monthlyRate + step;
    if (shortfall > rateStopThreshold)
        return {};
    return RateStatus::Found;
}

// The search's figures into the loan's, and when the passes ended well the
// effective global rate: the search's outcome.
RateStatus EndRateSearch(LoanFigures& f, const RateSearch& search, RateStatus ended);

} // namespace morvanel
