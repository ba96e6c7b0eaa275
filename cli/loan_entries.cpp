// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/loan_entries.h"

#include "calc/loan_texts.h"

#include <algorithm>

namespace morvanel {

namespace {

// Space, tab, no-break space, figure space, thin space, narrow no-break space.
constexpr std::array<std::string_view, 6> blanks{" ", "\t", "\u00a0", "\u2007", "\u2009", "\u202f"};
constexpr std::array<std::string_view, 2> currencySigns{"€", "EUR"};

// Whether a blank can begin or end with the byte: most texts are passed over
// at their first byte.
bool FirstOfABlank(char c)
{
    return std::ranges::any_of(blanks, [c](std::string_view b) { return b.front() == c; });
}

bool LastOfABlank(char c)
{
    return std::ranges::any_of(blanks, [c](std::string_view b) { return b.back() == c; });
}

std::string_view TrimLeft(std::string_view text)
{
    while (!text.empty() && FirstOfABlank(text.front())) {
        const auto blank = std::ranges::find_if(blanks, [text](auto b) { return text.starts_with(b); });
        if (blank == blanks.end())
            break;
        text.remove_prefix(blank->size());
    }
    return text;
}

std::string_view TrimRight(std::string_view text)
{
    while (!text.empty() && LastOfABlank(text.back())) {
        const auto blank = std::ranges::find_if(blanks, [text](auto b) { return text.ends_with(b); });
        if (blank == blanks.end())
            break;
        text.remove_suffix(blank->size());
    }
    return text;
}

// Whether what follows the number is allowed: nothing, or a currency sign
// when currencyAllowed; the text has no blank at either end.
bool OnlyCurrencyLeft(std::string_view rest, bool currencyAllowed)
{
    rest = TrimLeft(rest);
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

std::string_view EntryName(Entry entry)
{
    return entryNames[static_cast<std::size_t>(entry)];
}

} // namespace

std::string_view TrimBlanks(std::string_view text)
{
    return TrimRight(TrimLeft(text));
}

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
        return "la valeur « " + error.text + " » de " + where + " n'est pas un nombre";
    case EntryError::Kind::NotAUnit:
        return "la valeur « " + error.text + " » de " + where + " n'est pas une unité : mois ou année";
    }
    return {};
}

} // namespace morvanel
