// SPDX-License-Identifier: GPL-3.0-or-later
// Reading numbers from texts as people type and paste them: the window's
// entries and the command line's options and columns.
#pragma once

#include <cstddef>
#include <string_view>

namespace morvanel {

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

// The text without the blanks and invisible format characters, the ones that
// the number reading passes over, at either end.
std::string_view TrimBlanks(std::string_view text);

} // namespace morvanel
