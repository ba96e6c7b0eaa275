// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of a stated figure against the recomputed one, each verdict worked
// by hand in its row: the recomputed figure rounded half up at the stated
// decimals, and the distance to one unit of the last decimal.
#include "calc/stated_figure.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

namespace morvanel {
namespace {

using test::PrintTo;

struct RateCase {
    const char* name;
    StatedFigure stated;
    double recomputed;
    FigureVerdict verdict;
};

class StatedRates : public testing::TestWithParam<RateCase> { };

TEST_P(StatedRates, AreJudgedAtTheirDecimals)
{
    EXPECT_EQ(CompareStated(GetParam().stated, GetParam().recomputed), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(Rates, StatedRates,
    testing::Values(
        // 3,278257 rounds to 3,3 at one decimal, 3,28 at two, 3,2783 at four.
        RateCase{"OneDecimal", {33, 1}, 3.278257, FigureVerdict::Conforming},
        RateCase{"TwoDecimals", {328, 2}, 3.278257, FigureVerdict::Conforming},
        RateCase{"FourDecimals", {32783, 4}, 3.278257, FigureVerdict::Conforming},
        // 3,2 against 3,278257: 0,078 off, less than 0,1.
        RateCase{"BelowTheDecimal", {32, 1}, 3.278257, FigureVerdict::BelowLastDecimal},
        // 3,4 against 3,278257: 0,122 off, more than 0,1.
        RateCase{"AboveTheDecimal", {34, 1}, 3.278257, FigureVerdict::Differs},
        // 3,27 against 3,278257 at two decimals: 0,008 off, below 0,01.
        RateCase{"TruncatedNotRounded", {327, 2}, 3.278257, FigureVerdict::BelowLastDecimal},
        // A half goes up: 3,25 is 3,3 at one decimal, and 3,2 is then 0,05 off.
        RateCase{"HalfGoesUp", {33, 1}, 3.25, FigureVerdict::Conforming},
        RateCase{"HalfNotDown", {32, 1}, 3.25, FigureVerdict::BelowLastDecimal},
        // No decimal: 4 % against 3,4 is 0,6 off, below 1; 5 % is 1,6 off.
        RateCase{"WholeBelow", {4, 0}, 3.4, FigureVerdict::BelowLastDecimal},
        RateCase{"WholeAbove", {5, 0}, 3.4, FigureVerdict::Differs},
        // Exactly one unit off is not below it: 3,5 against 3,4.
        RateCase{"OneUnitOff", {35, 1}, 3.4, FigureVerdict::Differs},
        // A rate of 10^12 % has 10^20 units at eight decimals, more than any count.
        RateCase{"BeyondAnyCount", {99'999'999'999'999, 8}, 1e12, FigureVerdict::Differs}),
    [](const auto& info) { return std::string(info.param.name); });

struct AmountCase {
    const char* name;
    StatedFigure stated;
    std::int64_t recomputedCents;
    FigureVerdict verdict;
};

class StatedAmounts : public testing::TestWithParam<AmountCase> { };

TEST_P(StatedAmounts, AreJudgedInCents)
{
    EXPECT_EQ(CompareStatedCents(GetParam().stated, GetParam().recomputedCents), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(Amounts, StatedAmounts,
    testing::Values(AmountCase{"ToTheCent", {8'564'806, 2}, 8'564'806, FigureVerdict::Conforming},
        // A cent is the last decimal: a cent off is off by a whole unit.
        AmountCase{"ACentOff", {8'564'805, 2}, 8'564'806, FigureVerdict::Differs},
        // 85 648,06 is 85 648 in euros, and 85 648,50 is 85 649.
        AmountCase{"InEuros", {85'648, 0}, 8'564'806, FigureVerdict::Conforming},
        AmountCase{"HalfAEuroGoesUp", {85'649, 0}, 8'564'850, FigureVerdict::Conforming},
        // 85 649 against 85 648,06: 0,94 off, below a euro.
        AmountCase{"BelowAEuro", {85'649, 0}, 8'564'806, FigureVerdict::BelowLastDecimal},
        // 85 650 against 85 648,06: 1,94 off.
        AmountCase{"AboveAEuro", {85'650, 0}, 8'564'806, FigureVerdict::Differs},
        // 1 039,3 against 1 039,31: 0,01 off, below 0,1.
        AmountCase{"Tenths", {10'393, 1}, 103'931, FigureVerdict::Conforming},
        AmountCase{"TenthsOff", {10'394, 1}, 103'931, FigureVerdict::BelowLastDecimal}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatedFigure, IsWrittenWithItsDecimals)
{
    EXPECT_EQ(StatedText({350, 2}, ","), "3,50");
    EXPECT_EQ(StatedText({5, 3}, "."), "0.005");
    EXPECT_EQ(StatedText({8'564'806, 2}, ",", true), "85\u202f648,06");
    EXPECT_EQ(StatedText({7, 0}, ","), "7");
    EXPECT_DOUBLE_EQ(StatedValue({350, 2}), 3.5);
}

} // namespace
} // namespace morvanel
