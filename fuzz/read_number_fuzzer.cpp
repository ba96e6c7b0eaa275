// SPDX-License-Identifier: GPL-3.0-or-later
// ReadLeadingNumber on any bytes, against a second reading written apart: the
// text first turned into plain ASCII signs by a list of the characters written
// out in UTF-8, the rules then applied to that plain text, and the digits
// converted by the C library's strtod instead of std::from_chars. The value
// must agree bit for bit and the length byte for byte; the number read must
// read the same on its own, and ReadNumber must give its value.

#include "calc/number_reading.h"
#include "fuzz/text_checks.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvanel::fuzz {
namespace {

// The characters that mean something to the reading, and the ASCII sign each
// stands for: ' ' for a blank, 'e' for an exponent letter, '\0' for the
// invisible ones, which are dropped.
constexpr std::array<std::pair<std::string_view, char>, 33> known{{
    {"\t", ' '},
    {"E", 'e'},
    {"\u00a0", ' '},
    {"\u202f", ' '},
    {"\u2009", ' '},
    {"\u2007", ' '},
    {"\u2019", '\''},
    {"\uff0c", ','},
    {"\uff0e", '.'},
    {"\uff0d", '-'},
    {"\uff10", '0'},
    {"\uff11", '1'},
    {"\uff12", '2'},
    {"\uff13", '3'},
    {"\uff14", '4'},
    {"\uff15", '5'},
    {"\uff16", '6'},
    {"\uff17", '7'},
    {"\uff18", '8'},
    {"\uff19", '9'},
    {"\u200b", '\0'},
    {"\u200e", '\0'},
    {"\u200f", '\0'},
    {"\u202a", '\0'},
    {"\u202b", '\0'},
    {"\u202c", '\0'},
    {"\u202d", '\0'},
    {"\u202e", '\0'},
    {"\u2066", '\0'},
    {"\u2067", '\0'},
    {"\u2068", '\0'},
    {"\u2069", '\0'},
    {"\ufeff", '\0'},
}};

// The text as plain signs, with the byte where each one's character ends, up
// to the first sign that no number holds. Other ASCII bytes stand for
// themselves, any other byte for '?'.
struct Plain {
    std::string signs;
    std::vector<std::size_t> ends;
};

constexpr std::string_view numberSigns = "0123456789+-.,' e";

Plain PlainSigns(std::string_view text)
{
    Plain plain;
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view rest = text.substr(at);
        const auto* match = known.begin();
        // Every known character but the tab and "E" begins beyond ASCII.
        if (static_cast<unsigned char>(rest[0]) >= 0x80 || rest[0] == '\t' || rest[0] == 'E') {
            while (match != known.end() && !rest.starts_with(match->first))
                ++match;
        } else {
            match = known.end();
        }
        const bool ascii = static_cast<unsigned char>(rest[0]) < 0x80;
        const char sign = match != known.end() ? match->second : ascii ? rest[0] : '?';
        at += match == known.end() ? 1 : match->first.size();
        if (match != known.end() && sign == '\0')
            continue;
        plain.signs += sign;
        plain.ends.push_back(at);
        if (numberSigns.find(sign) == std::string_view::npos)
            break;
    }
    return plain;
}

bool Digit(const std::string& s, std::size_t i)
{
    return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

bool Is(const std::string& s, std::size_t i, std::string_view any)
{
    return i < s.size() && any.find(s[i]) != std::string_view::npos;
}

// Moves i over the digits at i, appending them to to.
void TakeDigits(const std::string& s, std::size_t& i, std::string& to)
{
    while (Digit(s, i))
        to += s[i++];
}

struct Expected {
    double value;
    std::size_t length;
};

Expected ExpectedNumber(std::string_view text)
{
    const Plain plain = PlainSigns(text);
    const std::string& s = plain.signs;
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos)
        return {0, 0};
    const bool negative = s[i] == '-';
    if (Is(s, i, "+-"))
        ++i;

    // The integer part, its digits grouped by runs of blanks and apostrophes.
    std::string whole;
    bool marked = false;
    TakeDigits(s, i, whole);
    while (!whole.empty()) {
        std::size_t k = i;
        while (Is(s, k, " '"))
            ++k;
        if (k == i || !Digit(s, k))
            break;
        marked = true;
        i = k;
        TakeDigits(s, i, whole);
    }

    // Or by a dot or a comma: groups of three digits after each, the other
    // separator after the first group or the same one twice at least.
    char groupedBy = '\0';
    if (!whole.empty() && !marked && Is(s, i, ".,")) {
        const char by = s[i];
        std::size_t k = i;
        int groups = 0;
        bool threes = true;
        while (k < s.size() && s[k] == by && Digit(s, k + 1)) {
            std::size_t end = k + 1;
            while (Digit(s, end))
                ++end;
            threes = threes && end - k - 1 == 3;
            ++groups;
            k = end;
        }
        const char other = by == '.' ? ',' : '.';
        if (threes && (groups >= 2 || (groups == 1 && k < s.size() && s[k] == other))) {
            for (std::size_t d = i; d < k; ++d) {
                if (s[d] != by)
                    whole += s[d];
            }
            i = k;
            groupedBy = by;
        }
    }

    std::string fraction;
    if (Is(s, i, ".,") && s[i] != groupedBy) {
        ++i;
        TakeDigits(s, i, fraction);
    }
    if (whole.empty() && fraction.empty())
        return {0, 0};

    std::string exponent;
    if (Is(s, i, "e")) {
        std::size_t k = i + 1;
        std::string digits = Is(s, k, "+-") ? std::string(1, s[k++]) : "";
        if (Digit(s, k)) {
            TakeDigits(s, k, digits);
            exponent = "e" + digits;
            i = k;
        }
    }

    // Overflow gives HUGE_VAL, an infinity; underflow the rounded value or 0.
    const std::string decimal = (whole.empty() ? "0" : whole) + "." + fraction + exponent;
    const double value = std::strtod(decimal.c_str(), nullptr);
    return {negative ? -value : value, plain.ends[i - 1]};
}

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace
} // namespace morvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvanel;
    // Over the input itself, so that AddressSanitizer sees any read past its end.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LeadingNumber read = ReadLeadingNumber(text);
    const fuzz::Expected expected = fuzz::ExpectedNumber(text);
    // Bit for bit, so that "-0" must read as -0 and "-" alone as +0.
    fuzz::Require(fuzz::SameBits(read.value, expected.value));
    fuzz::Require(read.length == expected.length);
    fuzz::Require(fuzz::SameBits(ReadNumber(text), read.value));
    const LeadingNumber alone = ReadLeadingNumber(text.substr(0, read.length));
    fuzz::Require(fuzz::SameBits(alone.value, read.value) && alone.length == read.length);
    return 0;
}
