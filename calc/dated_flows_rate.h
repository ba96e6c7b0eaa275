// SPDX-License-Identifier: GPL-3.0-or-later
// The rate of flows at given times: the one bracketed search of the rate
// that makes what a borrower receives worth what they pay.
#pragma once

#include <span>

namespace morvanel {

// An amount at a time: positive when the borrower receives it (the capital
// lent), negative when they pay it (instalments, fees, insurance). The time
// is in any unit from the first drawing, years or periods: the rate found is
// a rate of that unit.
struct DatedFlow {
    double time = 0; // 0 or later
    double amount = 0;
};

// Why SolveDatedRate stopped. Found means rate is set.
enum class DatedRateStatus {
    Found,
    NotFinite,         // a time or an amount is infinite or not a number, or a time is below 0
    NothingReceived,   // no amount is received before the first payment
    PaidBelowReceived, // the payments add up to less than what is received: the rate would be negative
    NoBracket,         // no rate up to e^700 − 1 makes the payments worth less than what is received
    IterationLimit,    // the search made all its evaluations without settling
};

struct DatedRate {
    DatedRateStatus status = DatedRateStatus::Found;
    double rate = 0; // X, as a fraction: 0.05 is 5 % a unit of time
    int iterations = 0;
};

// Evaluations that SolveDatedRate makes at most in the bracket, after the
// few (at most 16) that find it.
inline constexpr int datedRateIterationLimit = 100;

// The rate X ≥ 0 at which the flows are worth 0: Σ aₖ (1 + X)^−tₖ = 0.
// Flows whose payments add up exactly to what is received have the rate 0.
DatedRate SolveDatedRate(std::span<const DatedFlow> flows);

} // namespace morvanel
