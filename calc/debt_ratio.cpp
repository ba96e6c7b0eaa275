// SPDX-License-Identifier: GPL-3.0-or-later
//
// The debt-ratio rule and the largest loan within it.
//
// A household of monthly income R with other loans' charges X may pay a new
// loan, instalment and insurance together, at most
//
//     M = ⌊35 R / 100⌋ − X  a month (in cents),                            (1)
//
// and its debt ratio is then 100 (P + A + X) / R in percent, P the loan's
// largest instalment and A its insurance. The duration is at most 300
// months, 324 with a deferral.
//
// The largest capital C whose loan fits: its instalment P(C) and last
// instalment L(C) are those of PaymentFromRate, its insurance A(C) fixed or
// InsuranceFromRate's, and it fits when
//
//     max(P(C), L(C)) + A(C) ≤ M.                                          (2)
//
// P and A never fall as C grows, so the capitals of P(C) + A(C) ≤ M are all
// those up to some U, found by bisection between 0 and (M + 1) n cents, whose
// instalment is above M whatever the rate (a(r) ≤ n). Among the capitals of
// one instalment Q, L grows with C (calc/contract_loan), so those that fit
// are the smallest of them: the largest that fits is found by bisection
// between the smallest capital of instalment P(U) and U. When even that
// smallest one does not fit (its last instalment is above the others by
// more than the room left), the capitals of the instalment a cent below are
// tried in the same way.
#include "calc/debt_ratio.h"

#include <concepts>

namespace morvanel {

namespace {

// A capital tried: its loan, its insurance, the instalment that counts for
// the ordering (0 below one cent) and whether it fits.
struct Trial {
    ContractLoan loan;
    std::int64_t insurance = 0;
    std::int64_t payment = 0;
    bool paymentWithin = false; // P(C) + A(C) ≤ M
    bool fits = false;          // (2)
};

Trial Try(std::int64_t capital, std::int64_t outgoing, double ratePercent, double months,
    const CapacityInsurance& insurance)
{
    Trial trial;
    trial.loan = PaymentFromRate(static_cast<double>(capital) / 100, ratePercent, months);
    trial.insurance = insurance.ratePercent ? InsuranceFromRate(capital, *insurance.ratePercent).insurance
                                            : insurance.monthlyCents;
    // A capital so small that its instalment rounds to nothing, or to no more
    // than its interest, comes before all those that are drawn.
    const ContractStatus status = trial.loan.status;
    if (status == ContractStatus::Found || status == ContractStatus::NeverRepaid)
        trial.payment = trial.loan.payment;
    else if (status != ContractStatus::BelowOneCent)
        return trial; // too large to be drawn: beyond every capital that fits
    trial.paymentWithin = trial.payment + trial.insurance <= outgoing;
    trial.fits = trial.loan.status == ContractStatus::Found && trial.paymentWithin
        && trial.loan.lastPayment + trial.insurance <= outgoing;
    return trial;
}

// The largest capital from low up to below high that the test passes, low
// passing it and high not, the test passing all the capitals below one that
// passes it.
template <std::predicate<std::int64_t> Test>
std::int64_t LargestPassing(std::int64_t low, std::int64_t high, Test test)
{
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (test(middle) ? low : high) = middle;
    }
    return low;
}

} // namespace

std::int64_t LargestOutgoingCents(std::int64_t incomeCents, std::int64_t chargesCents)
{
    // (1): the product stays far below 2^63 for incomes within maxCents.
    return debtRatioLimitPercent * incomeCents / 100 - chargesCents;
}

double DebtRatioPercent(std::int64_t outgoingsCents, std::int64_t incomeCents)
{
    return 100 * static_cast<double>(outgoingsCents) / static_cast<double>(incomeCents);
}

bool WithinRuleMonths(double months, bool deferral)
{
    return months <= static_cast<double>(deferral ? ruleMonthsWithDeferral : ruleMonths);
}

BorrowingCapacity LargestCapital(
    std::int64_t outgoingCents, double ratePercent, double months, const CapacityInsurance& insurance)
{
    BorrowingCapacity capacity;
    const auto tryCapital
        = [&](std::int64_t capital) { return Try(capital, outgoingCents, ratePercent, months, insurance); };
    // The rate and the months, which every capital's loan reads, refused.
    const ContractStatus read = tryCapital(100).loan.status;
    if (read == ContractStatus::NotFinite || read == ContractStatus::RateNegative
        || read == ContractStatus::MonthsNotWhole || read == ContractStatus::DurationTooLong) {
        capacity.status = read;
        return capacity;
    }
    capacity.status = ContractStatus::BelowOneCent;
    if (outgoingCents < 1)
        return capacity;
    const auto count = static_cast<std::int64_t>(months);
    const std::int64_t above = outgoingCents + 1 > maxCents / count ? maxCents : (outgoingCents + 1) * count;
    std::int64_t largest
        = LargestPassing(0, above, [&](std::int64_t c) { return tryCapital(c).paymentWithin; });
    while (largest >= 1) {
        const Trial top = tryCapital(largest);
        if (top.loan.status != ContractStatus::Found)
            return capacity;
        if (!top.fits) {
            const std::int64_t instalment = top.payment;
            const std::int64_t smallest = LargestPassing(0, largest, [&](std::int64_t c) {
                return tryCapital(c).payment < instalment;
            }) + 1;
            if (!tryCapital(smallest).fits) {
                largest = smallest - 1;
                continue;
            }
            largest = LargestPassing(smallest, largest, [&](std::int64_t c) { return tryCapital(c).fits; });
        }
        const Trial found = tryCapital(largest);
        capacity = {ContractStatus::Found, found.loan, found.insurance};
        return capacity;
    }
    return capacity;
}

} // namespace morvanel
