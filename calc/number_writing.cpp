// SPDX-License-Identifier: GPL-3.0-or-later
// Writing numbers as texts, from the digits that std::to_chars gives.
#include "calc/number_writing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace morvanel {

namespace {

// Room for the 309 digits of the largest double, the point and the decimals.
constexpr std::size_t wholeRoom = std::numeric_limits<double>::max_exponent10 + 2;

// The whole part and, when there is one, the decimal separator and the decimals.
void AppendDecimal(
    std::string& text, std::string_view whole, std::string_view fraction, std::string_view decimalSeparator)
{
    text.append(whole);
    if (!fraction.empty())
        text.append(decimalSeparator).append(fraction);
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
    std::array<char, wholeRoom + 32> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), std::fabs(value),
        std::chars_format::fixed, std::clamp(decimals, 0, 30));
    const std::string_view written(digits.data(), static_cast<std::size_t>(end.ptr - digits.data()));
    const std::size_t point = std::min(written.find('.'), written.size());
    if (value < 0 && written.find_first_not_of("0.") != std::string_view::npos)
        text += '-';
    AppendDecimal(text, written.substr(0, point), written.substr(std::min(point + 1, written.size())),
        decimalSeparator);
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
    if (std::trunc(value) == value && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value))) {
        std::array<char, 24> digits;
        const auto end
            = std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<long long>(value));
        text.append(digits.data(), end.ptr);
        return;
    }
    // Room for the 309 digits of the largest double, or the 324 decimals of the smallest.
    std::array<char, 330> digits;
    const auto end
        = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    const std::string_view written(digits.data(), static_cast<std::size_t>(end.ptr - digits.data()));
    const std::size_t point = std::min(written.find('.'), written.size());
    AppendDecimal(text, written.substr(0, point), written.substr(std::min(point + 1, written.size())),
        decimalSeparator);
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
    if (cents < 0)
        text += '-';
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude / 100);
    text.append(digits.data(), end.ptr).append(decimalSeparator);
    const auto hundredths = static_cast<char>(magnitude % 100);
    text += static_cast<char>('0' + hundredths / 10);
    text += static_cast<char>('0' + hundredths % 10);
}

} // namespace morvanel
