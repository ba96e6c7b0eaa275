// SPDX-License-Identifier: GPL-3.0-or-later
// Files of loans: the separator of their lines, the fields of a line, and the
// columns that a header names.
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

// The columns that a file of loans needs, and those it may have.
inline constexpr std::array requiredColumns{Entry::Capital, Entry::Payment, Entry::Duration};
inline constexpr std::array optionalColumns{Entry::Unit, Entry::Rate, Entry::Fees, Entry::Insurance,
    Entry::InsuranceRate, Entry::InsuranceOptional, Entry::Periodicity, Entry::Deferral, Entry::DeferralKind,
    Entry::Disbursement, Entry::FirstInstalment, Entry::InsuranceBase, Entry::Coverage, Entry::OfferDate,
    Entry::Purpose};

// A header of these columns: their names, separated as in a file.
std::string HeaderText(std::span<const Entry> columns);

// The separator of a file's fields, from its header line: ";" as French
// spreadsheets write, else a tab, else ",", whichever comes first of these
// outside quotes; ";" when the line has none.
char SeparatorOf(std::string_view header);

// The fields of a line: views of the line, or of one buffer for the quoted
// fields that need unquoting, valid while both last.
using LineFields = std::vector<std::string_view>;

// Splits a line into fields: the separator separates them, and a field in
// double quotes may hold the separator and, doubled, the quote itself, which
// unquoted receives. Reuses the memory of fields and unquoted. False when a
// quote is not closed.
bool SplitCsvLine(std::string_view line, LineFields& fields, std::string& unquoted, char separator);

// The separator that a first line « sep=; » names, as spreadsheets write it
// before the header; nothing for any other line.
std::optional<char> SeparatorLine(std::string_view line);

// A column named on the command line by its header: --colonnes capital=Montant.
struct NamedColumn {
    Entry entry;
    std::string header;
};
using NamedColumns = std::vector<NamedColumn>;

// Reads the value of --colonnes: "entry=header" pairs separated by ",", each
// entry at most once, named as a column (« durée » names duree). Otherwise a
// French message saying what is wrong.
std::variant<NamedColumns, std::string> ReadNamedColumns(std::string_view text);

// Where each entry of a loan is in the lines of a file, from its header, and
// the columns that hold none, which a row carries through.
struct LoanColumns {
    std::array<std::optional<std::size_t>, entryNames.size()> position; // by Entry
    std::vector<std::size_t> others;                                    // in their order
    std::size_t count = 0;                                              // fields of a line
    std::optional<std::string_view> durationUnit; // the header's, for lines that give none
    std::string note; // which column was read as what, when not all by their own names
    bool Has(Entry entry) const { return position[EntryIndex(entry)].has_value(); }
    bool WithCosts() const;
};

// The columns that a header names, in any order and each once, read by their
// words (ReadHeaderName: « Capital emprunté », « Durée (mois) ») or, for
// those named, by the header given: capital, mensualite and duree, or two of
// them with taux, and optionally the others. Any other header is a column of
// the file's own, and so are blank ones after the last. Otherwise a French
// message saying what is wrong.
std::variant<LoanColumns, std::string> ReadLoanColumns(
    const std::vector<std::string>& header, const NamedColumns& named = {});

// Whether a line has the columns' count of fields, once the blank fields
// after the last column are dropped, as a trailing « ; » leaves them.
bool FitColumns(const LoanColumns& columns, LineFields& fields);

// The entries in the fields of a line that has the columns' count of fields.
// An empty field counts as absent; a line without a unit has the header's.
LoanEntries EntriesOf(const LoanColumns& columns, const LineFields& fields);

// Whether the line is a total of the file's loans, as exports end with one: a
// field of the file's own columns that begins with « Total ».
bool IsTotalLine(const LoanColumns& columns, const LineFields& fields);

// Whether every field is empty but for blanks: a line that holds no loan.
bool IsBlankLine(const LineFields& fields);

} // namespace morvanel
