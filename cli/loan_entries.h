// SPDX-License-Identifier: GPL-3.0-or-later
// A loan's entries as texts and as numbers, how they are read, and the
// messages when they cannot be.
#pragma once

#include "calc/loan_figures.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace morvanel {

// The entries of a loan, named as the columns of a file of loans; each option
// of the command line is "--" followed by the name.
enum class Entry { Capital, Payment, Duration, Unit, Fees, Insurance };
inline constexpr std::array<std::string_view, 6> entryNames{
    "capital", "mensualite", "duree", "unite", "frais", "assurance"};

// The entry's place in entryNames and in every table indexed by Entry.
constexpr std::size_t EntryIndex(Entry entry)
{
    return static_cast<std::size_t>(entry);
}

constexpr std::string_view EntryName(Entry entry)
{
    return entryNames[EntryIndex(entry)];
}

// The texts of one loan, from the command line or from a line of a file. An
// absent unit is "mois"; absent fees or insurance are 0.
struct LoanEntries {
    std::string_view capital;
    std::string_view payment;
    std::string_view duration;
    std::optional<std::string_view> unit;
    std::optional<std::string_view> fees;
    std::optional<std::string_view> insurance;
};

// A loan as read: capital, payment, months and unitFactor as the window reads
// them, the fees paid at signing and the insurance added to every payment,
// and the texts they were read from.
struct Loan {
    LoanFigures figures;
    double fees = 0;
    double insurance = 0;
    LoanEntries written; // the texts read, as long as they live
};

// An entry that is not what it should be, and its text.
struct EntryError {
    enum class Kind { Empty, NotANumber, NotAUnit };
    Entry entry;
    Kind kind;
    std::string text;
};

// Reads each amount and the duration as the window does, but the text must
// hold the number and nothing else: the blanks and invisible characters that
// the number reading passes over at either end and, after an amount, one
// currency sign "€" or "EUR". The unit is "mois", "année" or "annee".
std::variant<Loan, EntryError> ReadLoan(const LoanEntries& entries);

// Where an entry came from, to name it in a message.
enum class EntrySource { Option, Column };

// The French message of an entry error, naming the option or the column.
std::string EntryErrorText(const EntryError& error, EntrySource source);

} // namespace morvanel
