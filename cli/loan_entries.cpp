// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a loan's entries from the command line's options or a file's columns.
#include "cli/loan_entries.h"

#include "calc/number_reading.h"
#include "calc/window_texts.h"
#include "cli/quoted_text.h"

#include <algorithm>

namespace morvanel {

namespace {

constexpr std::array<std::string_view, 2> currencySigns{"€", "EUR"};

// Whether what follows the number is allowed: nothing, or a currency sign
// when currencyAllowed; the text has no blank at either end.
bool OnlyCurrencyLeft(std::string_view rest, bool currencyAllowed)
{
    rest = TrimBlanks(rest);
    if (currencyAllowed) {
        const auto sign = std::ranges::find_if(currencySigns, [rest](auto s) { return rest == s; });
        if (sign != currencySigns.end())
            return true;
    }
    return rest.empty();
}

struct Reading {
    std::optional<double> value;
    std::optional<EntryError> error;
};

Reading ReadWhole(Entry entry, std::string_view text, bool currencyAllowed)
{
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty())
        return {{}, EntryError{entry, EntryError::Kind::Empty, std::string(text)}};
    const LeadingNumber number = ReadLeadingNumber(trimmed);
    if (number.length == 0 || !OnlyCurrencyLeft(trimmed.substr(number.length), currencyAllowed))
        return {{}, EntryError{entry, EntryError::Kind::NotANumber, std::string(text)}};
    return {number.value, {}};
}

std::optional<std::string_view> UnitText(std::string_view text)
{
    if (text == "annee")
        return unitTable[0].text;
    const auto unit = std::ranges::find_if(unitTable, [text](const Unit& u) { return u.text == text; });
    if (unit == unitTable.end())
        return {};
    return unit->text;
}

// A unit is no number: only its error matters here.
Reading ReadUnit(const std::optional<std::string_view>& text)
{
    if (!text)
        return {};
    const std::string_view trimmed = TrimBlanks(*text);
    if (trimmed.empty())
        return {{}, EntryError{Entry::Unit, EntryError::Kind::Empty, std::string(*text)}};
    if (!UnitText(trimmed))
        return {{}, EntryError{Entry::Unit, EntryError::Kind::NotAUnit, std::string(*text)}};
    return {};
}

} // namespace

std::variant<Loan, EntryError> ReadLoan(const LoanEntries& entries)
{
    const Reading readings[] = {
        ReadWhole(Entry::Capital, entries.capital, true),
        ReadWhole(Entry::Payment, entries.payment, true),
        ReadWhole(Entry::Duration, entries.duration, false),
        ReadUnit(entries.unit),
        entries.fees ? ReadWhole(Entry::Fees, *entries.fees, true) : Reading{0.0, {}},
        entries.insurance ? ReadWhole(Entry::Insurance, *entries.insurance, true) : Reading{0.0, {}},
    };
    for (const Reading& reading : readings) {
        if (reading.error)
            return *reading.error;
    }

    // The numbers that ReadEntries reads from the same texts.
    Loan loan;
    loan.figures.unitFactor = 1;
    if (entries.unit)
        SelectUnit(loan.figures, *UnitText(TrimBlanks(*entries.unit)));
    loan.figures.capital = *readings[0].value;
    loan.figures.payment = *readings[1].value;
    loan.figures.months = *readings[2].value * static_cast<double>(loan.figures.unitFactor);
    loan.fees = *readings[4].value;
    loan.insurance = *readings[5].value;
    loan.written = entries;
    return loan;
}

std::string EntryErrorText(const EntryError& error, EntrySource source)
{
    const std::string where = source == EntrySource::Option
        ? "l'option --" + std::string(EntryName(error.entry))
        : "la colonne " + std::string(EntryName(error.entry));
    switch (error.kind) {
    case EntryError::Kind::Empty:
        return where + " n'a pas de valeur";
    case EntryError::Kind::NotANumber:
        return "la valeur " + Quoted(error.text) + " de " + where + " n'est pas un nombre";
    case EntryError::Kind::NotAUnit:
        return "la valeur " + Quoted(error.text) + " de " + where + " n'est pas une unité : mois ou année";
    }
    return {};
}

} // namespace morvanel
