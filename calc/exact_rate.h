// SPDX-License-Identifier: GPL-3.0-or-later
// The exact monthly rate of a loan, and the annual rate it is equivalent to.
#pragma once

namespace morvanel {

// Why SolveExactRate stopped. Found means monthlyRate is set.
enum class ExactRateStatus {
    Found,
    NotFinite,             // an amount, the duration or a term of the equation is beyond a double
    CapitalNotPositive,    // the capital is 0 or below
    PaymentNotPositive,    // the payment is 0 or below
    DurationBelowOneMonth, // fewer than one monthly payment
    DurationTooLong,       // more than 2^53 monthly payments
    PaymentsBelowCapital,  // months × payment is less than the capital: the rate would be negative
    IterationLimit,        // the search made all its iterations without settling
};

struct ExactRate {
    ExactRateStatus status;
    double monthlyRate; // as a fraction: 0.01 is 1 % a month
    int iterations;     // evaluations of the annuity equation
};

// Evaluations that SolveExactRate makes at most.
inline constexpr int exactRateIterationLimit = 16;

// The monthly rate at which months equal payments of payment repay capital
// exactly, to the precision that the equation's double evaluation allows.
// months may be fractional, from 1 up. Payments that add up exactly to the
// capital (months × payment == capital, as computed) have the rate 0, found
// with no evaluation.
ExactRate SolveExactRate(double capital, double payment, double months);

// (1 + monthlyRate)^12 − 1: the annual rate equivalent to the monthly rate, as
// a fraction.
double EquivalentAnnualRate(double monthlyRate);

} // namespace morvanel
