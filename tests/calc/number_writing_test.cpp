// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the number writing: the patterns, plain whole digits, the shortest
// form, fixed decimals, amounts in cents.
#include "calc/number_writing.h"
#include "calc/window_texts.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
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
    EXPECT_EQ(ShortestText(696.05, ","), "696,05");
    EXPECT_EQ(ShortestText(0.07, ","), "0,07");
    EXPECT_EQ(ShortestText(-35.2, ","), "-35,2");
    EXPECT_EQ(ShortestText(-0.0, ","), "-0");
    EXPECT_EQ(ShortestText(0.1 + 0.2, "."), "0.30000000000000004");
    EXPECT_EQ(ShortestText(50'000, ","), "50000");
    EXPECT_EQ(ShortestText(480.5, ","), "480,5");
    EXPECT_EQ(ShortestText(416.6667, "."), "416.6667");
    EXPECT_EQ(ShortestText(1e22, ","), "10000000000000000000000");
    EXPECT_EQ(ShortestText(std::numeric_limits<double>::infinity(), ","), "");
}

// The months of a message: 2,3 years of 12 months come out of the product a
// hair below 27,6, which a message says as the borrower wrote it.
TEST(MonthsText, WritesWholeMonthsOrAsWritten)
{
    ASSERT_NE(2.3 * 12, 27.6);
    EXPECT_EQ(MonthsText(2.3 * 12, ","), "27,6");
    EXPECT_EQ(MonthsText(221, ","), "221");
    EXPECT_EQ(MonthsText(120.5, "."), "120.5");
    EXPECT_EQ(MonthsText(0.1 * 12, ","), "1,2");
    EXPECT_EQ(MonthsText(1e16, ","), "10000000000000000");
}

struct FixedCase {
    const char* name;
    double value;
    int decimals;
    std::string text;
};

class FixedTexts : public testing::TestWithParam<FixedCase> { };

TEST_P(FixedTexts, RoundTheExactValue)
{
    const FixedCase& c = GetParam();
    std::string appended = "x";
    AppendFixed(appended, c.value, c.decimals, ",");
    EXPECT_EQ(appended, "x" + c.text);
}

// Decimal ties as written are seldom ties as stored: 2.675 is a little below.
INSTANTIATE_TEST_SUITE_P(Values, FixedTexts,
    testing::Values(FixedCase{"Amount", 856.07, 2, "856,07"}, FixedCase{"Rate", 0.2209216, 6, "0,220922"},
        FixedCase{"StoredBelowItsTie", 2.675, 2, "2,67"}, FixedCase{"StoredAboveItsTie", 8.345, 2, "8,35"},
        FixedCase{"ExactTieGoesToEven", 0.125, 2, "0,12"}, FixedCase{"ExactTieUp", 0.375, 2, "0,38"},
        FixedCase{"CarryIntoTheWhole", 9.9999, 2, "10,00"}, FixedCase{"BelowOne", 0.000'05, 6, "0,000050"},
        FixedCase{"NoDecimals", 2.5, 0, "2"}, FixedCase{"Zero", 0, 4, "0,0000"},
        FixedCase{"NegativeToZeroHasNoSign", -0.000'01, 4, "0,0000"},
        FixedCase{"Negative", -19.5, 2, "-19,50"}, FixedCase{"Large", 4.5e15, 2, "4500000000000000,00"},
        FixedCase{"Huge", 1e22, 0, "10000000000000000000000"}, FixedCase{"Infinity", infinity, 2, ""},
        FixedCase{"NaN", nan, 2, ""}),
    [](const auto& info) { return info.param.name; });

// Against the patterns' writing, on amounts and on both sides of the halves
// of the last decimal, where the quick rounding must give way.
TEST(FixedTexts, WriteWhatThePatternsWrite)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> amounts(0, 1e7);
    for (int i = 0; i < 20'000; ++i) {
        const double amount = amounts(random);
        for (const int decimals : {0, 2, 4, 6}) {
            const double unit = std::pow(10.0, -decimals);
            const double half = (std::floor(amount / unit) + 0.5) * unit;
            const std::string pattern = decimals == 0 ? "0" : "0." + std::string(decimals, '0');
            for (const double value :
                {amount, -amount, half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) {
                std::string fixed;
                AppendFixed(fixed, value, decimals, ".");
                ASSERT_EQ(fixed, FormatNumber(value, pattern, ".")) << value << " " << decimals;
            }
        }
    }
}

// Against std::to_chars's own shortest text, on amounts of up to six decimals
// and on their neighbours, which need all their digits.
TEST(ShortestText, WritesWhatToCharsWrites)
{
    std::mt19937_64 random(11);
    std::uniform_int_distribution<std::int64_t> counts(1, 2'000'000'000'000);
    for (int i = 0; i < 50'000; ++i) {
        const double amount = static_cast<double>(counts(random)) / std::pow(10.0, i % 7);
        for (const double value :
            {amount, -amount, std::nextafter(amount, 0.0), std::nextafter(amount, 1e300)}) {
            std::array<char, 400> digits;
            const auto end = std::to_chars(
                digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
            std::string written = "x";
            AppendShortest(written, value, ".");
            ASSERT_EQ(written, "x" + std::string(digits.data(), end.ptr)) << value;
        }
    }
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

// French typography groups the whole digits by three with a narrow no-break
// space, a sign and the decimals as they are.
TEST(GroupedThousands, GroupsTheWholeDigitsByThree)
{
    const struct {
        const char* number;
        const char* grouped;
    } cases[] = {{"77149,60", "77\u202f149,60"}, {"1159,92", "1\u202f159,92"}, {"856,07", "856,07"},
        {"0,16", "0,16"}, {"-1234,50", "-1\u202f234,50"}, {"294280.66", "294\u202f280.66"},
        {"1000000", "1\u202f000\u202f000"}, {"100", "100"}, {"", ""}, {"2,8783", "2,8783"},
        {"12345,6789", "12\u202f345,6789"}};
    for (const auto& c : cases)
        EXPECT_EQ(GroupedThousands(c.number), c.grouped) << c.number;
    EXPECT_EQ(GroupedThousands("1234567", " "), "1 234 567");
}

} // namespace
} // namespace morvanel
