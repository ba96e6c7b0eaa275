// SPDX-License-Identifier: GPL-3.0-or-later
// Writing numbers as texts: after a pattern, as plain whole digits, in the
// shortest form that reads back as the same number, or as amounts in cents.
// Every figure the programs show goes through these, and only they place the
// decimal separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvanel {

// The value written after a pattern of "#", "0" and ".": "#" writes a
// significant digit only, "0" always writes a digit, "." is the place of the
// decimal separator. Correctly rounded (an exact tie goes to the even digit),
// with a leading "-" when negative but never for a value written as zero. No
// separator is written when no decimal is left. A value that is not finite
// gives the empty text.
std::string FormatNumber(double value, std::string_view pattern, std::string_view decimalSeparator = ".");

// The same as FormatNumber with a pattern of a "0", the point and decimals
// "0" ("0.0000" for four), written at the end of text without reading a
// pattern: the figures of a file of loans.
void AppendFixed(std::string& text, double value, int decimals, std::string_view decimalSeparator);

// Plain decimal digits of a whole number, never in exponent form; the empty text
// when the value is not finite.
std::string NumberText(double value);

// The shortest text that reads back as the same double, never in exponent
// form, with the decimal separator given: 50000, 480,5, 416,6667. The empty
// text when the value is not finite.
std::string ShortestText(double value, std::string_view decimalSeparator);

// The same, written at the end of text: a file of loans writes millions of them.
void AppendShortest(std::string& text, double value, std::string_view decimalSeparator);

// A number of months as a message says it: whole, or with at most nine
// decimals, the last ones 0 left out, so that the 2,3 years of 12 months
// each, 27,599999999999998 as computed, are 27,6.
std::string MonthsText(double months, std::string_view decimalSeparator);

// An amount in whole cents, with its two decimals and the decimal separator
// given: 0,16, -1234,50, 1000,00. Exact for every count of cents.
std::string CentsText(std::int64_t cents, std::string_view decimalSeparator);

// The same, written at the end of text.
void AppendCents(std::string& text, std::int64_t cents, std::string_view decimalSeparator);

// French typography's separator of the groups of three digits, a narrow
// no-break space: « 77 149,60 ».
inline constexpr std::string_view thousandsSeparator = "\u202f";

// A written number with the digits of its whole part grouped by three, from
// the right, with the separator given: « 77149,60 » gives « 77 149,60 »,
// « -1234 » « -1 234 »; its sign and what follows its whole digits stay as
// they are.
std::string GroupedThousands(std::string_view number, std::string_view separator = thousandsSeparator);

} // namespace morvanel
