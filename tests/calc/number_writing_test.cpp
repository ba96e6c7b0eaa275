// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the number writing: the patterns, plain whole digits, the shortest
// form, amounts in cents.
#include "calc/number_writing.h"
#include "calc/window_texts.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace morvanel {
namespace {

using test::PrintTo;

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct FormatCase {
    const char* name;
    double value;
    std::string_view pattern;
    const char* separator;
    std::string text;
};

class FormatNumberTable : public testing::TestWithParam<FormatCase> { };

TEST_P(FormatNumberTable, WritesAfterThePattern)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, c.pattern, c.separator), c.text);
}

INSTANTIATE_TEST_SUITE_P(Patterns, FormatNumberTable,
    testing::Values(FormatCase{"RateDropsTrailingZeros", 15.2, ratePattern, ".", "15.2"},
        FormatCase{"PercentKeepsFourDecimals", 15.2, costPercentPattern, ".", "15.2000"},
        FormatCase{"RateRoundsToFourDecimals", 2.878298194, ratePattern, ".", "2.8783"},
        FormatCase{"RateWholeHasNoSeparator", 12.00000000000001, ratePattern, ".", "12"},
        FormatCase{"RateBelowOneKeepsZero", 0.5, ratePattern, ".", "0.5"},
        FormatCase{"RateTinyIsZero", 0.0000008, ratePattern, ".", "0"},
        FormatCase{"AmountBelowOneHasNoWholePart", 0.5, checkPaymentPattern, ".", ".50"},
        FormatCase{"AmountZero", 0, totalCostPattern, ".", ".00"},
        FormatCase{"AmountNoGrouping", 1'234'567.891, totalCostPattern, ".", "1234567.89"},
        FormatCase{"AmountWiderPatternSame", 1'234'567.891, checkPaymentPattern, ".", "1234567.89"},
        FormatCase{"AmountRoundsUp", 479.999908, checkPaymentPattern, ".", "480.00"},
        FormatCase{"AmountBeyondPattern", 1e20, totalCostPattern, ".", "100000000000000000000.00"},
        FormatCase{"ExactTieGoesToEven", 0.125, checkPaymentPattern, ".", ".12"},
        FormatCase{"Negative", -2.5, ratePattern, ".", "-2.5"},
        FormatCase{"NegativeAmount", -0.5, totalCostPattern, ".", "-.50"},
        FormatCase{"NegativeRoundingToZeroHasNoSign", -0.00001, costPercentPattern, ".", "0.0000"},
        FormatCase{"MinusZeroHasNoSign", -0.0, ratePattern, ".", "0"},
        FormatCase{"FrenchSeparator", 2.878298194, ratePattern, ",", "2,8783"},
        FormatCase{"MultiByteSeparator", 7.5, costPercentPattern, "\u066b", "7\u066b5000"},
        FormatCase{"Infinity", infinity, ratePattern, ".", ""},
        FormatCase{"NaN", nan, costPercentPattern, ".", ""}),
    [](const auto& info) { return info.param.name; });

TEST(NumberText, WritesPlainDigits)
{
    EXPECT_EQ(NumberText(417), "417");
    EXPECT_EQ(NumberText(std::int16_t{92}), "92");
    EXPECT_EQ(NumberText(-8), "-8");
    EXPECT_EQ(NumberText(-0.0), "0");
    EXPECT_EQ(NumberText(1e22), "10000000000000000000000");
    EXPECT_EQ(NumberText(83'333'334), "83333334");
    EXPECT_EQ(NumberText(-infinity), "");

    // Every digit of the exact value, 309 of them.
    const std::string largest = NumberText(std::numeric_limits<double>::max());
    EXPECT_EQ(largest.size(), 309);
    EXPECT_TRUE(largest.starts_with("1797693134862315708145")) << largest;
    EXPECT_EQ(largest.find_first_not_of("0123456789"), std::string::npos);
}

TEST(ShortestText, WritesTheNumberAsRead)
{
    EXPECT_EQ(ShortestText(50'000, ","), "50000");
    EXPECT_EQ(ShortestText(480.5, ","), "480,5");
    EXPECT_EQ(ShortestText(416.6667, "."), "416.6667");
    EXPECT_EQ(ShortestText(1e22, ","), "10000000000000000000000");
    EXPECT_EQ(ShortestText(std::numeric_limits<double>::infinity(), ","), "");
}

struct CentsCase {
    const char* name;
    std::int64_t cents;
    const char* separator;
    std::string text;
};

class CentsTexts : public testing::TestWithParam<CentsCase> { };

TEST_P(CentsTexts, WriteTwoDecimalsAndTheWholePart)
{
    const CentsCase& c = GetParam();
    EXPECT_EQ(CentsText(c.cents, c.separator), c.text);
    std::string appended = "x";
    AppendCents(appended, c.cents, c.separator);
    EXPECT_EQ(appended, "x" + c.text);
}

INSTANTIATE_TEST_SUITE_P(Amounts, CentsTexts,
    testing::Values(CentsCase{"CentsHaveALeadingZero", 16, ",", "0,16"}, CentsCase{"Zero", 0, ",", "0,00"},
        CentsCase{"OneCent", 1, ",", "0,01"}, CentsCase{"WholeEuros", 100'000, ",", "1000,00"},
        CentsCase{"Instalment", 85'607, ",", "856,07"}, CentsCase{"Point", 85'607, ".", "856.07"},
        CentsCase{"Negative", -5, ",", "-0,05"}, CentsCase{"NegativeEuros", -123'450, ",", "-1234,50"},
        CentsCase{"LargestCentsOfASchedule", 9'007'199'254'740'992, ",", "90071992547409,92"},
        CentsCase{"LargestCount", std::numeric_limits<std::int64_t>::max(), ",", "92233720368547758,07"},
        CentsCase{
            "MostNegativeCount", std::numeric_limits<std::int64_t>::min(), ",", "-92233720368547758,08"},
        CentsCase{"MultiByteSeparator", 750, "\u066b", "7\u066b50"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace morvanel
