// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/loan_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace morvanel {

namespace {

// Blanks that may lead a number or, as French writes thousands, separate the
// digits of its integer part: space, tab, no-break space, narrow no-break space.
constexpr std::array<std::string_view, 4> blanks{" ", "\t", "\u00a0", "\u202f"};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Where the run of blanks starting at pos ends.
std::size_t SkipBlanks(std::string_view text, std::size_t pos)
{
    for (;;) {
        const auto rest = text.substr(pos);
        const auto blank = std::ranges::find_if(blanks, [rest](auto b) { return rest.starts_with(b); });
        if (blank == blanks.end())
            return pos;
        pos += blank->size();
    }
}

// Converts "digits.digits" (either side may be empty, not both), rounding
// correctly. Out of range means too large when the integer part is not zero.
double DecimalValue(std::string_view whole, std::string_view fraction)
{
    std::string decimal(whole.empty() ? "0" : whole);
    if (!fraction.empty())
        decimal.append(".").append(fraction);
    double value = 0;
    const auto read = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    if (read.ec == std::errc::result_out_of_range) {
        const bool large = whole.find_first_not_of('0') != std::string_view::npos;
        return large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

// Text of a bound that is not a number, for a label and for the prompt: a NaN
// comes from a divisor of 0, an infinity from a divisor too small.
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
    "Mensualité trop petite !",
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
    std::size_t pos = SkipBlanks(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    std::string whole;
    while (pos < text.size()) {
        if (IsDigit(text[pos])) {
            whole += text[pos++];
            continue;
        }
        const std::size_t next = SkipBlanks(text, pos);
        if (whole.empty() || next == pos || next == text.size() || !IsDigit(text[next]))
            break;
        pos = next;
    }

    std::string_view fraction;
    if (pos < text.size() && (text[pos] == ',' || text[pos] == '.')) {
        const std::size_t start = ++pos;
        while (pos < text.size() && IsDigit(text[pos]))
            ++pos;
        fraction = text.substr(start, pos - start);
    }

    if (whole.empty() && fraction.empty())
        return {0, 0};
    const double value = DecimalValue(whole, fraction);
    return {negative ? -value : value, pos};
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
