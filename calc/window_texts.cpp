// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's texts to and from the loan figures.
#include "calc/window_texts.h"

#include "calc/number_reading.h"
#include "calc/number_writing.h"
#include "calc/utf8_text.h"

#include <algorithm>
#include <cmath>

namespace morvanel {

namespace {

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

// The text in small letters: the capitals of ASCII and of Latin-1 (À to Þ,
// except ×) are 32 code points below their small letters.
std::string SmallLetters(std::string_view text)
{
    std::string small;
    while (!text.empty()) {
        const Utf8Character character = FirstCharacter(text);
        if (character.size == 0) { // not UTF-8: kept as it is
            small += text.front();
            text.remove_prefix(1);
            continue;
        }
        const char32_t code = character.code;
        const bool capital = (code >= U'A' && code <= U'Z') || (code >= U'À' && code <= U'Þ' && code != U'×');
        AppendUtf8(small, capital ? code + 32 : code);
        text.remove_prefix(character.size);
    }
    return small;
}

} // namespace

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

std::optional<Unit> TypedUnit(std::string_view text)
{
    const std::string word = SmallLetters(TrimBlanks(text));
    const auto unit = std::ranges::find(unitWords, word, &Unit::text);
    if (unit == unitWords.end())
        return {};
    return *unit;
}

std::string_view UnitText(std::int16_t unitFactor)
{
    return std::ranges::find(unitTable, unitFactor, &Unit::factor)->text;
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
