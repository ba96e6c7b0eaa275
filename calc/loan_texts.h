// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/loan_figures.h"

#include <array>
#include <cstddef>
#include <cstdint>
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

inline constexpr std::string_view warningTitle = "Paramètres de l'emprunt";
inline constexpr std::string_view lineBreak = "\r\n";

// Patterns of the result texts: "#" writes a significant digit only, "0" always
// writes a digit, "." is the place of the decimal separator.
inline constexpr std::string_view ratePattern = "###0.####";
inline constexpr std::string_view checkPaymentPattern = "##############.00";
inline constexpr std::string_view totalCostPattern = "#############.00";
inline constexpr std::string_view costPercentPattern = "###0.0000";

// The number that the text begins with, 0 when it begins with none; whatever
// follows it is ignored. Amounts are read the ways French offers, statements,
// spreadsheets and pastes write them:
// - Blanks may lead: space, tab, U+00A0, U+202F, U+2009, U+2007. A sign "-" or
//   "+" must stand right before the digits ("- 5" reads 0).
// - The integer part's digits may be grouped by runs of blanks or apostrophes
//   (' and U+2019) between digits, of any size ("50 000", "50'000").
// - Or by dots or by commas, when every group after the first has exactly
//   three digits and either the other separator follows as the decimal
//   separator ("1.234,56", "1,234.56") or the same one stands between groups
//   more than once ("12.345.678", and "12.345.678." with its last dot left over).
// - Otherwise the first "," or "." is the decimal separator and the number ends
//   before any second one: "50.000" reads 50, "1,5,3" 1.5, "1.2.3" 1.2 and
//   "1.234.5" 1.234. A number is grouped one way only: after blanks or
//   apostrophes a dot or a comma is the decimal separator ("1'234.56" reads
//   1234.56, "1 234.567,8" reads 1234.567).
// - No blank among the decimals. An exponent is "e" or "E", an optional sign and
//   at least one digit, right after the number ("2,5E-3"); an "e" without them
//   ends the number ("5 euros" reads 5). No hexadecimal, "inf" or "nan".
// - Full-width digits, comma, full stop and minus read as the ASCII ones.
//   Invisible format characters (U+200B, U+200E, U+200F, U+202A to U+202E,
//   U+2066 to U+2069, U+FEFF) are skipped wherever they stand.
// The digits are rounded correctly, however many. A number too large for a
// double reads as ±infinity, one too small as ±0, however far its exponent
// ("1e999999999999" reads +infinity). The time is linear in the text's length.
double ReadNumber(std::string_view text);

// The same reading, with the length in bytes of the number read: where the rest
// of the text begins, after the last digit, separator or exponent digit read,
// with the blanks and invisible characters before it; "5 €" has length 1 and
// "1.234,56" length 8. The length is 0 when the text does not begin with a number.
struct LeadingNumber {
    double value;
    std::size_t length;
};
LeadingNumber ReadLeadingNumber(std::string_view text);

// Reads the capital, payment and duration texts; months is the duration times
// unitFactor.
void ReadEntries(
    LoanFigures& figures, std::string_view capital, std::string_view payment, std::string_view duration);

// Sets unitFactor from the unit table when the text is exactly one of its units.
void SelectUnit(LoanFigures& figures, std::string_view unitText);

// The value written after a pattern, correctly rounded (an exact tie goes to the
// even digit), with a leading "-" when negative but never for a value written
// as zero. No separator is written when no decimal is left. A value that is not
// finite gives the empty text.
std::string FormatNumber(double value, std::string_view pattern, std::string_view decimalSeparator = ".");

// Plain decimal digits of a whole number, never in exponent form; the empty text
// when the value is not finite.
std::string NumberText(double value);

// Texts of annualRate, iterations, checkPayment, totalCost and costPercent.
std::array<std::string, 5> ResultTexts(const LoanFigures& figures, std::string_view decimalSeparator = ".");

// Texts of the two bounds for the warning panel's labels: a bound's figure, or
// a few words naming the entry that leaves it without one.
std::array<std::string, 2> BoundLabels(const Bounds& bounds);

// The warning box's prompt: six lines joined by CR LF. A bound that is not a
// number is replaced by a sentence naming the entry to change.
std::string WarningMessage(double minPayment, double minCount);

} // namespace morvanel
