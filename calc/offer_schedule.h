// SPDX-License-Identifier: GPL-3.0-or-later
// The dated flows of a loan offer: each loan's bank table to the cent, its
// deferral and its first period, and each borrower's insurance, row by row.
#pragma once

#include "calc/loan_offer.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace morvanel {

// Why an offer has its table or not. Drawn means every row is set.
enum class OfferStatus {
    Drawn,
    NoLoan,               // the offer has no loan
    CapitalNotPositive,   // a loan's capital is below one cent
    RateOrPayment,        // a loan gives neither its rate nor its instalment, or both
    RateNegative,         // a rate is below 0, infinite or not a number
    PaymentNotPositive,   // an instalment given is below one cent
    PeriodsOutOfRange,    // fewer than 1 instalment, or more than maxLoanMonths
    DeferralTooLong,      // the deferral takes every period, or is below 0
    PaymentWithDeferral,  // an instalment given, with a deferral: give the rate
    PaymentsBelowCapital, // the instalments given do not repay the capital
    NeverRepaid,          // the instalment does not exceed the first period's interest
    RoundingDrift,        // paid as given, the rounding leaves a residue of more than an instalment
    AmountTooLarge,       // an amount or a total is beyond maxCents
    DatesOutOfOrder,      // the first instalment or a fee's date is before the disbursement
    InsuranceNotValid, // a rate or a quotité below 0 (or a quotité above 100), or a loan it does not have
};

// One instalment of one loan, in cents.
struct OfferRow {
    std::size_t loan = 0;             // the loan's index in the offer
    std::int64_t period = 0;          // from 1
    std::optional<CalendarDate> date; // when the offer is dated
    std::int64_t payment = 0;         // the instalment, insurance apart
    std::int64_t interest = 0;        // the period's: paid, or added to the capital in a total deferral
    std::int64_t capitalRepaid = 0;
    std::int64_t capitalOwed = 0;        // after the instalment
    std::vector<std::int64_t> insurance; // each of the offer's insurances (0 when not on this loan)
};

// What is known of one loan once drawn.
struct OfferLoanTerms {
    double periodRate = 0;                        // the contract rate of one period, as a fraction
    std::int64_t deferralPayment = 0;             // the instalment of a deferral's standard period
    std::int64_t payment = 0;                     // the instalment after the deferral
    std::int64_t lastPayment = 0;                 // the last one, which takes the residue
    std::optional<std::int64_t> brokenPeriodDays; // the first period's days, when it is not one period
};

struct OfferSchedule {
    OfferStatus status = OfferStatus::Drawn;
    std::size_t failedLoan = 0;               // the loan (or insurance, or fee) refused
    std::optional<CalendarDate> disbursement; // when dated
    std::vector<OfferLoanTerms> loans;
    std::vector<OfferRow> rows; // loan by loan, period by period
};

// The first instalment's date of a loan of the offer: the offer's, or one
// period after the disbursement.
std::optional<CalendarDate> FirstInstalmentOf(const LoanOffer& offer, const OfferLoan& loan);

// The offer's disbursement: its own, or one period of the first loan before
// the first instalment.
std::optional<CalendarDate> DisbursementOf(const LoanOffer& offer);

// The offer's rows: each loan's bank table (calc/amortisation) after its
// deferral, the first period's interest counted in real days when it is not
// one period, and the insurance of every borrower beside each instalment.
OfferSchedule DrawOffer(const LoanOffer& offer);

} // namespace morvanel
