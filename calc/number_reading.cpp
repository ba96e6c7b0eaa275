// SPDX-License-Identifier: GPL-3.0-or-later
// Reading numbers from texts: the characters that read as digits, signs,
// separators and blanks, the groupings, the exponent and the rounding.
#include "calc/number_reading.h"

#include "calc/utf8_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace morvanel {

namespace {

// The characters that read as another one: the blanks as a space, the
// characters beyond ASCII that look like an ASCII one as it, and the invisible
// format characters that a paste brings along as nothing. A range reads its
// first character as reading and the next ones as the characters after it.
// Printable ASCII characters read as themselves.
struct Lookalike {
    char32_t first;
    char32_t last;
    char reading;
};
constexpr char invisible = '\0';
constexpr std::array<Lookalike, 16> lookalikes{{
    {U' ', U' ', ' '},                 // space
    {U'\t', U'\t', ' '},               // tab
    {U'\u00a0', U'\u00a0', ' '},       // no-break space
    {U'\u2007', U'\u2007', ' '},       // figure space
    {U'\u2009', U'\u2009', ' '},       // thin space
    {U'\u202f', U'\u202f', ' '},       // narrow no-break space
    {U'\u200b', U'\u200b', invisible}, // zero-width space
    {U'\u200e', U'\u200f', invisible}, // left-to-right and right-to-left marks
    {U'\u202a', U'\u202e', invisible}, // directional embeddings and overrides
    {U'\u2066', U'\u2069', invisible}, // directional isolates
    {U'\ufeff', U'\ufeff', invisible}, // zero-width no-break space, the byte order mark
    {U'\u2019', U'\u2019', '\''},      // right single quotation mark, as an apostrophe
    {U'\uff0c', U'\uff0c', ','},       // full-width comma
    {U'\uff0d', U'\uff0d', '-'},       // full-width hyphen-minus
    {U'\uff0e', U'\uff0e', '.'},       // full-width full stop
    {U'\uff10', U'\uff19', '0'},       // full-width digits
}};

// A number whose first significant digit stands beyond 10^±exponentMargin is
// out of the range of a double (10^-324 to 10^308), whatever its digits.
constexpr std::int64_t exponentMargin = 400;

// A byte that starts no UTF-8 character is one character that reads as
// nothing of a number.
Utf8Character CharacterOrByte(std::string_view rest)
{
    if (static_cast<unsigned char>(rest.front()) < 0x80)
        return {static_cast<char32_t>(rest.front()), 1};
    const Utf8Character character = FirstCharacter(rest);
    return character.size > 0 ? character : Utf8Character{U'\ufffd', 1};
}

// One character of the text as the number reading sees it: an ASCII digit,
// sign, separator, apostrophe, ' ' for every blank, 'e' for both exponent
// letters, '?' for any other character, '\0' at the end of the text; and where
// the character ends.
struct Reading {
    char character;
    std::size_t end;
};

bool IsPrintableAscii(char32_t code)
{
    return code > ' ' && code < 0x7f;
}

// What the character at pos reads as, invisible included, and where it ends.
Reading CharacterAt(std::string_view text, std::size_t pos)
{
    const Utf8Character point = CharacterOrByte(text.substr(pos));
    const char32_t code = point.code;
    pos += point.size;
    if (IsPrintableAscii(code))
        return {code == 'E' ? 'e' : static_cast<char>(code), pos};
    const auto look
        = std::ranges::find_if(lookalikes, [code](auto l) { return code >= l.first && code <= l.last; });
    if (look == lookalikes.end())
        return {'?', pos};
    if (look->reading == invisible)
        return {invisible, pos};
    return {static_cast<char>(look->reading + (code - look->first)), pos};
}

// The first character from pos on that does not read as nothing.
Reading ReadingAt(std::string_view text, std::size_t pos)
{
    while (pos < text.size()) {
        const Reading r = CharacterAt(text, pos);
        if (r.character != invisible)
            return r;
        pos = r.end;
    }
    return {'\0', pos};
}

// The blanks and the invisible characters, which trimming takes away.
bool IsBlank(const Reading& r)
{
    return r.character == ' ' || r.character == invisible;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSeparator(char c)
{
    return c == ',' || c == '.';
}

// Blanks and apostrophes between digit groups of the integer part.
bool IsGroupMark(char c)
{
    return c == ' ' || c == '\'';
}

// Where the run of characters that read as character, from pos on, ends.
std::size_t Skip(std::string_view text, std::size_t pos, char character)
{
    for (Reading r = ReadingAt(text, pos); r.character == character; r = ReadingAt(text, pos))
        pos = r.end;
    return pos;
}

// Appends the digits from pos on, up to limit of them; gives where they end.
std::size_t ReadDigits(
    std::string_view text, std::size_t pos, std::string& digits, std::size_t limit = std::string::npos)
{
    const std::size_t start = digits.size();
    for (Reading r = ReadingAt(text, pos); IsDigit(r.character) && digits.size() - start < limit;
         r = ReadingAt(text, pos)) {
        digits += r.character;
        pos = r.end;
    }
    return pos;
}

// The digits read, with the point after the first wholeCount of them, and the
// power of ten of the exponent.
struct Decimal {
    std::string digits;
    std::size_t wholeCount = 0;
    std::int64_t exponent = 0;
};

// The integer part grouped by blanks and apostrophes: digits, and runs of them
// with digits on both sides. Sets marked when a run was read.
std::size_t ReadMarkedWhole(std::string_view text, std::size_t pos, std::string& digits, bool& marked)
{
    pos = ReadDigits(text, pos, digits);
    while (!digits.empty()) {
        std::size_t next = pos;
        Reading r = ReadingAt(text, next);
        for (; IsGroupMark(r.character); r = ReadingAt(text, next))
            next = r.end;
        if (next == pos || !IsDigit(r.character))
            break;
        marked = true;
        pos = ReadDigits(text, next, digits);
    }
    return pos;
}

// The groups of digits that follow the separator at pos, each after the same
// separator, and what follows them; count is 0 unless all have three digits.
struct Groups {
    std::string digits;
    std::size_t count = 0;
    std::size_t end;
    Reading next;
};

Groups ReadGroups(std::string_view text, std::size_t pos, char separator)
{
    Groups groups{{}, 0, pos, ReadingAt(text, pos)};
    while (groups.next.character == separator) {
        const std::size_t before = groups.digits.size();
        const std::size_t end = ReadDigits(text, groups.next.end, groups.digits, 4);
        const std::size_t size = groups.digits.size() - before;
        if (size == 0)
            break; // a separator not followed by digits is no part of the number
        if (size != 3) {
            groups.count = 0;
            break;
        }
        ++groups.count;
        groups.end = end;
        groups.next = ReadingAt(text, end);
    }
    return groups;
}

// A dot or a comma groups the digits when every group after it has three
// digits and either the other separator follows or it stands more than once.
bool GroupsTheDigits(const Groups& groups, char separator)
{
    const char other = separator == '.' ? ',' : '.';
    return groups.count >= 2 || (groups.count == 1 && groups.next.character == other);
}

// The integer part, its grouping and the decimals, from pos on. After digits
// grouped by a dot or a comma, only the other one can be the decimal separator.
std::size_t ReadMantissa(std::string_view text, std::size_t pos, Decimal& decimal)
{
    bool marked = false;
    pos = ReadMarkedWhole(text, pos, decimal.digits, marked);
    Reading next = ReadingAt(text, pos);
    const char first = next.character;
    bool grouped = false;
    if (!decimal.digits.empty() && !marked && IsSeparator(first)) {
        Groups groups = ReadGroups(text, pos, first);
        grouped = GroupsTheDigits(groups, first);
        if (grouped) {
            decimal.digits += groups.digits;
            pos = groups.end;
            next = groups.next;
        }
    }
    decimal.wholeCount = decimal.digits.size();
    if (IsSeparator(next.character) && !(grouped && next.character == first))
        pos = ReadDigits(text, next.end, decimal.digits);
    return pos;
}

// The sign at pos, if there is one: whether it is a minus, and where it ends.
struct Sign {
    bool negative;
    std::size_t end;
};

Sign ReadSign(std::string_view text, std::size_t pos)
{
    const Reading r = ReadingAt(text, pos);
    if (r.character == '+' || r.character == '-')
        return {r.character == '-', r.end};
    return {false, pos};
}

// The exponent right after the number: "e", an optional sign and at least one
// digit. Gives where it ends, pos itself when there is none. Its value stops
// growing at the length of the text plus the margin: no count of digits in the
// text could bring a larger one back into range.
std::size_t ReadExponent(std::string_view text, std::size_t pos, std::int64_t& exponent)
{
    const Reading letter = ReadingAt(text, pos);
    if (letter.character != 'e')
        return pos;
    const Sign sign = ReadSign(text, letter.end);
    const auto limit = static_cast<std::int64_t>(text.size()) + exponentMargin + 1;
    std::int64_t value = 0;
    std::size_t end = sign.end;
    for (Reading r = ReadingAt(text, end); IsDigit(r.character); r = ReadingAt(text, end)) {
        value = std::min(value * 10 + (r.character - '0'), limit);
        end = r.end;
    }
    if (end == sign.end)
        return pos;
    exponent = sign.negative ? -value : value;
    return end;
}

// The decimal's value, rounded correctly; out of range, +infinity or +0.
double DecimalValue(const Decimal& decimal)
{
    const std::string& digits = decimal.digits;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    const std::int64_t magnitude = static_cast<std::int64_t>(decimal.wholeCount)
        - static_cast<std::int64_t>(first) - 1 + decimal.exponent;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (magnitude > exponentMargin)
        return infinity;
    if (magnitude < -exponentMargin)
        return 0;
    std::string scientific(1, digits[first]);
    scientific.append(".").append(digits, first + 1).append("e").append(std::to_string(magnitude));
    double value = 0;
    const auto read = std::from_chars(scientific.data(), scientific.data() + scientific.size(), value);
    if (read.ec == std::errc::result_out_of_range)
        return magnitude > 0 ? infinity : 0.0;
    return value;
}

// The most common entries are plain: ASCII digits, with one "," or "." and
// digits after it, and an optional sign, and nothing else. The full reading
// gives them the value of their digits, correctly rounded: for up to 19
// digits whose whole count w is at most 2^53, w / 10^d with d decimals up to
// 22, one division of two exact doubles; for longer ones what std::from_chars
// gives. Nothing for any other text.
std::optional<double> PlainNumber(std::string_view text)
{
    constexpr std::size_t longest = 64;
    constexpr std::array<double, 23> powersOfTen{1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::array<char, longest> digits;
    if (text.empty() || text.size() > longest)
        return {};
    std::size_t pos = text.front() == '-' || text.front() == '+' ? 1 : 0;
    std::size_t size = 0;
    if (text.front() == '-')
        digits[size++] = '-';
    std::uint64_t whole = 0;
    std::size_t count = 0;
    const auto readDigits = [&] {
        const std::size_t start = pos;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++count) {
            digits[size++] = text[pos];
            whole = 10 * whole + static_cast<std::uint64_t>(text[pos] - '0');
        }
        return pos - start;
    };
    if (readDigits() == 0)
        return {};
    std::size_t decimals = 0;
    if (pos < text.size() && IsSeparator(text[pos])) {
        digits[size++] = '.';
        ++pos;
        decimals = readDigits();
        if (decimals == 0)
            return {};
    }
    if (pos != text.size())
        return {};
    if (count <= 19 && whole <= (std::uint64_t{1} << 53) && decimals < powersOfTen.size()) {
        const double value = static_cast<double>(whole) / powersOfTen[decimals];
        return text.front() == '-' ? -value : value;
    }
    double value = 0;
    const auto read = std::from_chars(digits.data(), digits.data() + size, value);
    if (read.ec != std::errc() || read.ptr != digits.data() + size)
        return {};
    return value;
}

} // namespace

double ReadNumber(std::string_view text)
{
    return ReadLeadingNumber(text).value;
}

LeadingNumber ReadLeadingNumber(std::string_view text)
{
    if (const std::optional<double> plain = PlainNumber(text))
        return {*plain, text.size()};
    const Sign sign = ReadSign(text, Skip(text, 0, ' '));
    Decimal decimal;
    std::size_t end = ReadMantissa(text, sign.end, decimal);
    if (decimal.digits.empty())
        return {0, 0};
    end = ReadExponent(text, end, decimal.exponent);
    const double value = DecimalValue(decimal);
    return {sign.negative ? -value : value, end};
}

std::string_view TrimBlanks(std::string_view text)
{
    // A text that begins and ends with a printable ASCII character has nothing to trim.
    if (!text.empty() && IsPrintableAscii(static_cast<unsigned char>(text.front()))
        && IsPrintableAscii(static_cast<unsigned char>(text.back())))
        return text;
    std::size_t start = 0;
    while (start < text.size()) {
        const Reading r = CharacterAt(text, start);
        if (!IsBlank(r))
            break;
        start = r.end;
    }
    std::size_t end = start;
    for (std::size_t pos = start; pos < text.size();) {
        const Reading r = CharacterAt(text, pos);
        pos = r.end;
        if (!IsBlank(r))
            end = pos;
    }
    return text.substr(start, end - start);
}

} // namespace morvanel
