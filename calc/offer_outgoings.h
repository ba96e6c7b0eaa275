// SPDX-License-Identifier: GPL-3.0-or-later
// What a loan offer asks of its borrowers a month, for the debt-ratio rule:
// every loan's instalment with the compulsory insurance, the month that asks
// the most, and the offer's duration.
#pragma once

#include "calc/offer_schedule.h"

#include <cstdint>
#include <optional>

namespace morvanel {

// The month of an offer that asks the most.
struct MonthlyOutgoing {
    std::int64_t cents = 0; // its instalments and compulsory insurance, rounded up to the cent
    // The month: a date's year × 12 + month − 1 when the offer is dated,
    // else the months from the disbursement (the first monthly instalment's is 1).
    std::int64_t month = 0;
    bool dated = false;
};

// The most that one month of the offer's schedule (DrawOffer, drawn) asks:
// each instalment and its compulsory insurance spread over the months of its
// period (a quarter's over three). The first instalment of a first period
// longer or shorter than the others counts as the loan's standard one: its
// days' interest is paid once, not each month.
MonthlyOutgoing LargestMonthlyOutgoing(const LoanOffer& offer, const OfferSchedule& schedule);

// The offer's longest loan, in months.
std::int64_t OfferMonths(const LoanOffer& offer);

// Whether a loan of the offer has a deferral.
bool HasDeferral(const LoanOffer& offer);

} // namespace morvanel
