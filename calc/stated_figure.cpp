// SPDX-License-Identifier: GPL-3.0-or-later
//
// A stated figure s, printed with d decimals, against the recomputed x:
//
//     conforming             when ⌊x × 10^d + ½⌋ = s × 10^d  (x rounded half up),
//     below the last decimal when otherwise |s − x| < 10^−d,
//     differs                otherwise.
//
// An amount is compared in whole cents, with integers only.

#include "calc/stated_figure.h"

#include "calc/number_writing.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace morvanel {

namespace {

double PowerOfTen(int exponent)
{
    double power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

} // namespace

std::int64_t CentsPerUnit(int decimals)
{
    return decimals == 0 ? 100 : decimals == 1 ? 10 : 1;
}

double StatedValue(StatedFigure stated)
{
    return static_cast<double>(stated.units) / PowerOfTen(stated.decimals);
}

std::string StatedText(StatedFigure stated, std::string_view decimalSeparator, bool grouped)
{
    std::string digits = std::to_string(std::llabs(stated.units));
    const auto decimals = static_cast<std::size_t>(stated.decimals);
    if (digits.size() <= decimals)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - decimals);
    if (decimals > 0)
        text += std::string(decimalSeparator) + digits.substr(digits.size() - decimals);
    if (stated.units < 0)
        text.insert(0, "-");
    return grouped ? GroupedThousands(text) : text;
}

StatedFigure RoundedHalfUp(double value, int decimals)
{
    // Held within ±10^18 digits: far beyond any stated figure, which has
    // fewer than 10^15, so a rate that large is never the stated one.
    const double units = std::clamp(std::floor(value * PowerOfTen(decimals) + 0.5), -1e18, 1e18);
    return {static_cast<std::int64_t>(units), decimals};
}

StatedFigure RoundedCentsHalfUp(std::int64_t cents, int decimals)
{
    assert(decimals >= 0 && decimals <= 2);
    const std::int64_t unit = CentsPerUnit(decimals);
    // ⌊(x + unit/2) / unit⌋, for amounts of either sign.
    const std::int64_t shifted = cents + unit / 2;
    return {shifted / unit - (shifted % unit < 0 ? 1 : 0), decimals};
}

FigureVerdict CompareStated(StatedFigure stated, double recomputed)
{
    if (RoundedHalfUp(recomputed, stated.decimals).units == stated.units)
        return FigureVerdict::Conforming;
    const double scaled = recomputed * PowerOfTen(stated.decimals);
    return std::abs(static_cast<double>(stated.units) - scaled) < 1 ? FigureVerdict::BelowLastDecimal
                                                                    : FigureVerdict::Differs;
}

FigureVerdict CompareStatedCents(StatedFigure stated, std::int64_t recomputedCents)
{
    if (RoundedCentsHalfUp(recomputedCents, stated.decimals).units == stated.units)
        return FigureVerdict::Conforming;
    const std::int64_t unit = CentsPerUnit(stated.decimals);
    return std::llabs(stated.units * unit - recomputedCents) < unit ? FigureVerdict::BelowLastDecimal
                                                                    : FigureVerdict::Differs;
}

} // namespace morvanel
