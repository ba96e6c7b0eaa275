// SPDX-License-Identifier: GPL-3.0-or-later
// A borrower's question answered: the rate of given instalments, or the
// instalment, the capital or the duration at a contract rate, each with the
// cost of the interest, and with fees and insurance the cost of the credit,
// the global rates and the TAEA.
#pragma once

#include "calc/amortisation.h"
#include "calc/contract_loan.h"
#include "calc/exact_rate.h"

#include <cstdint>
#include <optional>

namespace morvanel {

// What is asked: the one term of the loan that is not given.
enum class Unknown { Rate, Payment, Capital, Duration };

// The given terms of a loan, as read. Amounts in currency units.
struct LoanQuestion {
    Unknown unknown = Unknown::Rate;
    double capital = 0;                         // unless the capital is asked
    double payment = 0;                         // unless the instalment is asked
    double months = 0;                          // unless the duration is asked; whole at a contract rate
    double ratePercent = 0;                     // the yearly contract rate, unless the rate is asked
    double fees = 0;                            // paid at signing
    double insurance = 0;                       // paid every month beside the instalment
    std::optional<double> insuranceRatePercent; // a year, of the capital, in place of insurance
    bool insuranceOptional = false;             // then the TEG and TAEG leave the insurance out
};

// Why a question has its answer or not. Found means every figure is set.
enum class AnswerStatus {
    Found,
    NotFinite,            // an amount or a figure is beyond the range of a double
    PaymentsBelowCapital, // the instalments add up to less than the capital: see the bounds
    DurationBelowOneMonth,
    DurationTooLong,     // beyond what a rate or a schedule can be computed for
    MonthsNotWhole,      // a contract rate needs whole months
    AmountTooLarge,      // an amount or a total beyond 2^53 cents
    NeverRepaid,         // the instalment does not exceed the first month's interest
    BelowOneCent,        // the instalment or the capital given or found is below one cent
    FeesNotBelowCapital, // the borrower would receive nothing
    SearchFailed,        // a rate search did not settle
};

struct LoanAnswer {
    AnswerStatus status = AnswerStatus::Found;
    // The terms, as given or found; found amounts are whole cents.
    double capital = 0;
    double payment = 0;
    double months = 0;
    // The last instalment, in cents: the one given, or that of the bank's
    // schedule at a contract rate; none when the months are not whole.
    std::optional<std::int64_t> lastPaymentCents;
    double monthlyRate = 0;          // as a fraction: the exact rate, or the contract rate's twelfth
    double nominalRatePercent = 0;   // 12 × the monthly rate
    double actuarialRatePercent = 0; // the annual rate of the instalments, compounded
    std::int64_t interestCents = 0;  // the cost of the interest: n P − C, or the schedule's total interest
    double interestPercent = 0;      // that cost as a share of the capital
    // With fees or insurance.
    std::int64_t feesCents = 0;
    std::int64_t insuranceCents = 0; // a month
    std::int64_t costOfCreditCents = 0;
    std::int64_t owedCents = 0; // all that the borrower pays
    // The legal rates of the flows: the amount received against the
    // instalments, the fees and the compulsory insurance; without fees or
    // insurance, the nominal and actuarial rates.
    double legalTegPercent = 0;             // 12 × the monthly rate of the flows
    double legalTaegPercent = 0;            // the annual rate of the flows, compounded
    double taegWithoutInsurancePercent = 0; // the flows with the fees alone
    double taeaPoints = 0;                  // the TAEG with the insurance less the one without
    // With PaymentsBelowCapital: the smallest instalment, in cents, and the
    // smallest number of months that would repay the capital. With
    // NeverRepaid: the instalment in payment, and in minPaymentCents the
    // smallest above the first month's interest.
    std::int64_t minPaymentCents = 0;
    double minMonths = 0;
};

// Where a rate question's exact rates come from (SolveExactRate's answers):
// the capital, instalment and months of each search asked for.
class RateSource {
public:
    virtual ExactRate Rate(double capital, double payment, double months) = 0;

protected:
    ~RateSource() = default;
};

// Answers the question; costs are computed when withCosts. A rate whose terms
// are those of one already found for the question (the fees' alone without
// fees, the global one without insurance) is not searched again.
LoanAnswer AnswerLoan(const LoanQuestion& question, bool withCosts);

// The same, the exact rates taken from rates, which is asked for the terms of
// every search that the answer needs, and only for those: the same terms
// twice where the figures above are the same.
LoanAnswer AnswerLoan(const LoanQuestion& question, bool withCosts, RateSource& rates);

// Asks rates for the terms of the searches that AnswerLoan would ask for, or
// for some more when the answer would stop early, and computes nothing else:
// a file of loans gathers them to search them side by side.
void AskRateSearches(const LoanQuestion& question, bool withCosts, RateSource& rates);

// A question of the instalment or the duration at a contract rate in two
// steps, for a file of loans to draw their schedules side by side: the terms
// of its one schedule, then AnswerLoan's answer from that schedule's totals
// (AmortiseTotals of terms.schedule, unused when there is none).
ContractTerms ContractTermsOf(const LoanQuestion& question);
LoanAnswer AnswerContract(const LoanQuestion& question, bool withCosts, const ContractTerms& terms,
    const AmortisationTotals& totals);

// What n instalments of payment cents add up to, in cents: n P exactly for
// whole months, else rounded once to the cent. Nothing beyond maxCents.
inline std::optional<std::int64_t> InstalmentsCents(double months, std::int64_t payment)
{
    if (const std::optional<std::int64_t> whole = WholeMonths(months)) {
        // A product checked as it is made: a division would cost more than all
        // the rest of a line's sums.
        std::int64_t paid = 0;
        if (__builtin_mul_overflow(*whole, payment, &paid) || paid > maxCents)
            return {};
        return paid;
    }
    return RoundToCents(months * static_cast<double>(payment));
}

// The terms of the bank's schedule of an answer to the question of unknown:
// its capital and instalment in cents, its months, its rate, its fees and
// insurance, the instalment paid as given when the rate was asked. Nothing
// when the months are not whole or an amount is beyond what cents can count.
std::optional<ScheduleTerms> ScheduleTermsOf(const LoanAnswer& answer, Unknown unknown);

} // namespace morvanel
