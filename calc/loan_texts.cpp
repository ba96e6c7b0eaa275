// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/loan_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace morvanel {

namespace {

// Characters beyond ASCII that read as an ASCII one, and the invisible format
// characters that a paste brings along, which read as nothing. A range reads
// its first character as reading and the next ones as the characters after it.
struct Lookalike {
    char32_t first;
    char32_t last;
    char reading;
};
constexpr char invisible = '\0';
constexpr std::array<Lookalike, 14> lookalikes{{
    {U'\u00a0', U'\u00a0', ' '},       // no-break space
    {U'\u2007', U'\u2007', ' '},       // figure space
    {U'\u2009', U'\u2009', ' '},       // thin space
    {U'\u202f', U'\u202f', ' '},       // narrow no-break space
    {U'\u2019', U'\u2019', '\''},      // right single quotation mark, as an apostrophe
    {U'\uff0c', U'\uff0c', ','},       // full-width comma
    {U'\uff0d', U'\uff0d', '-'},       // full-width hyphen-minus
    {U'\uff0e', U'\uff0e', '.'},       // full-width full stop
    {U'\uff10', U'\uff19', '0'},       // full-width digits
    {U'\u200b', U'\u200b', invisible}, // zero-width space
    {U'\u200e', U'\u200f', invisible}, // left-to-right and right-to-left marks
    {U'\u202a', U'\u202e', invisible}, // directional embeddings and overrides
    {U'\u2066', U'\u2069', invisible}, // directional isolates
    {U'\ufeff', U'\ufeff', invisible}, // zero-width no-break space, the byte order mark
}};

// A number whose first significant digit stands beyond 10^±exponentMargin is
// out of the range of a double (10^-324 to 10^308), whatever its digits.
constexpr std::int64_t exponentMargin = 400;

struct CodePoint {
    char32_t code;
    std::size_t size;
};

// The character that the UTF-8 sequence at the start of rest encodes, for the
// sequences of one to three bytes that the lookalikes need; any other byte is
// one character that reads as nothing of a number.
CodePoint CodePointAt(std::string_view rest)
{
    const auto byte
        = [rest](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(rest[i])); };
    const auto continues = [&](std::size_t i) { return i < rest.size() && (byte(i) & 0xc0) == 0x80; };
    constexpr CodePoint none{U'\ufffd', 1};
    const char32_t lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    if ((lead & 0xe0) == 0xc0 && continues(1)) {
        const char32_t code = ((lead & 0x1f) << 6) | (byte(1) & 0x3f);
        return code >= 0x80 ? CodePoint{code, 2} : none;
    }
    if ((lead & 0xf0) == 0xe0 && continues(1) && continues(2)) {
        const char32_t code = ((lead & 0x0f) << 12) | ((byte(1) & 0x3f) << 6) | (byte(2) & 0x3f);
        return code >= 0x800 ? CodePoint{code, 3} : none;
    }
    return none;
}

// One character of the text as the number reading sees it: an ASCII digit,
// sign, separator, apostrophe, ' ' for every blank, 'e' for both exponent
// letters, '\0' at the end of the text, and where the character ends.
struct Reading {
    char sign;
    std::size_t end;
};

// The first character from pos on that does not read as nothing.
Reading ReadingAt(std::string_view text, std::size_t pos)
{
    while (pos < text.size()) {
        const CodePoint point = CodePointAt(text.substr(pos));
        const char32_t code = point.code;
        pos += point.size;
        if (code < 0x80)
            return {code == '\t' ? ' ' : code == 'E' ? 'e' : static_cast<char>(code), pos};
        const auto look
            = std::ranges::find_if(lookalikes, [code](auto l) { return code >= l.first && code <= l.last; });
        if (look == lookalikes.end())
            return {'?', pos};
        if (look->reading != invisible)
            return {static_cast<char>(look->reading + (code - look->first)), pos};
    }
    return {'\0', pos};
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

// Where the run of characters that read as sign, from pos on, ends.
std::size_t Skip(std::string_view text, std::size_t pos, char sign)
{
    for (Reading r = ReadingAt(text, pos); r.sign == sign; r = ReadingAt(text, pos))
        pos = r.end;
    return pos;
}

// Appends the digits from pos on, up to limit of them; gives where they end.
std::size_t ReadDigits(
    std::string_view text, std::size_t pos, std::string& digits, std::size_t limit = std::string::npos)
{
    const std::size_t start = digits.size();
    for (Reading r = ReadingAt(text, pos); IsDigit(r.sign) && digits.size() - start < limit;
         r = ReadingAt(text, pos)) {
        digits += r.sign;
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
        for (; IsGroupMark(r.sign); r = ReadingAt(text, next))
            next = r.end;
        if (next == pos || !IsDigit(r.sign))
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
    while (groups.next.sign == separator) {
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
    return groups.count >= 2 || (groups.count == 1 && groups.next.sign == other);
}

// The integer part, its grouping and the decimals, from pos on. After digits
// grouped by a dot or a comma, only the other one can be the decimal separator.
std::size_t ReadMantissa(std::string_view text, std::size_t pos, Decimal& decimal)
{
    bool marked = false;
    pos = ReadMarkedWhole(text, pos, decimal.digits, marked);
    Reading next = ReadingAt(text, pos);
    const char first = next.sign;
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
    if (IsSeparator(next.sign) && !(grouped && next.sign == first))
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
    if (r.sign == '+' || r.sign == '-')
        return {r.sign == '-', r.end};
    return {false, pos};
}

// The exponent right after the number: "e", an optional sign and at least one
// digit. Gives where it ends, pos itself when there is none. Its value stops
// growing at the length of the text plus the margin: no count of digits in the
// text could bring a larger one back into range.
std::size_t ReadExponent(std::string_view text, std::size_t pos, std::int64_t& exponent)
{
    const Reading letter = ReadingAt(text, pos);
    if (letter.sign != 'e')
        return pos;
    const Sign sign = ReadSign(text, letter.end);
    const auto limit = static_cast<std::int64_t>(text.size()) + exponentMargin + 1;
    std::int64_t value = 0;
    std::size_t end = sign.end;
    for (Reading r = ReadingAt(text, end); IsDigit(r.sign); r = ReadingAt(text, end)) {
        value = std::min(value * 10 + (r.sign - '0'), limit);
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

// Text of a bound that is not a number, for a label and for the prompt: a NaN
// comes from a divisor of 0, an infinity from a divisor too small. The labels'
// texts are short enough for the warning panel's labels.
struct MissingBound {
    std::string_view zeroLabel;
    std::string_view zeroLine;
    std::string_view tinyLabel;
    std::string_view tinyLine;
};
constexpr MissingBound missingMinPayment{
    "Durée nulle !",
    "(la durée de l'emprunt ne doit pas être nulle)",
    "Durée trop courte !",
    "(la durée de l'emprunt est trop courte)",
};
constexpr MissingBound missingMinCount{
    "Mensualité nulle !",
    "(la mensualité ne doit pas être nulle)",
    "Mensualité infime !",
    "(la mensualité est trop petite)",
};

std::string BoundText(double bound, std::string_view zeroText, std::string_view tinyText)
{
    if (std::isnan(bound))
        return std::string(zeroText);
    if (std::isinf(bound))
        return std::string(tinyText);
    return NumberText(bound);
}

std::string BoundLabel(double bound, const MissingBound& missing)
{
    return BoundText(bound, missing.zeroLabel, missing.tinyLabel);
}

std::string BoundLine(double bound, const MissingBound& missing)
{
    return BoundText(bound, missing.zeroLine, missing.tinyLine);
}

} // namespace

double ReadNumber(std::string_view text)
{
    return ReadLeadingNumber(text).value;
}

LeadingNumber ReadLeadingNumber(std::string_view text)
{
    const Sign sign = ReadSign(text, Skip(text, 0, ' '));
    Decimal decimal;
    std::size_t end = ReadMantissa(text, sign.end, decimal);
    if (decimal.digits.empty())
        return {0, 0};
    end = ReadExponent(text, end, decimal.exponent);
    const double value = DecimalValue(decimal);
    return {sign.negative ? -value : value, end};
}

void ReadEntries(
    LoanFigures& figures, std::string_view capital, std::string_view payment, std::string_view duration)
{
    figures.capital = ReadNumber(capital);
    figures.payment = ReadNumber(payment);
    figures.months = ReadNumber(duration) * static_cast<double>(figures.unitFactor);
}

void SelectUnit(LoanFigures& figures, std::string_view unitText)
{
    for (const Unit& unit : unitTable) {
        if (unitText == unit.text)
            figures.unitFactor = unit.factor;
    }
}

std::string FormatNumber(double value, std::string_view pattern, std::string_view decimalSeparator)
{
    if (!std::isfinite(value))
        return {};
    const std::size_t point = std::min(pattern.find('.'), pattern.size());
    const std::string_view wholePattern = pattern.substr(0, point);
    const std::string_view decimalPattern = pattern.substr(std::min(point + 1, pattern.size()));
    const auto decimals = static_cast<int>(decimalPattern.size());
    const auto requiredDecimals = static_cast<std::size_t>(std::ranges::count(decimalPattern, '0'));

    // Room for the 309 digits of the largest double, the point and the decimals,
    // on the stack for patterns of up to 32 decimals: a file of loans writes
    // millions of figures.
    constexpr std::size_t stackRoom = std::numeric_limits<double>::max_exponent10 + 2 + 32;
    const std::size_t room = std::numeric_limits<double>::max_exponent10 + 2 + decimalPattern.size() + 1;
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
    text += whole;
    if (!fraction.empty())
        text.append(decimalSeparator).append(fraction);
    return text;
}

std::string NumberText(double value)
{
    return FormatNumber(value, "0");
}

std::array<std::string, 5> ResultTexts(const LoanFigures& figures, std::string_view decimalSeparator)
{
    return {
        FormatNumber(figures.annualRate, ratePattern, decimalSeparator),
        NumberText(figures.iterations),
        FormatNumber(figures.checkPayment, checkPaymentPattern, decimalSeparator),
        FormatNumber(figures.totalCost, totalCostPattern, decimalSeparator),
        FormatNumber(figures.costPercent, costPercentPattern, decimalSeparator),
    };
}

std::array<std::string, 2> BoundLabels(const Bounds& bounds)
{
    return {BoundLabel(bounds.minPayment, missingMinPayment), BoundLabel(bounds.minCount, missingMinCount)};
}

std::string WarningMessage(double minPayment, double minCount)
{
    const std::array<std::string, 6> lines{
        "La mensualité doit être supérieure à",
        BoundLine(minPayment, missingMinPayment),
        "",
        "ou le nombre de mensualités doit être",
        "supérieur à ",
        BoundLine(minCount, missingMinCount),
    };
    std::string prompt = lines.front();
    for (auto line = lines.begin() + 1; line != lines.end(); ++line)
        prompt.append(lineBreak).append(*line);
    return prompt;
}

} // namespace morvanel
