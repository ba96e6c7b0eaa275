// SPDX-License-Identifier: GPL-3.0-or-later
// What usury judges a loan of lot by: the date of its offer and its purpose,
// read from its entries, and its verdict from its answer.
#pragma once

#include "calc/loan_answer.h"
#include "calc/usury.h"
#include "cli/loan_entries.h"

#include <optional>
#include <string>
#include <variant>

namespace morvanel {

struct UsuryTerms {
    std::optional<CalendarDate> date; // the offer's, else the disbursement's
    std::optional<LoanPurpose> purpose;
};

// The date (2025-03-10 or 10/03/2025; the deblocage's when no date is
// given) and the purpose (« immobilier », « consommation », « relais ») of
// the entries, or the French message of one that cannot be read, naming the
// option or the column.
std::variant<UsuryTerms, std::string> ReadUsuryTerms(const LoanEntries& entries, EntrySource source);

// The answer's TAEG against the threshold of the loan's category (its capital,
// its months, its purpose or DefaultPurpose, a fixed rate) at its date; none
// without a date.
std::optional<UsuryVerdict> JudgeLoanUsury(
    const UsuryTable& table, const UsuryTerms& terms, const LoanAnswer& answer);

} // namespace morvanel
