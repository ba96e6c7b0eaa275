// SPDX-License-Identifier: GPL-3.0-or-later
// Writing numbers as texts, from the digits that std::to_chars gives.
#include "calc/number_writing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace morvanel {

namespace {

// Room for the 309 digits of the largest double and the point; callers add
// room for the decimals.
constexpr std::size_t wholeRoom = std::numeric_limits<double>::max_exponent10 + 2;

// The whole part and, when there is one, the decimal separator and the decimals.
void AppendDecimal(
    std::string& text, std::string_view whole, std::string_view fraction, std::string_view decimalSeparator)
{
    text.append(whole);
    if (!fraction.empty())
        text.append(decimalSeparator).append(fraction);
}

// What std::to_chars wrote, its point made the decimal separator.
void AppendWritten(std::string& text, std::string_view written, std::string_view decimalSeparator)
{
    const std::size_t point = std::min(written.find('.'), written.size());
    AppendDecimal(text, written.substr(0, point), written.substr(std::min(point + 1, written.size())),
        decimalSeparator);
}

constexpr std::array<double, 16> powersOfTen{
    1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

constexpr std::array<std::uint64_t, 20> wholeTens{1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000,
    100'000'000, 1'000'000'000, 10'000'000'000, 100'000'000'000, 1'000'000'000'000, 10'000'000'000'000,
    100'000'000'000'000, 1'000'000'000'000'000, 10'000'000'000'000'000, 100'000'000'000'000'000,
    1'000'000'000'000'000'000, 10'000'000'000'000'000'000u};

// The last count digits of value, zeros in front, written backwards from
// end, two at a time.
void WriteDigits(char* end, std::uint64_t value, std::size_t count)
{
    static constexpr char pairs[]
        = "00010203040506070809101112131415161718192021222324252627282930313233343536"
          "37383940414243444546474849505152535455565758596061626364656667686970717273"
          "7475767778798081828384858687888990919293949596979899";
    for (; count >= 2; count -= 2, value /= 100) {
        const std::size_t pair = 2 * (value % 100);
        *--end = pairs[pair + 1];
        *--end = pairs[pair];
    }
    if (count == 1)
        *--end = static_cast<char>('0' + value % 10);
}

// A count of units of the last of so many decimals (fewer than 20), written
// with its point: 7 in hundredths is 0,07. The sign only when the count is
// not zero. The text grows once, and the digits are written into it.
void AppendUnits(
    std::string& text, bool negative, std::uint64_t units, int decimals, std::string_view decimalSeparator)
{
    const auto places = static_cast<std::size_t>(decimals);
    const std::uint64_t whole = units / wholeTens[places];
    std::size_t wholeDigits = 1;
    while (wholeDigits < wholeTens.size() && whole >= wholeTens[wholeDigits])
        ++wholeDigits;
    const bool sign = negative && units > 0;
    const std::size_t at = text.size();
    text.resize(at + sign + wholeDigits + (places > 0 ? decimalSeparator.size() + places : 0));
    char* out = text.data() + at;
    if (sign)
        *out++ = '-';
    WriteDigits(out += wholeDigits, whole, wholeDigits);
    if (places == 0)
        return;
    out = std::copy(decimalSeparator.begin(), decimalSeparator.end(), out);
    WriteDigits(out + places, units - whole * wholeTens[places], places);
}

// The quick way for the amounts and rates that files are full of: the value
// in units of its last decimal, rounded once as a double, then rounded to a
// whole number. That is the rounding of the exact value unless a half lies
// within the product's rounding error (at most half its last bit, less than
// scaled / 2^52): those few, and the values too large, are left to
// std::to_chars. False when left.
bool AppendScaledAndRounded(std::string& text, double value, int decimals, std::string_view decimalSeparator)
{
    if (decimals >= static_cast<int>(powersOfTen.size()))
        return false;
    const double scaled = std::fabs(value) * powersOfTen[static_cast<std::size_t>(decimals)];
    if (!(scaled < 0x1p52))
        return false;
    // The whole part by conversion, below 2^52 exact: no call to floor.
    const double below = static_cast<double>(static_cast<std::int64_t>(scaled));
    const double aboveHalf = (scaled - below) - 0.5; // both steps exact
    if (std::fabs(aboveHalf) <= scaled * 0x1p-52)
        return false;
    AppendUnits(text, value < 0, static_cast<std::uint64_t>(below) + (aboveHalf > 0 ? 1 : 0), decimals,
        decimalSeparator);
    return true;
}

// The quick way for entries of up to four decimals, as amounts and durations
// are written: the fewest decimals whose nearest whole count of units reads
// back, divided, as the value itself. Below 2^40 units a double is closer to
// its shortest text than one unit, so that count is the shortest text's. False
// when there is none.
bool AppendFewDecimals(std::string& text, double value, std::string_view decimalSeparator)
{
    const double magnitude = std::fabs(value);
    if (magnitude == 0) // -0 keeps its sign the long way
        return false;
    for (int decimals = 1; decimals <= 4; ++decimals) {
        const double unit = powersOfTen[static_cast<std::size_t>(decimals)];
        // Rounded half away from zero by the whole part and the fraction,
        // both exact below 2^40: no call to round.
        const double scaled = magnitude * unit;
        if (!(scaled < 0x1p40))
            return false;
        const double whole = static_cast<double>(static_cast<std::int64_t>(scaled));
        const double units = whole + (scaled - whole >= 0.5 ? 1 : 0);
        if (!(units < 0x1p40))
            return false;
        if (units / unit == magnitude) {
            AppendUnits(text, value < 0, static_cast<std::uint64_t>(units), decimals, decimalSeparator);
            return true;
        }
    }
    return false;
}

} // namespace

std::string FormatNumber(double value, std::string_view pattern, std::string_view decimalSeparator)
{
    if (!std::isfinite(value))
        return {};
    const std::size_t point = std::min(pattern.find('.'), pattern.size());
    const std::string_view wholePattern = pattern.substr(0, point);
    const std::string_view decimalPattern = pattern.substr(std::min(point + 1, pattern.size()));
    const auto decimals = static_cast<int>(decimalPattern.size());
    const auto requiredDecimals = static_cast<std::size_t>(std::ranges::count(decimalPattern, '0'));

    // On the stack for patterns of up to 32 decimals.
    constexpr std::size_t stackRoom = wholeRoom + 32;
    const std::size_t room = wholeRoom + decimalPattern.size() + 1;
    std::array<char, stackRoom> stackDigits;
    std::string heapDigits(room > stackRoom ? room : 0, '\0');
    char* const digits = room > stackRoom ? heapDigits.data() : stackDigits.data();
    const auto end
        = std::to_chars(digits, digits + room, std::fabs(value), std::chars_format::fixed, decimals);
    const std::string_view written(digits, static_cast<std::size_t>(end.ptr - digits));
    std::string_view whole = written.substr(0, written.find('.'));
    std::string_view fraction = written.substr(std::min(whole.size() + 1, written.size()));
    while (fraction.size() > requiredDecimals && fraction.ends_with('0'))
        fraction.remove_suffix(1);

    const bool writtenAsZero = whole == "0" && fraction.find_first_not_of('0') == std::string_view::npos;
    if (whole == "0" && wholePattern.find('0') == std::string_view::npos)
        whole = {};

    std::string text;
    if (value < 0 && !writtenAsZero)
        text += '-';
    AppendDecimal(text, whole, fraction, decimalSeparator);
    return text;
}

void AppendFixed(std::string& text, double value, int decimals, std::string_view decimalSeparator)
{
    if (!std::isfinite(value))
        return;
    decimals = std::clamp(decimals, 0, 30);
    if (AppendScaledAndRounded(text, value, decimals, decimalSeparator))
        return;
    std::array<char, wholeRoom + 32> digits;
    const auto end = std::to_chars(
        digits.data(), digits.data() + digits.size(), std::fabs(value), std::chars_format::fixed, decimals);
    const std::string_view written(digits.data(), static_cast<std::size_t>(end.ptr - digits.data()));
    if (value < 0 && written.find_first_not_of("0.") != std::string_view::npos)
        text += '-';
    AppendWritten(text, written, decimalSeparator);
}

std::string NumberText(double value)
{
    return FormatNumber(value, "0");
}

std::string ShortestText(double value, std::string_view decimalSeparator)
{
    std::string text;
    AppendShortest(text, value, decimalSeparator);
    return text;
}

void AppendShortest(std::string& text, double value, std::string_view decimalSeparator)
{
    if (!std::isfinite(value))
        return;
    // Whole amounts and durations, the most common, take the integer's quicker way.
    if (std::fabs(value) < 1e15 && static_cast<double>(static_cast<long long>(value)) == value
        && !(value == 0 && std::signbit(value))) {
        std::array<char, 24> digits;
        const auto end
            = std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<long long>(value));
        text.append(digits.data(), end.ptr);
        return;
    }
    if (AppendFewDecimals(text, value, decimalSeparator))
        return;
    // Room for the 309 digits of the largest double, or the 324 decimals of the smallest.
    std::array<char, 330> digits;
    const auto end
        = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    AppendWritten(text, std::string_view(digits.data(), static_cast<std::size_t>(end.ptr - digits.data())),
        decimalSeparator);
}

std::string MonthsText(double months, std::string_view decimalSeparator)
{
    return FormatNumber(months, "0.#########", decimalSeparator);
}

std::string CentsText(std::int64_t cents, std::string_view decimalSeparator)
{
    std::string text;
    AppendCents(text, cents, decimalSeparator);
    return text;
}

void AppendCents(std::string& text, std::int64_t cents, std::string_view decimalSeparator)
{
    // The magnitude as unsigned, which holds that of the most negative count too.
    const std::uint64_t magnitude
        = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    AppendUnits(text, cents < 0, magnitude, 2, decimalSeparator);
}

std::string GroupedThousands(std::string_view number, std::string_view separator)
{
    const std::size_t first = number.starts_with('-') ? 1 : 0;
    const std::size_t end = std::min(number.find_first_not_of("0123456789", first), number.size());
    std::string grouped(number.substr(0, first));
    for (std::size_t i = first; i < end; ++i) {
        if (i > first && (end - i) % 3 == 0)
            grouped.append(separator);
        grouped += number[i];
    }
    grouped.append(number.substr(end));
    return grouped;
}

} // namespace morvanel
