// SPDX-License-Identifier: GPL-3.0-or-later
// The command capacite: the largest loan that a household's income allows
// under the debt-ratio rule, with the figures of that loan.
#pragma once

#include "calc/loan_answer.h"
#include "cli/loan_entries.h"
#include "cli/report_writer.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvanel {

// The household's options as given: --revenus and --charges.
struct HouseholdTexts {
    std::optional<std::string_view> income;
    std::optional<std::string_view> charges;
};

// The household as read: its monthly net income and its other loans'
// monthly charges, in cents.
struct Household {
    std::int64_t incomeCents = 0;
    std::int64_t chargesCents = 0;
    double income = 0; // as given, for the CSV and the JSON
    double charges = 0;
    std::vector<std::string> notes; // how an amount that could be meant otherwise was read
};

// Reads the household: an income above 0, charges of 0 or more (0 when not
// given), amounts written as a loan's are. A French message when they are not.
std::variant<Household, std::string> ReadHousehold(const HouseholdTexts& texts);

// The question of mensualite for the loan read, its capital not given but
// to be found; a French message when the loan asks none (two insurances).
std::variant<LoanQuestion, std::string> CapacityQuestion(const Loan& loan);

// The largest loan of the question that keeps the household within the rule,
// and its figures, in the format: 0 when found with a duration within the
// rule; 1 when the rule leaves no loan (the reason on the standard error), or
// the duration is beyond it (the figures, and why on the standard error).
int RunCapacity(const Loan& loan, LoanQuestion question, const Household& household, OutputFormat format,
    std::string_view decimalSeparator, std::ostream& out, std::ostream& err);

} // namespace morvanel
