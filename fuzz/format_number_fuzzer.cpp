// SPDX-License-Identifier: GPL-3.0-or-later
// FormatNumber with the four result patterns and three separators, NumberText,
// the writer of fixed decimals against FormatNumber, the shortest text against
// std::to_chars, and the quick reading of plain numbers against the full one,
// on every double: infinities and NaNs included. The input is a run
// of up to four 8-byte bit patterns in the machine's byte order, a short last
// one padded with zero bytes; what follows is left unread.

#include "calc/number_reading.h"
#include "calc/number_writing.h"
#include "calc/window_texts.h"
#include "fuzz/text_checks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace morvanel::fuzz {
namespace {

constexpr std::array<std::string_view, 4> patterns{
    ratePattern, checkPaymentPattern, totalCostPattern, costPercentPattern};
// The Arabic decimal separator stands for any separator of several bytes.
constexpr std::array<std::string_view, 3> separators{".", ",", "\u066b"};

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The value of a decimal text written with "." or ",", read by std::from_chars
// alone.
double DecimalValue(std::string_view text)
{
    std::string decimal(text);
    std::ranges::replace(decimal, ',', '.');
    const std::size_t digits = decimal.starts_with('-') ? 1 : 0;
    if (decimal.compare(digits, 1, ".") == 0)
        decimal.insert(digits, "0");
    double value = 0;
    const auto end = decimal.data() + decimal.size();
    const auto read = std::from_chars(decimal.data(), end, value);
    Require(read.ec == std::errc{} && read.ptr == end);
    return value;
}

bool HasNonZeroDigit(std::string_view text)
{
    return text.find_first_of("123456789") != std::string_view::npos;
}

void CheckFormat(double value, std::string_view pattern, std::string_view separator)
{
    const std::string text = FormatNumber(value, pattern, separator);
    if (!std::isfinite(value)) {
        Require(text.empty());
        return;
    }
    RequireFigure(text, pattern, separator);
    Require(text.starts_with('-') == (value < 0 && HasNonZeroDigit(text)));
    if (separator.size() != 1)
        return;

    // ReadNumber gives back the decimal written, never "-0" as FormatNumber
    // writes no sign for zero, and that decimal is the value rounded to the
    // pattern's last decimal.
    const double read = ReadNumber(text);
    Require(SameBits(read, DecimalValue(text)));
    const auto decimals
        = static_cast<double>(pattern.size() - std::min(pattern.find('.'), pattern.size() - 1) - 1);
    const double halfUnit = 0.5 * std::pow(10.0, -decimals);
    const double slack = std::ldexp(std::max({std::fabs(value), std::fabs(read), halfUnit}), -48);
    Require(std::fabs(read - value) <= halfUnit + slack);
}

// The writer of fixed decimals writes what FormatNumber writes after the
// pattern of as many "0" decimals, byte for byte.
void CheckFixed(double value)
{
    for (int decimals = 0; decimals <= 8; ++decimals) {
        const std::string pattern
            = decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
        // The value, and the half of its last decimal and that half's
        // neighbours, where a quick rounding would slip.
        const double unit = std::pow(10.0, -decimals);
        const double half = (std::floor(value / unit) + 0.5) * unit;
        for (const double written :
            {value, half, std::nextafter(half, 0.0), std::nextafter(half, std::copysign(HUGE_VAL, half))})
            for (const std::string_view separator : separators) {
                std::string fixed = "avant";
                AppendFixed(fixed, written, decimals, separator);
                Require(fixed == "avant" + FormatNumber(written, pattern, separator));
            }
    }
}

// The shortest text is std::to_chars's, for the value and for it in units of
// few decimals, where the quick writing takes over.
void CheckShortest(double value)
{
    if (!std::isfinite(value))
        return;
    for (const double written : {value, std::round(value) / 100, std::round(value) / 10'000}) {
        std::array<char, 400> digits;
        const auto end
            = std::to_chars(digits.data(), digits.data() + digits.size(), written, std::chars_format::fixed);
        std::string text = "avant";
        AppendShortest(text, written, ".");
        Require(text == "avant" + std::string(digits.data(), end.ptr));
    }
}

// Plain entries, read the quick way, read as the full reading reads them: the
// same text with a blank before it takes the full reading.
void CheckPlainReading(double value)
{
    if (!std::isfinite(value))
        return;
    for (const std::string_view separator : {".", ","}) {
        const std::string text = ShortestText(value, separator);
        const LeadingNumber quick = ReadLeadingNumber(text);
        const LeadingNumber full = ReadLeadingNumber("\u200b" + text);
        Require(SameBits(quick.value, full.value) && quick.length + 3 == full.length);
    }
}

void CheckWhole(double value)
{
    const double whole = std::trunc(value);
    const std::string text = NumberText(whole);
    if (!std::isfinite(whole)) {
        Require(text.empty());
        return;
    }
    RequireFigure(text, "0", ".");
    Require(text.starts_with('-') == (whole < 0));
    Require(ReadNumber(text) == whole); // -0 is written "0"
}

} // namespace
} // namespace morvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvanel;
    std::size_t at = 0;
    do {
        std::uint64_t bits = 0;
        if (at < size)
            std::memcpy(&bits, data + at, std::min<std::size_t>(sizeof bits, size - at));
        const auto value = std::bit_cast<double>(bits);
        for (const std::string_view pattern : fuzz::patterns) {
            for (const std::string_view separator : fuzz::separators)
                fuzz::CheckFormat(value, pattern, separator);
        }
        fuzz::CheckWhole(value);
        fuzz::CheckFixed(value);
        fuzz::CheckShortest(value);
        fuzz::CheckPlainReading(value);
        at += sizeof bits;
    } while (at < size && at < 4 * sizeof(std::uint64_t));
    return 0;
}
