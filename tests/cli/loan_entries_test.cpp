// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the reading of a loan's entries.
#include "cli/loan_entries.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <string>

namespace morvanel {
namespace {

using test::PrintTo;

LoanEntries Entries(std::optional<std::string_view> capital, std::optional<std::string_view> payment,
    std::optional<std::string_view> duration)
{
    LoanEntries entries;
    entries[EntryIndex(Entry::Capital)] = capital;
    entries[EntryIndex(Entry::Payment)] = payment;
    entries[EntryIndex(Entry::Duration)] = duration;
    return entries;
}

LoanEntries With(LoanEntries entries, Entry entry, std::string_view text)
{
    entries[EntryIndex(entry)] = text;
    return entries;
}

const LoanEntries startLoan = Entries("50000", "480", "120");

struct AmountCase {
    const char* name;
    std::string text;
    double value;
};

class AcceptedAmounts : public testing::TestWithParam<AmountCase> { };

TEST_P(AcceptedAmounts, ReadAsTheWindowReadsThem)
{
    const auto read = ReadLoan(With(startLoan, Entry::Capital, GetParam().text));
    ASSERT_TRUE(std::holds_alternative<Loan>(read));
    EXPECT_EQ(std::get<Loan>(read).capital, GetParam().value);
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
        AmountCase{"ByteOrderMarkAfterEuro", "480 €\ufeff", 480},
        AmountCase{"TooLargeForADouble", "1e309", std::numeric_limits<double>::infinity()}),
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
        RefusedCase{
            "WeeksOnDuration", Entries("50000", "480", "120 semaines"), Entry::Duration, Kind::NotANumber},
        RefusedCase{
            "TwoUnitsOnDuration", Entries("50000", "480", "10 ans ans"), Entry::Duration, Kind::NotANumber},
        RefusedCase{"EuroOnRate", With(startLoan, Entry::Rate, "5 €"), Entry::Rate, Kind::NotANumber},
        RefusedCase{"EmptyCapital", Entries("", "480", "120"), Entry::Capital, Kind::Empty},
        RefusedCase{"BlankDuration", Entries("50000", "480", " \u00a0"), Entry::Duration, Kind::Empty},
        RefusedCase{"UnknownUnit", With(startLoan, Entry::Unit, "semaine"), Entry::Unit, Kind::NotAUnit},
        RefusedCase{"EmptyUnit", With(startLoan, Entry::Unit, ""), Entry::Unit, Kind::Empty},
        RefusedCase{"OptionalInsuranceMaybe", With(startLoan, Entry::InsuranceOptional, "peut-être"),
            Entry::InsuranceOptional, Kind::NotAYesOrNo},
        RefusedCase{"FeesNotANumber", With(startLoan, Entry::Fees, "x"), Entry::Fees, Kind::NotANumber},
        RefusedCase{"EmptyInsurance", With(startLoan, Entry::Insurance, ""), Entry::Insurance, Kind::Empty},
        RefusedCase{"ZeroCapital", Entries("0", "480", "120"), Entry::Capital, Kind::OutOfRange},
        RefusedCase{"NegativePayment", Entries("50000", "-480", "120"), Entry::Payment, Kind::OutOfRange},
        RefusedCase{"ZeroPayment", Entries("50000", "0", "120"), Entry::Payment, Kind::OutOfRange},
        RefusedCase{"NegativeDuration", Entries("50000", "480", "-10"), Entry::Duration, Kind::OutOfRange},
        RefusedCase{"NegativeRate", With(startLoan, Entry::Rate, "-1"), Entry::Rate, Kind::OutOfRange},
        RefusedCase{"NegativeFees", With(startLoan, Entry::Fees, "-500"), Entry::Fees, Kind::OutOfRange},
        RefusedCase{"NegativeInsuranceRate", With(startLoan, Entry::InsuranceRate, "-0,3 %"),
            Entry::InsuranceRate, Kind::OutOfRange},
        RefusedCase{"FirstFaultFirst", Entries("x", "y", "z"), Entry::Capital, Kind::NotANumber}),
    [](const auto& info) { return info.param.name; });

TEST(ReadLoan, TakesTheUnitsInAnyCaseAndScalesTheDuration)
{
    const struct {
        std::optional<std::string_view> unit;
        double months;
    } cases[] = {{{}, 10}, {"mois", 10}, {"MOIS", 10}, {"année", 120}, {"annee", 120}, {" Années ", 120},
        {"an", 120}, {"ANS", 120}, {"ANNÉE", 120}};
    for (const auto& c : cases) {
        LoanEntries entries = Entries("50000", "480", "10");
        entries[EntryIndex(Entry::Unit)] = c.unit;
        const auto read = ReadLoan(entries);
        ASSERT_TRUE(std::holds_alternative<Loan>(read)) << c.unit.value_or("(absent)");
        EXPECT_EQ(std::get<Loan>(read).months, c.months) << c.unit.value_or("(absent)");
    }
}

// A unit written after the duration is the one meant, whatever --unite says.
TEST(ReadLoan, TakesAUnitWrittenAfterTheDuration)
{
    const struct {
        std::string_view duration;
        std::optional<std::string_view> unit;
        double months;
    } cases[] = {{"20 ans", {}, 240}, {"20ans", {}, 240}, {"240 mois", {}, 240}, {"2,5 années", {}, 30},
        {"20 ANNÉES", "mois", 240}, {"240 mois", "an", 240}, {"20", "an", 240}};
    for (const auto& c : cases) {
        LoanEntries entries = Entries("50000", "480", c.duration);
        entries[EntryIndex(Entry::Unit)] = c.unit;
        const auto read = ReadLoan(entries);
        ASSERT_TRUE(std::holds_alternative<Loan>(read)) << c.duration;
        EXPECT_EQ(std::get<Loan>(read).months, c.months) << c.duration;
    }
}

// A contract rate below 0,1 % or above 100 % a year is computed as written,
// with a note of how it was read.
TEST(ReadLoan, NotesAnUnlikelyContractRate)
{
    const struct {
        const char* rate;
        const char* note; // empty: none
    } cases[] = {
        {"0,035",
            "le taux « 0,035 » se lit 0,035 % l'an, moins de 0,1 % l'an : pour 3,5 % l'an, écrivez 3,5"},
        {"0.0415 %",
            "le taux « 0.0415 % » se lit 0,0415 % l'an, moins de 0,1 % l'an : pour 4,15 % l'an, écrivez "
            "4,15"},
        {"350", "le taux « 350 » se lit 350 % l'an, plus de 100 % l'an"},
        {"0", ""},
        {"0,1", ""},
        {"3,5", ""},
        {"100", ""},
    };
    for (const auto& c : cases) {
        const auto read = ReadLoan(With(Entries("50000", {}, "120"), Entry::Rate, c.rate));
        ASSERT_TRUE(std::holds_alternative<Loan>(read)) << c.rate;
        const Loan& loan = std::get<Loan>(read);
        EXPECT_EQ(
            loan.notes, c.note[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.note})
            << c.rate;
        EXPECT_TRUE(loan.ratePercent.has_value()) << c.rate;
    }
}

// An optional insurance is « oui » or « non » in any case, « o » or « n »;
// absent or blank, it is compulsory.
TEST(ReadLoan, ReadsWhetherTheInsuranceIsOptional)
{
    const struct {
        std::optional<std::string_view> text;
        bool optional;
    } cases[] = {{{}, false}, {"", false}, {" ", false}, {"oui", true}, {" OUI ", true}, {"o", true},
        {"Non", false}, {"n", false}};
    for (const auto& c : cases) {
        LoanEntries entries = startLoan;
        entries[EntryIndex(Entry::InsuranceOptional)] = c.text;
        const auto read = ReadLoan(entries);
        ASSERT_TRUE(std::holds_alternative<Loan>(read)) << c.text.value_or("(absent)");
        EXPECT_EQ(std::get<Loan>(read).insuranceOptional, c.optional) << c.text.value_or("(absent)");
    }
}

TEST(ReadLoan, ReadsTheOptionalEntriesOrLeavesThemOut)
{
    LoanEntries entries = With(With(startLoan, Entry::Fees, "500 €"), Entry::Insurance, "10,50");
    entries = With(entries, Entry::Rate, "3,5 %");
    const auto given = ReadLoan(entries);
    ASSERT_TRUE(std::holds_alternative<Loan>(given));
    EXPECT_EQ(std::get<Loan>(given).fees, 500);
    EXPECT_EQ(std::get<Loan>(given).insurance, 10.5);
    EXPECT_EQ(std::get<Loan>(given).ratePercent, 3.5);
    EXPECT_TRUE(std::get<Loan>(given).WithCosts());

    const auto absent = ReadLoan(Entries({}, "480", "120"));
    ASSERT_TRUE(std::holds_alternative<Loan>(absent));
    const Loan& loan = std::get<Loan>(absent);
    EXPECT_FALSE(loan.capital);
    EXPECT_FALSE(loan.ratePercent);
    EXPECT_EQ(loan.fees, 0);
    EXPECT_FALSE(loan.WithCosts());
}

// "50.000" reads 50 as in the window, with a note of the other meaning.
TEST(ReadLoan, NotesANumberThatCouldBeMeantOtherwise)
{
    const struct {
        const char* capital;
        const char* note; // empty: none
    } cases[] = {
        {"50.000",
            "« 50.000 » se lit 50, le point séparant les décimales ; pour 50000, écrivez 50000 ou « 50 000 "
            "»"},
        {"1,500 €",
            "« 1,500 » se lit 1,5, la virgule séparant les décimales ; pour 1500, écrivez 1500 ou « 1 500 »"},
        {"50.00", ""},
        {"50.0000", ""},
        {"12.345.678", ""},
        {"1 234,567", ""},
        {"0,500", ""},
        {"50000", ""},
    };
    for (const auto& c : cases) {
        const auto read = ReadLoan(With(startLoan, Entry::Capital, c.capital));
        ASSERT_TRUE(std::holds_alternative<Loan>(read)) << c.capital;
        const auto& notes = std::get<Loan>(read).notes;
        if (*c.note == '\0') {
            EXPECT_TRUE(notes.empty()) << c.capital;
        } else {
            ASSERT_EQ(notes.size(), 1U) << c.capital;
            EXPECT_EQ(notes.front(), c.note);
        }
    }
}

TEST(EntryErrorText, NamesTheOptionOrTheColumnAndTheRule)
{
    const EntryError notANumber{Entry::Payment, EntryError::Kind::NotANumber, "48O"};
    EXPECT_EQ(EntryErrorText(notANumber, EntrySource::Option),
        "la valeur « 48O » de l'option --mensualite n'est pas un nombre");
    EXPECT_EQ(EntryErrorText(notANumber, EntrySource::Column),
        "la valeur « 48O » de la colonne mensualite n'est pas un nombre");
    EXPECT_EQ(EntryErrorText({Entry::Duration, EntryError::Kind::Empty, ""}, EntrySource::Option),
        "l'option --duree n'a pas de valeur");
    EXPECT_EQ(EntryErrorText({Entry::Unit, EntryError::Kind::NotAUnit, "semaine"}, EntrySource::Column),
        "la valeur « semaine » de la colonne unite n'est pas une unité : mois ou année");
    EXPECT_EQ(
        EntryErrorText({Entry::InsuranceOptional, EntryError::Kind::NotAYesOrNo, "si"}, EntrySource::Column),
        "la valeur « si » de la colonne assurance_facultative n'est ni oui ni non");
    EXPECT_EQ(EntryErrorText({Entry::Payment, EntryError::Kind::OutOfRange, "-104"}, EntrySource::Option),
        "la valeur « -104 » de l'option --mensualite ne convient pas : la mensualité doit être positive");
    EXPECT_EQ(EntryErrorText({Entry::InsuranceRate, EntryError::Kind::OutOfRange, "-1"}, EntrySource::Option),
        "la valeur « -1 » de l'option --assurance-taux ne convient pas : le taux d'assurance doit être "
        "positif "
        "ou nul");
}

} // namespace
} // namespace morvanel
