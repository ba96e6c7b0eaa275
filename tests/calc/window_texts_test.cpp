// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the main window's texts: the entries and unit, the result texts, the bounds and the warning.
#include "calc/window_texts.h"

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

struct TypedUnitCase {
    const char* text;
    std::int16_t factor; // 0: not a unit
};

TEST(TypedUnit, TakesTheUnitsInAnyCase)
{
    const TypedUnitCase cases[] = {
        {"année", 12},
        {"mois", 1},
        {"an", 12},
        {"ans", 12},
        {"années", 12},
        {"ANNÉE", 12},
        {"Années", 12},
        {"MOIS", 1},
        {"Mois", 1},
        {"AnS", 12},
        {" mois ", 1},
        {"\u00a0année\t", 12},
        {"annee", 0},
        {"anne\u0301e", 0},
        {"moi", 0},
        {"mois 2", 0},
        {"semaine", 0},
        {"", 0},
        {"\xff", 0},
    };
    for (const TypedUnitCase& c : cases) {
        const std::optional<Unit> unit = TypedUnit(c.text);
        EXPECT_EQ(unit ? unit->factor : 0, c.factor) << c.text;
    }
    EXPECT_EQ(UnitText(12), "année");
    EXPECT_EQ(UnitText(1), "mois");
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
