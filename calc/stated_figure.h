// SPDX-License-Identifier: GPL-3.0-or-later
// A figure as an offer prints it, with the decimals it shows, and how it
// compares with the figure recomputed: equal at those decimals, off by less
// than one unit of its last decimal, or off by more.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvanel {

// The digits as printed, as a whole number, and how many of them are
// decimals: « 3,50 % » is 350 and 2, « 85 648 € » 85648 and 0.
struct StatedFigure {
    std::int64_t units = 0;
    int decimals = 0;
};

// The most decimals a stated figure may show: well within a double's digits.
inline constexpr int mostStatedDecimals = 8;

// The cents in one unit of an amount's last decimal: 100, 10 or 1.
std::int64_t CentsPerUnit(int decimals);

// The stated figure as a number.
double StatedValue(StatedFigure stated);

// The stated figure written with its decimals and the separator given, its
// whole digits grouped by three when asked: 3,50; 85 648.
std::string StatedText(StatedFigure stated, std::string_view decimalSeparator, bool grouped = false);

enum class FigureVerdict {
    Conforming,       // the recomputed figure, rounded half up at the stated decimals, is the stated one
    BelowLastDecimal, // otherwise, but the two differ by less than one unit of the last decimal
    Differs,          // by one unit of the last decimal or more
};

// A figure rounded half up at that many decimals, as the offer should
// state it: a finite rate, or an amount in cents (at most two decimals).
StatedFigure RoundedHalfUp(double value, int decimals);
StatedFigure RoundedCentsHalfUp(std::int64_t cents, int decimals);

// The verdict of a stated figure against the recomputed one, a rate.
FigureVerdict CompareStated(StatedFigure stated, double recomputed);

// The same against an amount in cents, exactly; the stated figure has at
// most two decimals.
FigureVerdict CompareStatedCents(StatedFigure stated, std::int64_t recomputedCents);

} // namespace morvanel
