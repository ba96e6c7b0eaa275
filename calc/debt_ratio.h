// SPDX-License-Identifier: GPL-3.0-or-later
// The debt-ratio rule of French home loans (the macro-prudential rule applied
// since 2022): the household's loan instalments, insurance included, at most
// 35 % of its income, over at most 25 years (27 with a deferral); and the
// largest loan at a contract rate that keeps within it.
#pragma once

#include "calc/contract_loan.h"

#include <cstdint>
#include <optional>

namespace morvanel {

inline constexpr std::int64_t debtRatioLimitPercent = 35;
inline constexpr std::int64_t ruleMonths = 300;             // 25 years
inline constexpr std::int64_t ruleMonthsWithDeferral = 324; // 27 years

// What the rule leaves a month for a new loan's instalment with its
// insurance: 35 % of the income less the other loans' charges, in cents,
// rounded down so that it is within the rule. Zero or less when the charges
// take it all.
std::int64_t LargestOutgoingCents(std::int64_t incomeCents, std::int64_t chargesCents);

// The charges, instalments and insurance as a share of the income, in
// percent; the income is above 0.
double DebtRatioPercent(std::int64_t outgoingsCents, std::int64_t incomeCents);

// Whether a duration in months is within the rule: 25 years, or 27 when the
// loan has a deferral.
bool WithinRuleMonths(double months, bool deferral);

// The insurance of the loan: a fixed amount a month, or a yearly rate of the
// capital borrowed (InsuranceFromRate).
struct CapacityInsurance {
    std::int64_t monthlyCents = 0;
    std::optional<double> ratePercent;
};

struct BorrowingCapacity {
    ContractStatus status = ContractStatus::Found; // Found, or why no capital fits
    ContractLoan loan;                             // the largest loan, as PaymentFromRate draws it
    std::int64_t insuranceCents = 0;               // its insurance, a month
};

// The largest capital in whole cents whose loan at the contract rate over
// the months, its instalment found as PaymentFromRate finds it, pays every
// instalment, the last included, with the insurance, within outgoingCents.
// BelowOneCent when none does.
BorrowingCapacity LargestCapital(
    std::int64_t outgoingCents, double ratePercent, double months, const CapacityInsurance& insurance);

} // namespace morvanel
