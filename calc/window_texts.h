// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's texts and the loan figures: the entries and the unit read
// into them, the five result texts, the warning panel's bounds and the warning
// box's prompt.
#pragma once

#include "calc/loan_figures.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvanel {

// The units of the duration entry, in the order of the unit list.
struct Unit {
    std::string_view text;
    std::int16_t factor; // months per unit
};
inline constexpr std::array<Unit, 2> unitTable{{
    {"année", 12},
    {"mois", 1},
}};

// Every word that names a unit when it is typed in the unit list's field: the
// unit table's texts, then the other words for years.
inline constexpr std::array<Unit, 5> unitWords{{
    {"année", 12},
    {"mois", 1},
    {"an", 12},
    {"ans", 12},
    {"années", 12},
}};

inline constexpr std::string_view warningTitle = "Paramètres de l'emprunt";
inline constexpr std::string_view lineBreak = "\r\n";

// Patterns of the result texts, for FormatNumber.
inline constexpr std::string_view ratePattern = "###0.####";
inline constexpr std::string_view checkPaymentPattern = "##############.00";
inline constexpr std::string_view totalCostPattern = "#############.00";
inline constexpr std::string_view costPercentPattern = "###0.0000";

// Reads the capital, payment and duration texts; months is the duration times
// unitFactor.
void ReadEntries(
    LoanFigures& figures, std::string_view capital, std::string_view payment, std::string_view duration);

// Sets unitFactor from the unit table when the text is exactly one of its units.
void SelectUnit(LoanFigures& figures, std::string_view unitText);

// The unit whose word the typed text is, in any case, without the blanks
// around it; nothing for any other text.
std::optional<Unit> TypedUnit(std::string_view text);

// The unit table's text of the unit in force.
std::string_view UnitText(std::int16_t unitFactor);

// Texts of annualRate, iterations, checkPayment, totalCost and costPercent.
std::array<std::string, 5> ResultTexts(const LoanFigures& figures, std::string_view decimalSeparator = ".");

// Texts of the two bounds for the warning panel's labels: a bound's figure, or
// a few words naming the entry that leaves it without one.
std::array<std::string, 2> BoundLabels(const Bounds& bounds);

// The warning box's prompt: six lines joined by CR LF. A bound that is not a
// number is replaced by a sentence naming the entry to change.
std::string WarningMessage(double minPayment, double minCount);

} // namespace morvanel
