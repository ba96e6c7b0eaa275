// SPDX-License-Identifier: GPL-3.0-or-later
// The loan's figures, the feasibility test, the window's rate search and the warning bounds.
#pragma once

#include <cstdint>

namespace morvanel {

// The main window's loan values: three inputs, a work value, the unit setting
// and the results of the rate search, in this order.
struct LoanFigures {
    double capital = 0;          // capital borrowed
    double payment = 0;          // amount of each monthly payment
    double months = 0;           // number of monthly payments, may be fractional
    double annualRate = 0;       // effective global rate, percent a year
    double checkPayment = 0;     // payment computed in the last pass
    std::int16_t iterations = 0; // passes made by the rate search
    double costTest = 0;         // months × payment − capital, for the feasibility test
    std::int16_t unitFactor = 0; // months per duration unit: 12 or 1
    double monthlyRate = 0;      // trial, then final, monthly rate as a fraction
    double totalCost = 0;        // all payments less the capital
    double costPercent = 0;      // totalCost as a percentage of the capital
};

// Why ComputeRate stopped. Found means all six results are set and finite.
enum class RateStatus {
    Found,
    ZeroCapital,     // the capital is 0
    ZeroDuration,    // capital × months is 0: the duration is 0
    ZeroPayment,     // the payment is 0
    PowerVanishes,   // (1 + rate)^months came out as exactly 0
    ChargesTooSmall, // (1 + rate)^months came out as exactly 1
    PassLimit,       // 32,767 passes still left a shortfall above the threshold
    NotFinite,       // a result is infinite or not a number
};

// The feasibility test: stores costTest and answers whether it is above 0.
bool PaymentsExceedCapital(LoanFigures& figures);

// Finds the monthly rate at which the payments repay the capital, and fills
// totalCost, costPercent, monthlyRate, iterations, checkPayment and annualRate.
// Never divides by zero and never makes more than 32,767 passes: it returns the
// cause instead, with the results it had written until then.
RateStatus ComputeRate(LoanFigures& figures);

// The smallest whole payment and the smallest whole number of monthly payments
// for which the payments would exceed the capital.
struct Bounds {
    double minPayment;
    double minCount;
};

// A bound whose divisor (months for minPayment, payment for minCount) is 0 comes
// out as a quiet NaN, without dividing; one whose quotient overflows is ±infinity.
Bounds WarningBounds(const LoanFigures& figures);

} // namespace morvanel
