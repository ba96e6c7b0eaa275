// SPDX-License-Identifier: GPL-3.0-or-later
// ReadNumber on any bytes, against a second reading: the same rules scanned
// here, and the digits converted by the C library's strtod instead of
// std::from_chars. The input is the entry text itself.

#include "calc/loan_texts.h"
#include "fuzz/text_checks.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace morvanel::fuzz {
namespace {

constexpr std::array<std::string_view, 4> blanks{" ", "\t", "\u00a0", "\u202f"};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the blank that the text starts with, 0 for none.
std::size_t BlankAt(std::string_view text)
{
    for (const std::string_view blank : blanks) {
        if (text.starts_with(blank))
            return blank.size();
    }
    return 0;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos)
{
    while (std::size_t length = BlankAt(text.substr(pos)))
        pos += length;
    return pos;
}

double ExpectedValue(std::string_view text)
{
    std::size_t pos = SkipBlanks(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';

    // Digits, and runs of blanks that have digits on both sides.
    std::string decimal;
    for (;;) {
        while (pos < text.size() && IsDigit(text[pos]))
            decimal += text[pos++];
        const std::size_t next = SkipBlanks(text, pos);
        if (decimal.empty() || next == pos || next >= text.size() || !IsDigit(text[next]))
            break;
        pos = next;
    }
    bool anyDigit = !decimal.empty();
    if (pos < text.size() && (text[pos] == ',' || text[pos] == '.')) {
        decimal += '.';
        for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos) {
            decimal += text[pos];
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0;
    // Overflow gives HUGE_VAL, an infinity; underflow the rounded value or 0.
    const double value = std::strtod(decimal.c_str(), nullptr);
    return negative ? -value : value;
}

} // namespace
} // namespace morvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvanel;
    // Over the input itself, so that AddressSanitizer sees any read past its end.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = ReadNumber(text);
    // Bit for bit, so that "-0" must read as -0 and "-" alone as +0.
    fuzz::Require(
        std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(fuzz::ExpectedValue(text)));
    return 0;
}
