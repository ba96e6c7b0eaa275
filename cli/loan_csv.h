// SPDX-License-Identifier: GPL-3.0-or-later
// Files of loans: the fields of a CSV line, and the columns that a header names.
#pragma once

#include "cli/loan_entries.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvanel {

// The columns that every file of loans has, and those of the costs that it may have.
inline constexpr std::array requiredColumns{Entry::Capital, Entry::Payment, Entry::Duration, Entry::Unit};
inline constexpr std::array optionalColumns{Entry::Fees, Entry::Insurance};

// A header of these columns: their names, separated as in a file.
std::string HeaderText(std::span<const Entry> columns);

// Splits a line of the French spreadsheet convention into fields: ";"
// separates them, and a field in double quotes may hold ";" and, doubled, the
// quote itself. Reuses the strings of fields. False when a quote is not closed.
bool SplitCsvLine(std::string_view line, std::vector<std::string>& fields);

// Where each entry of a loan is in the lines of a file, from its header.
struct LoanColumns {
    std::array<std::optional<std::size_t>, entryNames.size()> position; // by Entry
    std::size_t count = 0;                                              // fields of a line
    bool WithCosts() const;
};

// The columns that a header names: capital, mensualite, duree and unite, and
// optionally frais and assurance, in any order, each once, blanks around a
// name ignored. Otherwise a French message saying what is wrong.
std::variant<LoanColumns, std::string> ReadLoanColumns(const std::vector<std::string>& header);

// The entries in the fields of a line that has the columns' count of fields.
// An empty unit, fees or insurance field counts as absent.
LoanEntries EntriesOf(const LoanColumns& columns, const std::vector<std::string>& fields);

// Whether every field is empty but for blanks: a line that holds no loan.
bool IsBlankLine(const std::vector<std::string>& fields);

} // namespace morvanel
