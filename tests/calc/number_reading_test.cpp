// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the number reading: the forms people type and paste, the range, long texts, trimming.
#include "calc/number_reading.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace morvanel {
namespace {

using test::PrintTo;

constexpr double infinity = std::numeric_limits<double>::infinity();

struct ReadCase {
    const char* name;
    std::string text;
    double value;
    std::size_t length;
};

class ReadNumberTable : public testing::TestWithParam<ReadCase> { };

TEST_P(ReadNumberTable, ReadsTheLeadingNumberAndItsLength)
{
    const ReadCase& c = GetParam();
    const LeadingNumber read = ReadLeadingNumber(c.text);
    EXPECT_EQ(read.value, c.value);
    EXPECT_EQ(std::signbit(read.value), std::signbit(c.value));
    EXPECT_EQ(read.length, c.length);
    EXPECT_EQ(ReadNumber(c.text), read.value);
}

// The readings that hold since the first version of the entries.
INSTANTIATE_TEST_SUITE_P(Entries, ReadNumberTable,
    testing::Values(ReadCase{"Empty", "", 0, 0}, ReadCase{"Letters", "abc", 0, 0},
        ReadCase{"EuroFirst", "€480", 0, 0}, ReadCase{"SignAlone", "-", 0, 0},
        ReadCase{"SeparatorAlone", ",", 0, 0}, ReadCase{"Whole", "50000", 50'000, 5},
        ReadCase{"WordAfterBlank", "120 mois", 120, 3}, ReadCase{"EuroAfterBlank", "480 €", 480, 3},
        ReadCase{"EuroAttached", "480€", 480, 3}, ReadCase{"ThousandsSpace", "50 000", 50'000, 6},
        ReadCase{"ThousandsNoBreakSpace", "1\u00a0234\u202f567", 1'234'567, 12},
        ReadCase{"LeadingBlanks", " \t\u00a0\u202f12", 12, 9},
        ReadCase{"NoBreakSpaceLeads", "\u00a012", 12, 4},
        ReadCase{"GroupsAndDecimalsThenWord", " 50 000,5 mois", 50'000.5, 9},
        ReadCase{"Comma", "480,50", 480.5, 6}, ReadCase{"Point", "480.50", 480.5, 6},
        ReadCase{"SecondSeparatorEnds", "1,5,3", 1.5, 3}, ReadCase{"NoWholePart", ".5", 0.5, 2},
        ReadCase{"NoDecimals", "5.", 5, 2}, ReadCase{"Plus", "+7", 7, 2}, ReadCase{"Minus", "-2,5x", -2.5, 4},
        ReadCase{"MinusZero", "-0", -0.0, 2}, ReadCase{"BlankAfterSignEnds", "- 5", 0, 0},
        ReadCase{"NoBlanksInDecimals", "1,2 3", 1.2, 3}, ReadCase{"NoHexadecimal", "0x1F", 0, 1},
        ReadCase{"NoInfinityWord", "inf", 0, 0},
        ReadCase{"TieRoundsToEven", "9007199254740993", 9'007'199'254'740'992.0, 16},
        ReadCase{"CorrectlyRounded", "0.1000000000000000055511151231257827021181583404541015625", 0.1, 57},
        ReadCase{"TooLarge", "1" + std::string(400, '0'), infinity, 401},
        ReadCase{"TooLargeNegative", "-1" + std::string(400, '0'), -infinity, 402},
        ReadCase{"TooSmall", "0," + std::string(400, '0') + "1", 0, 403},
        ReadCase{"LeadingZerosAreNotLarge", std::string(400, '0') + "1", 1, 401}),
    [](const auto& info) { return info.param.name; });

// Amounts as loan offers, statements, spreadsheets and pastes write them.
INSTANTIATE_TEST_SUITE_P(Pasted, ReadNumberTable,
    testing::Values(ReadCase{"DotGroupsCommaDecimals", "1.234,56", 1'234.56, 8},
        ReadCase{"CommaGroupsDotDecimals", "1,234.56", 1'234.56, 8},
        ReadCase{"DotGroupsMoreThanOnce", "12.345.678", 12'345'678, 10},
        ReadCase{"CommaGroupsMoreThanOnce", "1,234,567", 1'234'567, 9},
        ReadCase{"DotGroupsTwiceThenDecimals", "1.234.567,89", 1'234'567.89, 12},
        ReadCase{"DecimalSeparatorAloneAfterGroups", "1.234,", 1'234, 6},
        ReadCase{"ThinSpaceGroups", "150\u2009000,00", 150'000, 12},
        ReadCase{"FigureSpaceGroups", "150\u2007000,00", 150'000, 12},
        ReadCase{"ThinAndFigureSpacesLead", "\u2009\u200712", 12, 8},
        ReadCase{"SwissApostrophe", "50'000", 50'000, 6},
        ReadCase{"TypographicApostrophe", "50\u2019000", 50'000, 8},
        ReadCase{"ApostrophesThenPoint", "1'234'567.5", 1'234'567.5, 11},
        ReadCase{"ApostropheDoesNotLead", "'12", 0, 0}, ReadCase{"ApostropheAfterNumber", "5'", 5, 1},
        ReadCase{"Exponent", "1e5", 100'000, 3}, ReadCase{"NegativeExponent", "5e-3", 0.005, 4},
        ReadCase{"ExponentUpperCaseAfterComma", "2,5E-3", 0.0025, 6},
        ReadCase{"ExponentPlus", "1e+2", 100, 4}, ReadCase{"ExponentAfterSeparator", "5.e3", 5'000, 4},
        ReadCase{"ExponentAfterGroups", "1 000e3", 1e6, 7}, ReadCase{"WordWithE", "5 euros", 5, 1},
        ReadCase{"WordWithEAttached", "5euros", 5, 1}, ReadCase{"ExponentSignWithoutDigits", "5e-", 5, 1},
        ReadCase{"BlankBeforeExponentEnds", "5 e3", 5, 1},
        ReadCase{"ZeroWidthSpaceInside", "50\u200b000", 50'000, 8},
        ReadCase{"RightToLeftMarkFirst", "\u200f50000", 50'000, 8},
        ReadCase{"ZeroWidthSpaceFirst", "\u200b50000", 50'000, 8},
        ReadCase{"FormatCharactersEverywhere", "\ufeff-\u200e1\u202a.\u2066234\u2069,\u202e5\u200be\u200f2",
            -123'450, 34},
        ReadCase{"FormatCharacterAfterNotCounted", "5\u200b", 5, 1},
        ReadCase{"FormatCharacterAlone", "\u200b", 0, 0},
        ReadCase{"FullWidthDigits", "\uff15\uff10\uff10\uff10\uff10", 50'000, 15},
        ReadCase{"FullWidthMinusAndFullStop", "\uff0d\uff11\uff0e\uff15", -1.5, 12},
        ReadCase{"FullWidthCommaGroups", "\uff11\uff0c\uff12\uff13\uff14\uff0e\uff15", 1'234.5, 21},
        ReadCase{"TruncatedCharacterEnds", "5\xe2\x80", 5, 1},
        ReadCase{"OverlongNoBreakSpaceIsNoBlank",
            "5\xe0\x82\xa0"
            "000",
            5, 1}),
    [](const auto& info) { return info.param.name; });

// Odd mixtures of separators: digits are grouped only as the rules say, or
// else the first separator is the decimal one and the number ends at the second.
INSTANTIATE_TEST_SUITE_P(OddMixtures, ReadNumberTable,
    testing::Values(ReadCase{"SingleDotStaysDecimal", "50.000", 50, 6},
        ReadCase{"SingleCommaStaysDecimal", "1,234", 1.234, 5}, ReadCase{"OneDigitGroups", "1.2.3", 1.2, 3},
        ReadCase{"ShortLastGroup", "1.234.5", 1.234, 5}, ReadCase{"LongLastGroup", "12.345.6789", 12.345, 6},
        ReadCase{"BlanksThenPointThenComma", "1 234.567,8", 1'234.567, 9},
        ReadCase{"DotGroupsThenBlank", "1.234 567", 1.234, 5},
        ReadCase{"SameSeparatorAfterGroupsLeftOver", "12.345.678.", 12'345'678, 10},
        ReadCase{"CommaGroupsThenPointThenComma", "1,234.567,8", 1'234.567, 9}),
    [](const auto& info) { return info.param.name; });

// Beyond the range of a double, however far the exponent.
INSTANTIATE_TEST_SUITE_P(Range, ReadNumberTable,
    testing::Values(ReadCase{"ExponentBeyondRange", "1e400", infinity, 5},
        ReadCase{"ExponentFarBeyondRange", "1e999999999999", infinity, 14},
        ReadCase{"ExponentFarBeyondRangeNegative", "-1e999999999999", -infinity, 15},
        ReadCase{"ExponentFarBelowRange", "1e-999999999999", 0, 15},
        ReadCase{"ExponentBeyondAnyInteger", "1e99999999999999999999999999", infinity, 28},
        ReadCase{"ZeroWithHugeExponent", "0e999999999999", 0, 14},
        ReadCase{"MinusTinyIsMinusZero", "-1e-400", -0.0, 7},
        ReadCase{"DigitsBringTheExponentBack", "1" + std::string(400, '0') + "e-400", 1, 406},
        ReadCase{"DecimalsBringTheExponentBack", "0," + std::string(399, '0') + "1e400", 1, 406},
        ReadCase{"Largest", "1.7976931348623157e308", std::numeric_limits<double>::max(), 22},
        ReadCase{"JustAboveLargest", "1.7976931348623159e308", infinity, 22},
        ReadCase{"Smallest", "5e-324", std::numeric_limits<double>::denorm_min(), 6},
        ReadCase{"BelowHalfTheSmallest", "2.4703282292062327e-324", 0, 23}),
    [](const auto& info) { return info.param.name; });

// Entries of about ten million bytes, a piece repeated between a head and a tail.
struct LongReadCase {
    const char* name;
    const char* head;
    const char* piece;
    std::size_t count;
    const char* tail;
    double value;
    std::size_t unread; // bytes at the end that are not part of the number
};

class LongReadNumberTable : public testing::TestWithParam<LongReadCase> { };

TEST_P(LongReadNumberTable, ReadsLongEntries)
{
    const LongReadCase& c = GetParam();
    std::string text(c.head);
    for (std::size_t i = 0; i < c.count; ++i)
        text += c.piece;
    text += c.tail;
    const LeadingNumber read = ReadLeadingNumber(text);
    EXPECT_EQ(read.value, c.value);
    EXPECT_EQ(read.length, text.size() - c.unread);
}

INSTANTIATE_TEST_SUITE_P(TenMillion, LongReadNumberTable,
    testing::Values(LongReadCase{"ZerosThenExponent", "1", "0", 10'000'000, "e-10000000", 1, 0},
        LongReadCase{"NinesTooLarge", "", "9", 10'000'000, "", infinity, 0},
        LongReadCase{"DecimalsTooSmall", "0,", "0", 10'000'000, "1", 0, 0},
        LongReadCase{"ExponentDigits", "1e", "9", 10'000'000, "", infinity, 0},
        LongReadCase{"DotGroups", "1", ".000", 2'500'000, "", infinity, 0},
        // A short group at the end: the first dot is the decimal separator, "1.000" is read.
        LongReadCase{"DotGroupsEndingShort", "1", ".000", 2'500'000, ".00", 1, 9'999'999},
        LongReadCase{"BlankGroups", "1", " 000", 2'500'000, " €", infinity, 4},
        LongReadCase{"FormatCharacters", "5", "\u200b", 3'000'000, "0", 50, 0},
        LongReadCase{"FullWidthDigits", "", "\uff10", 3'000'000, "\uff11e-1", 0.1, 0}),
    [](const auto& info) { return info.param.name; });
// The blanks and invisible marks go at either end, and only there.
TEST(TrimBlanks, TakesAwayWhatTheReadingPassesOver)
{
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {" \t480\u00a0", "480"},
        {"\u2009480\u2007€\u202f", "480\u2007€"},
        {"\u200b480", "480"},
        {"480\u200b", "480"},
        {"\ufeff\u2066480\u2069\u200e", "480"},
        {"4\u200b8 0", "4\u200b8 0"},
        {" \u200b\u00a0", ""},
        {"", ""},
        {"\xff"
         "480\xff",
            "\xff"
            "480\xff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << c.text;
}

// Plain numbers of 1 to 24 digits, some decimals after a comma or a point,
// against the C library's correctly rounded reading, with the largest whole
// counts read exactly, 2^53, and those beyond it.
TEST(ReadNumber, ReadsPlainNumbersAsStrtod)
{
    std::mt19937_64 random(28);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<std::size_t> length(1, 24);
    std::vector<std::string> texts{"9007199254740992", "9007199254740993", "90071992547409,93",
        "9999999999999999999", "99999999999999999999", "0,0000000000000000000001", "-0", "-0,5", "+12,5"};
    for (int i = 0; i < 20'000; ++i) {
        std::string text(i % 3 == 0 ? "-" : "");
        const std::size_t digits = length(random);
        const std::size_t point = std::uniform_int_distribution<std::size_t>(0, digits - 1)(random);
        for (std::size_t d = 0; d < digits; ++d) {
            if (d == point && d > 0)
                text += i % 2 == 0 ? ',' : '.';
            text += static_cast<char>('0' + digit(random));
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        std::string c = text;
        std::replace(c.begin(), c.end(), ',', '.');
        const double expected = std::strtod(c.c_str(), nullptr);
        const double read = ReadNumber(text);
        EXPECT_EQ(read, expected) << text;
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text;
    }
}

} // namespace
} // namespace morvanel
