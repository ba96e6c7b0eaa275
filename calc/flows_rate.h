// SPDX-License-Identifier: GPL-3.0-or-later
// The rate of the flows a borrower really pays: the monthly rate at which the
// rounded instalments, the insurance and the fees repay what was received, and
// the TAEG it compounds to.
#pragma once

#include "calc/amortisation.h"

#include <cstdint>

namespace morvanel {

// What the borrower receives and pays, in cents: capital − fees at signing,
// then payment + insurance at the end of months 1 to months − 1, and
// lastPayment + insurance at the end of the last month.
struct BorrowerFlows {
    std::int64_t capital = 0;     // lent, from 1
    std::int64_t fees = 0;        // paid at signing, 0 or above and below the capital
    std::int64_t payment = 0;     // the instalment of every month but the last (unused for one month)
    std::int64_t lastPayment = 0; // the last month's instalment
    std::int64_t insurance = 0;   // paid every month, the last included, 0 or above
    std::int64_t months = 0;      // from 1 to maxLoanMonths
};

// The flows of a schedule drawn (totals.status Drawn): its terms' capital,
// instalment, insurance and fees, and the last instalment and the months of
// the schedule.
BorrowerFlows FlowsOf(const ScheduleTerms& terms, const AmortisationTotals& totals);

// Why SolveFlowsRate stopped. Found means the rate and the TAEG are set.
enum class FlowsRateStatus {
    Found,
    CapitalNotPositive,  // the capital is below one cent
    CostsNegative,       // the fees or the insurance are below 0
    FeesNotBelowCapital, // the borrower receives nothing
    PaymentNotPositive,  // a month's payment, insurance included, is 0 or below
    MonthsOutOfRange,    // fewer than 1 or more than maxLoanMonths
    AmountTooLarge,      // an amount, or all the payments together, beyond maxCents
    FlowsBelowReceived,  // the payments add up to less than received: the rate would be negative
    IterationLimit,      // the search made all its evaluations without settling
};

struct FlowsRate {
    FlowsRateStatus status = FlowsRateStatus::Found;
    double monthlyRate = 0; // as a fraction: 0.01 is 1 % a month
    double taegPercent = 0; // 100 × ((1 + monthlyRate)^12 − 1)
    int iterations = 0;     // evaluations of the equation
};

// Evaluations that SolveFlowsRate makes at most.
inline constexpr int flowsRateIterationLimit = 32;

// The monthly rate at which the present value of the payments equals what the
// borrower received (the internal rate of return of the monthly flows), to a
// relative 10^-12 on that equation, and the TAEG, the annual rate it is
// equivalent to. Payments that add up exactly to what was received have the
// rate 0; payments that add up to less are refused (FlowsBelowReceived): an
// offer never shows a TAEG below 0.
FlowsRate SolveFlowsRate(const BorrowerFlows& flows);

} // namespace morvanel
