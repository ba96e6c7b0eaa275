// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's reading of an entry's value, on any text given as each
// entry in turn: a value accepted is the number that the window reads from
// the same text, and written in its shortest form, with either decimal
// separator, it reads back as the same value; the words and dates are read or
// refused by a message that names their option.

#include "calc/number_reading.h"
#include "calc/number_writing.h"
#include "cli/loan_entries.h"
#include "cli/offer_terms.h"
#include "cli/usury_terms.h"
#include "fuzz/text_checks.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvanel::fuzz {
namespace {

constexpr std::string_view capital = "50000";
constexpr std::string_view payment = "480";
constexpr std::string_view duration = "120";

// The loan whose entry is the text, the others being the window's start values.
std::variant<Loan, EntryError> ReadWith(Entry entry, std::string_view text)
{
    LoanEntries entries;
    entries[EntryIndex(Entry::Capital)] = capital;
    entries[EntryIndex(Entry::Payment)] = payment;
    entries[EntryIndex(Entry::Duration)] = duration;
    entries[EntryIndex(entry)] = text;
    return ReadLoan(entries);
}

// The number read for the entry, the duration in months.
double ValueOf(Entry entry, const Loan& loan)
{
    switch (entry) {
    case Entry::Capital:
        return *loan.capital;
    case Entry::Payment:
        return *loan.payment;
    case Entry::Duration:
        return *loan.months;
    case Entry::Rate:
        return *loan.ratePercent;
    case Entry::Fees:
        return loan.fees;
    case Entry::InsuranceRate:
        return *loan.insuranceRatePercent;
    default:
        return loan.insurance;
    }
}

// The number that the window reads in the text; for a duration that ends with
// its unit, that of the number before it times the unit's months.
double WindowValue(Entry entry, std::string_view text)
{
    const std::string_view trimmed = TrimBlanks(text);
    const LeadingNumber number = ReadLeadingNumber(trimmed);
    const std::string_view unit = TrimBlanks(trimmed.substr(number.length));
    if (entry != Entry::Duration || number.length == 0 || unit.empty() || !UnitMonths(unit))
        return ReadNumber(text);
    return ReadNumber(trimmed.substr(0, number.length)) * static_cast<double>(*UnitMonths(unit));
}

bool Same(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void CheckEntry(Entry entry, std::string_view text)
{
    const auto read = ReadWith(entry, text);
    const auto* error = std::get_if<EntryError>(&read);
    if (error) {
        Require(error->entry == entry && error->text == text);
        Require(!EntryErrorText(*error, EntrySource::Option).empty());
        return;
    }
    if (entry == Entry::Unit || entry == Entry::InsuranceOptional)
        return;
    // What usury judges a line by, a date and a word, is read beside the
    // loan: refused by a message that names its option, or read.
    if (entry == Entry::OfferDate || entry == Entry::Purpose) {
        LoanEntries entries;
        entries[EntryIndex(entry)] = text;
        const auto terms = ReadUsuryTerms(entries, EntrySource::Option);
        if (const auto* message = std::get_if<std::string>(&terms))
            Require(message->find(OptionName(entry)) != std::string::npos);
        return;
    }
    // The terms of an offer are words, counts and dates, read with the offer
    // of a loan: refused by a message that names their option, or read.
    if (IsOfferTerm(entry)) {
        Loan loan = std::get<Loan>(read);
        loan.capital = 1000;
        loan.months = 12;
        loan.ratePercent = 5;
        const auto offer = OfferOfLoan(loan, EntrySource::Option);
        if (const auto* message = std::get_if<std::string>(&offer))
            Require(message->find(OptionName(entry)) != std::string::npos
                || message->find("périodes entières") != std::string::npos);
        return;
    }
    const double value = ValueOf(entry, std::get<Loan>(read));
    Require(Same(value, WindowValue(entry, text)));
    if (!std::isfinite(value))
        return;
    for (const std::string_view separator : {",", "."}) {
        const auto again = ReadWith(entry, ShortestText(value, separator));
        Require(std::holds_alternative<Loan>(again) && Same(ValueOf(entry, std::get<Loan>(again)), value));
    }
}

} // namespace
} // namespace morvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvanel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::size_t entry = 0; entry < entryNames.size(); ++entry)
        fuzz::CheckEntry(static_cast<Entry>(entry), text);
    return 0;
}
