// SPDX-License-Identifier: GPL-3.0-or-later
// A loan's entries as texts and as numbers, how they are read, and the
// messages when they cannot be.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvanel {

// The entries of a loan, named as the columns of a file of loans; each option
// of the command line is "--" followed by the name, "_" written "-".
// InsuranceOptional is « oui » or « non », given on the command line by its
// option alone.
enum class Entry {
    Capital,
    Payment,
    Duration,
    Unit,
    Rate,
    Fees,
    Insurance,
    InsuranceRate,
    InsuranceOptional,
    // The terms of an offer (cli/offer_terms).
    Periodicity,
    Deferral,
    DeferralKind,
    Disbursement,
    FirstInstalment,
    InsuranceBase,
    Coverage,
    // What usury judges a line of lot by: the offer's date, the loan's purpose.
    OfferDate,
    Purpose
};
inline constexpr std::array<std::string_view, 18> entryNames{"capital", "mensualite", "duree", "unite",
    "taux", "frais", "assurance", "assurance_taux", "assurance_facultative", "periodicite", "differe",
    "differe_type", "deblocage", "premiere_echeance", "assurance_base", "quotite", "date", "objet"};

// The entry's place in entryNames and in every table indexed by Entry.
constexpr std::size_t EntryIndex(Entry entry)
{
    return static_cast<std::size_t>(entry);
}

constexpr std::string_view EntryName(Entry entry)
{
    return entryNames[EntryIndex(entry)];
}

// The texts of one loan, by Entry, from the command line or from a line of a
// file; an entry not given is absent.
using LoanEntries = std::array<std::optional<std::string_view>, entryNames.size()>;

// A loan as read: the numbers of the entries given, the duration in months.
// The texts stay in written as long as they live.
struct Loan {
    std::optional<double> capital;
    std::optional<double> payment;
    std::optional<double> months; // the duration times the unit's months
    std::optional<double> ratePercent;
    double fees = 0;
    double insurance = 0;
    std::optional<double> insuranceRatePercent;
    bool insuranceOptional = false; // the TEG and the TAEG leave the insurance out
    LoanEntries written;
    std::vector<std::string> notes; // how an amount that could be meant otherwise was read
    bool WithCosts() const;
};

// An entry that is not what it should be, and its text.
struct EntryError {
    enum class Kind { Empty, NotANumber, NotAUnit, NotAYesOrNo, OutOfRange };
    Entry entry;
    Kind kind;
    std::string text;
};

// Reads each entry given. An amount or the duration is read as the window
// reads it, but the text must hold the number and nothing else: the blanks and
// invisible characters that the number reading passes over at either end and,
// after an amount, one currency sign "€" or "EUR", after a duration, a unit,
// which is the one meant (« 20 ans »). The capital, the instalment and the
// duration must be above 0, the rates, fees and insurance not below. The unit
// is « mois », « an », « ans », « année » or « années », in any case and with
// or without accents; an optional insurance « oui » or « non », or empty for
// « non ». A contract rate below 0,1 % or above 100 % a year, which is likely
// to be written otherwise than meant, has a note.
std::variant<Loan, EntryError> ReadLoan(const LoanEntries& entries);

// The same into loan, as constructed, for a file's lines: the error, or nothing.
std::optional<EntryError> ReadLoanInto(const LoanEntries& entries, Loan& loan);

// An amount given beside a loan's entries (a household's income or charges),
// read as the loan's amounts are: the number, one "€" or "EUR" after it at
// most, not below 0; its value, or what is wrong with it, and the note of a
// number that could be meant otherwise.
struct AmountReading {
    std::optional<double> value;
    std::optional<EntryError::Kind> error;
    std::string note;
};
AmountReading ReadAmountText(std::string_view text);

// The months of a unit, or nothing when the text names none.
std::optional<std::int16_t> UnitMonths(std::string_view text);

// Where an entry came from, to name it in a message.
enum class EntrySource { Option, Column };

// "--assurance-taux" for Entry::InsuranceRate.
std::string OptionName(Entry entry);

// The entry named in a message: « l'option --capital », « la colonne capital ».
std::string EntryPlace(Entry entry, EntrySource source);

// The French message of an entry error, naming the option or the column.
std::string EntryErrorText(const EntryError& error, EntrySource source);

} // namespace morvanel
