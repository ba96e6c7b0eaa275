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

FigureVerdict CompareStated(StatedFigure stated, double recomputed)
{
    const double scaled = recomputed * PowerOfTen(stated.decimals);
    if (std::floor(scaled + 0.5) == static_cast<double>(stated.units))
        return FigureVerdict::Conforming;
    return std::abs(static_cast<double>(stated.units) - scaled) < 1 ? FigureVerdict::BelowLastDecimal
                                                                    : FigureVerdict::Differs;
}

FigureVerdict CompareStatedCents(StatedFigure stated, std::int64_t recomputedCents)
{
    assert(stated.decimals >= 0 && stated.decimals <= 2);
    // Cents a unit of the last decimal shown: 100, 10 or 1.
    const std::int64_t unit = stated.decimals == 0 ? 100 : stated.decimals == 1 ? 10 : 1;
    // Half up, for amounts of either sign: ⌊(x + unit/2) / unit⌋.
    const std::int64_t shifted = recomputedCents + unit / 2;
    const std::int64_t rounded = shifted / unit - (shifted % unit < 0 ? 1 : 0);
    if (rounded == stated.units)
        return FigureVerdict::Conforming;
    return std::llabs(stated.units * unit - recomputedCents) < unit ? FigureVerdict::BelowLastDecimal
                                                                    : FigureVerdict::Differs;
}

} // namespace morvanel
