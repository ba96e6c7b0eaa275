// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the reading of a loan's entries.
#include "cli/loan_entries.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <string>

namespace morvanel {
namespace {

using test::PrintTo;

LoanEntries Entries(std::string_view capital, std::string_view payment, std::string_view duration)
{
    return {capital, payment, duration, {}, {}, {}};
}

struct AmountCase {
    const char* name;
    std::string text;
    double value;
};

class AcceptedAmounts : public testing::TestWithParam<AmountCase> { };

TEST_P(AcceptedAmounts, ReadAsTheWindowReadsThem)
{
    const auto read = ReadLoan(Entries(GetParam().text, "480", "120"));
    ASSERT_TRUE(std::holds_alternative<Loan>(read));
    EXPECT_EQ(std::get<Loan>(read).figures.capital, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Capitals, AcceptedAmounts,
    testing::Values(AmountCase{"Plain", "50000", 50'000}, AmountCase{"ThousandsSpace", "50 000", 50'000},
        AmountCase{"ThousandsNoBreakSpace", "50\u00a0000", 50'000}, AmountCase{"Comma", "480,50", 480.5},
        AmountCase{"Point", "480.50", 480.5}, AmountCase{"Euro", "50 000 €", 50'000},
        AmountCase{"EuroAttached", "480,50€", 480.5}, AmountCase{"EurCode", "480 EUR", 480},
        AmountCase{"SurroundingBlanks", " \t480\u00a0", 480},
        AmountCase{"ThinAndFigureSpaces", "\u2009480\u2007€\u2009", 480},
        AmountCase{"InvisibleMarkBefore", "\u200b480", 480},
        AmountCase{"InvisibleMarkAfter", "480\u200b", 480},
        AmountCase{"ByteOrderMarkAfterEuro", "480 €\ufeff", 480}, AmountCase{"Negative", "-480", -480}),
    [](const auto& info) { return info.param.name; });

struct RefusedCase {
    const char* name;
    LoanEntries entries;
    Entry entry;
    EntryError::Kind kind;
};

class RefusedEntries : public testing::TestWithParam<RefusedCase> { };

TEST_P(RefusedEntries, NameTheEntryAndTheFault)
{
    const auto read = ReadLoan(GetParam().entries);
    ASSERT_TRUE(std::holds_alternative<EntryError>(read));
    EXPECT_EQ(std::get<EntryError>(read).entry, GetParam().entry);
    EXPECT_EQ(std::get<EntryError>(read).kind, GetParam().kind);
}

using Kind = EntryError::Kind;

INSTANTIATE_TEST_SUITE_P(Texts, RefusedEntries,
    testing::Values(RefusedCase{"Letters", Entries("abc", "480", "120"), Entry::Capital, Kind::NotANumber},
        RefusedCase{
            "WordAfterNumber", Entries("50000", "480 par mois", "120"), Entry::Payment, Kind::NotANumber},
        RefusedCase{"EuroFirst", Entries("€480", "480", "120"), Entry::Capital, Kind::NotANumber},
        RefusedCase{"TwoEuros", Entries("480 € €", "480", "120"), Entry::Capital, Kind::NotANumber},
        RefusedCase{"SecondSeparator", Entries("1,5,3", "480", "120"), Entry::Capital, Kind::NotANumber},
        RefusedCase{"EuroOnDuration", Entries("50000", "480", "120 €"), Entry::Duration, Kind::NotANumber},
        RefusedCase{"UnitOnDuration", Entries("50000", "480", "120 mois"), Entry::Duration, Kind::NotANumber},
        RefusedCase{"EmptyCapital", Entries("", "480", "120"), Entry::Capital, Kind::Empty},
        RefusedCase{"BlankDuration", Entries("50000", "480", " \u00a0"), Entry::Duration, Kind::Empty},
        RefusedCase{"UnknownUnit", {"50000", "480", "120", "semaine", {}, {}}, Entry::Unit, Kind::NotAUnit},
        RefusedCase{"UnitInCapitals", {"50000", "480", "120", "Mois", {}, {}}, Entry::Unit, Kind::NotAUnit},
        RefusedCase{"EmptyUnit", {"50000", "480", "120", "", {}, {}}, Entry::Unit, Kind::Empty},
        RefusedCase{"FeesNotANumber", {"50000", "480", "120", {}, "x", {}}, Entry::Fees, Kind::NotANumber},
        RefusedCase{"EmptyInsurance", {"50000", "480", "120", {}, {}, ""}, Entry::Insurance, Kind::Empty},
        RefusedCase{"FirstFaultFirst", Entries("x", "y", "z"), Entry::Capital, Kind::NotANumber}),
    [](const auto& info) { return info.param.name; });

TEST(ReadLoan, ScalesTheDurationByTheUnit)
{
    const struct {
        std::optional<std::string_view> unit;
        double months;
    } cases[] = {{{}, 10}, {"mois", 10}, {"année", 120}, {"annee", 120}, {" année ", 120}};
    for (const auto& c : cases) {
        const auto read = ReadLoan({"50000", "480", "10", c.unit, {}, {}});
        ASSERT_TRUE(std::holds_alternative<Loan>(read)) << c.unit.value_or("(absent)");
        EXPECT_EQ(std::get<Loan>(read).figures.months, c.months) << c.unit.value_or("(absent)");
    }
}

TEST(ReadLoan, ReadsFeesAndInsuranceOrTakesZero)
{
    const auto given = ReadLoan({"50000", "480", "120", {}, "500 €", "10,50"});
    ASSERT_TRUE(std::holds_alternative<Loan>(given));
    EXPECT_EQ(std::get<Loan>(given).fees, 500);
    EXPECT_EQ(std::get<Loan>(given).insurance, 10.5);
    const auto absent = ReadLoan(Entries("50000", "480", "120"));
    ASSERT_TRUE(std::holds_alternative<Loan>(absent));
    EXPECT_EQ(std::get<Loan>(absent).fees, 0);
    EXPECT_EQ(std::get<Loan>(absent).insurance, 0);
}

TEST(EntryErrorText, NamesTheOptionOrTheColumn)
{
    const EntryError notANumber{Entry::Payment, EntryError::Kind::NotANumber, "48O"};
    EXPECT_EQ(EntryErrorText(notANumber, EntrySource::Option),
        "la valeur « 48O » de l'option --mensualite n'est pas un nombre");
    EXPECT_EQ(EntryErrorText(notANumber, EntrySource::Column),
        "la valeur « 48O » de la colonne mensualite n'est pas un nombre");
    EXPECT_EQ(EntryErrorText({Entry::Duration, EntryError::Kind::Empty, ""}, EntrySource::Option),
        "l'option --duree n'a pas de valeur");
    EXPECT_EQ(EntryErrorText({Entry::Unit, EntryError::Kind::NotAUnit, "an"}, EntrySource::Column),
        "la valeur « an » de la colonne unite n'est pas une unité : mois ou année");
}

} // namespace
} // namespace morvanel
