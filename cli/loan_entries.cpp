// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a loan's entries from the command line's options or a file's columns.
#include "cli/loan_entries.h"

#include "calc/number_reading.h"
#include "calc/number_writing.h"
#include "calc/window_texts.h"
#include "cli/quoted_text.h"
#include "cli/word_key.h"

#include <algorithm>

namespace morvanel {

namespace {

// What a number entry may be followed by, and the values it takes.
enum class Suffix { None, Currency, Percent, Unit };
enum class Range { Positive, NotNegative };

struct NumberEntry {
    Entry entry;
    Suffix suffix;
    Range range;
    std::string_view rule; // said of a value out of its range
};
constexpr std::array<NumberEntry, 7> numberEntries{{
    {Entry::Capital, Suffix::Currency, Range::Positive, "le capital doit être positif"},
    {Entry::Payment, Suffix::Currency, Range::Positive, "la mensualité doit être positive"},
    {Entry::Duration, Suffix::Unit, Range::Positive, "la durée doit être positive"},
    {Entry::Rate, Suffix::Percent, Range::NotNegative, "le taux doit être positif ou nul"},
    {Entry::Fees, Suffix::Currency, Range::NotNegative, "les frais doivent être positifs ou nuls"},
    {Entry::Insurance, Suffix::Currency, Range::NotNegative, "l'assurance doit être positive ou nulle"},
    {Entry::InsuranceRate, Suffix::Percent, Range::NotNegative,
        "le taux d'assurance doit être positif ou nul"},
}};

constexpr std::array<std::string_view, 2> currencySigns{"€", "EUR"};
constexpr std::array<std::string_view, 1> percentSigns{"%"};

// The words of an optional insurance, as they fold, and what they say.
struct YesOrNo {
    std::string_view key;
    bool yes;
};
constexpr std::array<YesOrNo, 4> yesOrNoWords{{{"oui", true}, {"o", true}, {"non", false}, {"n", false}}};

// Whether what follows the number is allowed: nothing, or one sign of the
// suffix; the text has no blank at either end.
bool OnlySuffixLeft(std::string_view rest, Suffix suffix)
{
    rest = TrimBlanks(rest);
    const auto isSign = [rest](std::string_view sign) { return rest == sign; };
    if (suffix == Suffix::Currency && std::ranges::any_of(currencySigns, isSign))
        return true;
    if (suffix == Suffix::Percent && std::ranges::any_of(percentSigns, isSign))
        return true;
    if (suffix == Suffix::Unit && UnitMonths(rest))
        return true;
    return rest.empty();
}

// The contract rates that are most likely written otherwise than meant: 0,035
// for 3,5 %, or 350 for 3,50 %.
constexpr double leastLikelyRatePercent = 0.1;
constexpr double mostLikelyRatePercent = 100;

// The note of a contract rate outside the likely ones, which is computed as
// written; empty for others.
std::string RateNote(std::string_view text, double ratePercent)
{
    if (ratePercent == 0 || (ratePercent >= leastLikelyRatePercent && ratePercent <= mostLikelyRatePercent))
        return {};
    const std::string read
        = "le taux " + Quoted(TrimBlanks(text)) + " se lit " + ShortestText(ratePercent, ",") + " % l'an";
    if (ratePercent > mostLikelyRatePercent)
        return read + ", plus de 100 % l'an";
    // The rate as a fraction, in percent, to the digits that a rate has.
    const std::string meant = FormatNumber(ratePercent * 100, "0.##########", ",");
    return read + ", moins de 0,1 % l'an : pour " + meant + " % l'an, écrivez " + meant;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An amount whose only separator is followed by exactly three digits, such
// as "50.000" or "1,500", which some write for 50000 and 1500: the note that
// says how it was read and how to write the other meaning; empty for others.
// Only a group of one to three digits, the first not 0, can be read as
// thousands: "0,345" and "1234,567" have one meaning.
std::string AmbiguityNote(std::string_view number, double value)
{
    std::string_view digits = number;
    if (digits.starts_with('-') || digits.starts_with('+'))
        digits.remove_prefix(1);
    // Ambiguous: one to three digits, a point or a comma, and three digits.
    if (digits.size() < 5 || digits.size() > 7 || digits.front() == '0')
        return {};
    const std::size_t separator = digits.size() - 4;
    if ((digits[separator] != '.' && digits[separator] != ',')
        || !std::ranges::all_of(digits.substr(0, separator), IsDigit)
        || !std::ranges::all_of(digits.substr(separator + 1), IsDigit))
        return {};
    const std::string whole
        = std::string(digits.substr(0, separator)) + std::string(digits.substr(separator + 1));
    const std::string grouped
        = std::string(digits.substr(0, separator)) + " " + std::string(digits.substr(separator + 1));
    const bool point = digits[separator] == '.';
    return Quoted(number) + " se lit " + ShortestText(value, point ? "." : ",") + ", "
        + (point ? "le point" : "la virgule") + " séparant les décimales ; pour " + whole + ", écrivez "
        + whole + " ou « " + grouped + " »";
}

struct Reading {
    std::optional<double> value;
    std::optional<EntryError> error;
    std::string note;
    std::optional<std::int16_t> unitMonths; // of a unit written after a duration
};

Reading Refused(Entry entry, EntryError::Kind kind, std::string_view text)
{
    return {{}, EntryError{entry, kind, std::string(text)}, {}, {}};
}

Reading ReadNumberEntry(const NumberEntry& number, std::string_view text)
{
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty())
        return Refused(number.entry, EntryError::Kind::Empty, text);
    const LeadingNumber read = ReadLeadingNumber(trimmed);
    if (read.length == 0 || !OnlySuffixLeft(trimmed.substr(read.length), number.suffix))
        return Refused(number.entry, EntryError::Kind::NotANumber, text);
    const bool inRange = number.range == Range::Positive ? read.value > 0 : read.value >= 0;
    if (!inRange)
        return Refused(number.entry, EntryError::Kind::OutOfRange, text);
    std::string note = number.suffix == Suffix::Currency
        ? AmbiguityNote(TrimBlanks(trimmed.substr(0, read.length)), read.value)
        : std::string();
    if (number.entry == Entry::Rate)
        note = RateNote(text, read.value);
    const std::string_view rest = TrimBlanks(trimmed.substr(read.length));
    const auto unitMonths = number.suffix == Suffix::Unit && !rest.empty() ? UnitMonths(rest) : std::nullopt;
    return {read.value, {}, std::move(note), unitMonths};
}

std::optional<double>& ValueOf(Loan& loan, Entry entry)
{
    switch (entry) {
    case Entry::Capital:
        return loan.capital;
    case Entry::Payment:
        return loan.payment;
    case Entry::Duration:
        return loan.months;
    case Entry::Rate:
        return loan.ratePercent;
    default:
        return loan.insuranceRatePercent;
    }
}

} // namespace

bool Loan::WithCosts() const
{
    return written[EntryIndex(Entry::Fees)] || written[EntryIndex(Entry::Insurance)]
        || written[EntryIndex(Entry::InsuranceRate)];
}

std::optional<std::int16_t> UnitMonths(std::string_view text)
{
    // The units as the window writes them, the most common, need no folding.
    for (const Unit& unit : unitTable) {
        if (text == unit.text)
            return unit.factor;
    }
    const std::string key = WordKey(text);
    for (const Unit& unit : unitWords) {
        if (key == WordKey(unit.text))
            return unit.factor;
    }
    return {};
}

std::optional<EntryError> ReadLoanInto(const LoanEntries& entries, Loan& loan)
{
    loan.written = entries;
    std::int16_t unitFactor = 1; // months per unit of the duration
    if (const auto& unit = entries[EntryIndex(Entry::Unit)]) {
        if (TrimBlanks(*unit).empty())
            return EntryError{Entry::Unit, EntryError::Kind::Empty, std::string(*unit)};
        const auto months = UnitMonths(*unit);
        if (!months)
            return EntryError{Entry::Unit, EntryError::Kind::NotAUnit, std::string(*unit)};
        unitFactor = *months;
    }
    if (const auto& optional = entries[EntryIndex(Entry::InsuranceOptional)];
        optional && !TrimBlanks(*optional).empty()) {
        const auto word = std::ranges::find(yesOrNoWords, WordKey(*optional), &YesOrNo::key);
        if (word == yesOrNoWords.end())
            return EntryError{
                Entry::InsuranceOptional, EntryError::Kind::NotAYesOrNo, std::string(*optional)};
        loan.insuranceOptional = word->yes;
    }
    for (const NumberEntry& number : numberEntries) {
        const auto& text = entries[EntryIndex(number.entry)];
        if (!text)
            continue;
        Reading reading = ReadNumberEntry(number, *text);
        if (reading.error)
            return *reading.error;
        if (!reading.note.empty())
            loan.notes.push_back(std::move(reading.note));
        // A unit written after the duration is the one meant: « 20 ans ».
        if (reading.unitMonths)
            unitFactor = *reading.unitMonths;
        if (number.entry == Entry::Fees)
            loan.fees = *reading.value;
        else if (number.entry == Entry::Insurance)
            loan.insurance = *reading.value;
        else
            ValueOf(loan, number.entry) = reading.value;
    }
    // The months that ReadEntries makes of the same texts.
    if (loan.months)
        *loan.months = *loan.months * static_cast<double>(unitFactor);
    return {};
}

AmountReading ReadAmountText(std::string_view text)
{
    // Read as the fees are, which are an amount of 0 or more.
    constexpr NumberEntry amount{Entry::Fees, Suffix::Currency, Range::NotNegative, {}};
    Reading reading = ReadNumberEntry(amount, text);
    if (reading.error)
        return {{}, reading.error->kind, {}};
    return {reading.value, {}, std::move(reading.note)};
}

std::variant<Loan, EntryError> ReadLoan(const LoanEntries& entries)
{
    Loan loan;
    if (auto error = ReadLoanInto(entries, loan))
        return std::move(*error);
    return loan;
}

std::string OptionName(Entry entry)
{
    std::string name = "--" + std::string(EntryName(entry));
    std::ranges::replace(name, '_', '-');
    return name;
}

std::string EntryPlace(Entry entry, EntrySource source)
{
    return source == EntrySource::Option ? "l'option " + OptionName(entry)
                                         : "la colonne " + std::string(EntryName(entry));
}

std::string EntryErrorText(const EntryError& error, EntrySource source)
{
    const std::string where = EntryPlace(error.entry, source);
    const std::string value = "la valeur " + Quoted(error.text) + " de " + where;
    switch (error.kind) {
    case EntryError::Kind::Empty:
        return where + " n'a pas de valeur";
    case EntryError::Kind::NotANumber:
        return value + " n'est pas un nombre";
    case EntryError::Kind::NotAUnit:
        return value + " n'est pas une unité : mois ou année";
    case EntryError::Kind::NotAYesOrNo:
        return value + " n'est ni oui ni non";
    case EntryError::Kind::OutOfRange: {
        const auto number = std::ranges::find(numberEntries, error.entry, &NumberEntry::entry);
        return value + " ne convient pas : " + std::string(number->rule);
    }
    }
    return {};
}

} // namespace morvanel
