// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/loan_texts.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace morvanel {
namespace {

using test::PrintTo;

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct ReadCase {
    const char* name;
    std::string text;
    double value;
};

class ReadNumberTable : public testing::TestWithParam<ReadCase> { };

TEST_P(ReadNumberTable, ReadsTheLeadingNumber)
{
    const double value = ReadNumber(GetParam().text);
    EXPECT_EQ(value, GetParam().value);
    EXPECT_EQ(std::signbit(value), std::signbit(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(Entries, ReadNumberTable,
    testing::Values(ReadCase{"Empty", "", 0}, ReadCase{"Letters", "abc", 0}, ReadCase{"EuroFirst", "€480", 0},
        ReadCase{"SignAlone", "-", 0}, ReadCase{"SeparatorAlone", ",", 0}, ReadCase{"Whole", "50000", 50'000},
        ReadCase{"WordAfterBlank", "120 mois", 120}, ReadCase{"EuroAfterBlank", "480 €", 480},
        ReadCase{"EuroAttached", "480€", 480}, ReadCase{"ThousandsSpace", "50 000", 50'000},
        ReadCase{"ThousandsNoBreakSpace", "1\u00a0234\u202f567", 1'234'567},
        ReadCase{"LeadingBlanks", " \t\u00a0\u202f12", 12}, ReadCase{"Comma", "480,50", 480.5},
        ReadCase{"Point", "480.50", 480.5}, ReadCase{"SecondSeparatorEnds", "1,5,3", 1.5},
        ReadCase{"NoWholePart", ".5", 0.5}, ReadCase{"NoDecimals", "5.", 5}, ReadCase{"Plus", "+7", 7},
        ReadCase{"Minus", "-2,5", -2.5}, ReadCase{"MinusZero", "-0", -0.0},
        ReadCase{"BlankAfterSignEnds", "- 5", 0}, ReadCase{"NoBlanksInDecimals", "1,2 3", 1.2},
        ReadCase{"NoExponent", "1e400", 1}, ReadCase{"NoHexadecimal", "0x1F", 0},
        ReadCase{"TieRoundsToEven", "9007199254740993", 9'007'199'254'740'992.0},
        ReadCase{"CorrectlyRounded", "0.1000000000000000055511151231257827021181583404541015625", 0.1},
        ReadCase{"TooLarge", "1" + std::string(400, '0'), infinity},
        ReadCase{"TooLargeNegative", "-1" + std::string(400, '0'), -infinity},
        ReadCase{"TooSmall", "0," + std::string(400, '0') + "1", 0},
        ReadCase{"LeadingZerosAreNotLarge", std::string(400, '0') + "1", 1}),
    [](const auto& info) { return info.param.name; });

TEST(ReadLeadingNumber, TellsWhereTheNumberEnds)
{
    const struct {
        std::string text;
        std::size_t length;
    } cases[] = {{"", 0}, {"abc", 0}, {"-", 0}, {",", 0}, {"480", 3}, {"480 €", 3}, {" 50 000,5 mois", 9},
        {"5.", 2}, {"-2,5x", 4}, {"1,5,3", 3}, {"\u00a012", 4}};
    for (const auto& row : cases) {
        const LeadingNumber read = ReadLeadingNumber(row.text);
        EXPECT_EQ(read.length, row.length) << row.text;
        EXPECT_EQ(read.value, ReadNumber(row.text)) << row.text;
    }
}

TEST(ReadEntries, ScalesTheDurationByTheUnitFactor)
{
    LoanFigures figures;
    figures.unitFactor = 12;
    ReadEntries(figures, "50000", "480", "120");
    EXPECT_EQ(figures.capital, 50'000);
    EXPECT_EQ(figures.payment, 480);
    EXPECT_EQ(figures.months, 1'440);

    ReadEntries(figures, "", "abc", "2,5");
    EXPECT_EQ(figures.capital, 0);
    EXPECT_EQ(figures.payment, 0);
    EXPECT_EQ(figures.months, 30);

    figures.unitFactor = 1;
    ReadEntries(figures, "1", "1", "120,5");
    EXPECT_EQ(figures.months, 120.5);
}

TEST(SelectUnit, TakesOnlyTheExactUnitTexts)
{
    LoanFigures figures;
    figures.unitFactor = 1;
    SelectUnit(figures, "année");
    EXPECT_EQ(figures.unitFactor, 12);
    for (const char* near : {"Année", "annee", "anne\u0301e", " année", "année ", "", "mois "}) {
        SelectUnit(figures, near);
        EXPECT_EQ(figures.unitFactor, 12) << near;
    }
    SelectUnit(figures, "mois");
    EXPECT_EQ(figures.unitFactor, 1);
    for (const char* near : {"Mois", "MOIS", " mois", "année\t"}) {
        SelectUnit(figures, near);
        EXPECT_EQ(figures.unitFactor, 1) << near;
    }
}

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

struct ResultCase {
    const char* name;
    const char* capital;
    const char* payment;
    const char* duration;
    std::string_view unit;
    const char* separator;
    std::array<std::string, 5> texts;
};

class ResultTextsTable : public testing::TestWithParam<ResultCase> { };

TEST_P(ResultTextsTable, FromEntriesToTheFiveTexts)
{
    const ResultCase& c = GetParam();
    LoanFigures figures;
    figures.unitFactor = 1;
    SelectUnit(figures, c.unit);
    ReadEntries(figures, c.capital, c.payment, c.duration);
    ASSERT_TRUE(PaymentsExceedCapital(figures));
    ASSERT_EQ(ComputeRate(figures), RateStatus::Found);
    EXPECT_EQ(ResultTexts(figures, c.separator), c.texts);
}

INSTANTIATE_TEST_SUITE_P(Entries, ResultTextsTable,
    testing::Values(ResultCase{"StartValues", "50000", "480", "120", "mois", ".",
                        {"2.8783", "92", "480.00", "7600.00", "15.2000"}},
        ResultCase{"StartValuesInFrench", "50000", "480", "120", "mois", ",",
            {"2,8783", "92", "480,00", "7600,00", "15,2000"}},
        ResultCase{
            "TenYears", "50000", "480", "10", "année", ".", {"2.8783", "92", "480.00", "7600.00", "15.2000"}},
        ResultCase{"TwentyYears", "100000", "800", "20", "année", ".",
            {"7.4084", "20", "800.00", "92000.00", "92.0000"}},
        ResultCase{"ShownBelowExactRate", "1000", "510", "2", "mois", ".",
            {"15.9647", "526", "510.00", "20.00", "2.0000"}}),
    [](const auto& info) { return info.param.name; });

TEST(WarningMessage, HasSixLinesJoinedByCrLf)
{
    EXPECT_EQ(WarningMessage(417, 126),
        "La mensualité doit être supérieure à\r\n"
        "417\r\n"
        "\r\n"
        "ou le nombre de mensualités doit être\r\n"
        "supérieur à \r\n"
        "126");
    EXPECT_EQ(WarningMessage(401, 121),
        "La mensualité doit être supérieure à\r\n401\r\n\r\n"
        "ou le nombre de mensualités doit être\r\nsupérieur à \r\n121");
}

TEST(WarningMessage, NamesTheEntryInPlaceOfAMissingBound)
{
    EXPECT_EQ(WarningMessage(nan, 105),
        "La mensualité doit être supérieure à\r\n(la durée de l'emprunt ne doit pas être nulle)\r\n\r\n"
        "ou le nombre de mensualités doit être\r\nsupérieur à \r\n105");
    const std::string noPayment = WarningMessage(417, nan);
    EXPECT_TRUE(noPayment.starts_with("La mensualité doit être supérieure à\r\n417\r\n"));
    EXPECT_TRUE(noPayment.ends_with("supérieur à \r\n(la mensualité ne doit pas être nulle)"));
    EXPECT_TRUE(WarningMessage(infinity, -infinity).ends_with("(la mensualité est trop petite)"));
}

TEST(BoundLabels, ShowTheFiguresOrNameTheEntry)
{
    EXPECT_EQ(BoundLabels({417, 126}), (std::array<std::string, 2>{"417", "126"}));
    EXPECT_EQ(BoundLabels({nan, 105}), (std::array<std::string, 2>{"Durée nulle !", "105"}));
    EXPECT_EQ(BoundLabels({417, nan}), (std::array<std::string, 2>{"417", "Mensualité nulle !"}));
    EXPECT_EQ(BoundLabels({infinity, infinity}),
        (std::array<std::string, 2>{"Durée trop courte !", "Mensualité infime !"}));
}

} // namespace
} // namespace morvanel
