// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the CSV fields, the separator and the header's columns.
#include "cli/loan_csv.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

namespace morvanel {
namespace {

using test::PrintTo;

struct SplitCase {
    const char* name;
    std::string line;
    char separator;
    std::vector<std::string> fields;
};

class Split : public testing::TestWithParam<SplitCase> { };

TEST_P(Split, GivesTheFields)
{
    std::vector<std::string> fields{"left", "from", "before", "the", "call"};
    ASSERT_TRUE(SplitCsvLine(GetParam().line, fields, GetParam().separator));
    EXPECT_EQ(fields, GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(Lines, Split,
    testing::Values(SplitCase{"Plain", "50000;480;120;mois", ';', {"50000", "480", "120", "mois"}},
        SplitCase{"Empty", "", ';', {""}}, SplitCase{"EmptyLast", "1;", ';', {"1", ""}},
        SplitCase{"OnlySeparators", ";;", ';', {"", "", ""}},
        SplitCase{"Quoted", "\"50 000\";480", ';', {"50 000", "480"}},
        SplitCase{"QuotedSeparator", "\"a;b\";c", ';', {"a;b", "c"}},
        SplitCase{"DoubledQuote", "\"un \"\"mot\"\"\";x", ';', {"un \"mot\"", "x"}},
        SplitCase{"QuoteInsideUnquoted", "4\"8;0", ';', {"4\"8", "0"}},
        SplitCase{"Tabs", "50000\t480,50\t120", '\t', {"50000", "480,50", "120"}},
        SplitCase{"Commas", "50000,\"480,50\",120", ',', {"50000", "480,50", "120"}},
        SplitCase{"SemicolonInACommaFile", "a;b,c", ',', {"a;b", "c"}}),
    [](const auto& info) { return info.param.name; });

TEST(SplitCsvLine, RefusesAnOpenQuote)
{
    std::vector<std::string> fields;
    EXPECT_FALSE(SplitCsvLine("\"50000;480", fields, ';'));
}

TEST(SeparatorOf, FindsTheHeadersSeparator)
{
    EXPECT_EQ(SeparatorOf("capital;mensualite;duree"), ';');
    EXPECT_EQ(SeparatorOf("capital\tmensualite\tduree"), '\t');
    EXPECT_EQ(SeparatorOf("capital,mensualite,duree"), ',');
    EXPECT_EQ(SeparatorOf("\"nom, prénom\";capital;mensualite;duree"), ';')
        << "a quoted comma is no separator";
    EXPECT_EQ(SeparatorOf("capital,mensualite;duree"), ';') << "the French one first";
    EXPECT_EQ(SeparatorOf("capital"), ';');
}

LoanColumns Columns(std::vector<std::string> header)
{
    auto read = ReadLoanColumns(header);
    if (const auto* message = std::get_if<std::string>(&read))
        ADD_FAILURE() << *message;
    return std::get<LoanColumns>(read);
}

TEST(ReadLoanColumns, FindsTheColumnsInAnyOrderAndCase)
{
    const LoanColumns columns = Columns({"Unité", " Durée ", "assurance", "nom", "CAPITAL", "Mensualité"});
    EXPECT_EQ(columns.count, 6);
    EXPECT_TRUE(columns.WithCosts());
    EXPECT_EQ(columns.others, std::vector<std::size_t>{3});
    const LoanEntries entries = EntriesOf(columns, {"année", "10", "", "Dupont", "50000", "480"});
    EXPECT_EQ(entries[EntryIndex(Entry::Capital)], "50000");
    EXPECT_EQ(entries[EntryIndex(Entry::Payment)], "480");
    EXPECT_EQ(entries[EntryIndex(Entry::Duration)], "10");
    EXPECT_EQ(entries[EntryIndex(Entry::Unit)], "année");
    EXPECT_EQ(entries[EntryIndex(Entry::Fees)], std::nullopt);
    EXPECT_EQ(entries[EntryIndex(Entry::Insurance)], std::nullopt) << "an empty field counts as absent";
    EXPECT_FALSE(Columns({"capital", "mensualite", "duree"}).WithCosts());
    EXPECT_TRUE(Columns({"capital", "duree", "taux", "Assurance taux"}).WithCosts());
}

TEST(ReadLoanColumns, SaysWhatIsWrongWithAHeader)
{
    const struct {
        std::vector<std::string> header;
        const char* message;
    } cases[] = {
        {{"capital", "mensualite", "unite"},
            "l'en-tête n'a pas de colonne duree : il lui faut capital;mensualite;duree, ou deux d'entre "
            "elles "
            "et taux"},
        {{"capital", "taux", "unite"},
            "l'en-tête n'a pas de colonne mensualite : il lui faut capital;mensualite;duree, ou deux d'entre "
            "elles et taux"},
        {{"50000", "480", "120", "mois"},
            "la première ligne n'est pas un en-tête : il lui faut les colonnes capital;mensualite;duree, ou "
            "deux d'entre elles et taux"},
        {{"capital", "mensualite", "duree", "Capital"},
            "la colonne capital apparaît deux fois dans l'en-tête"},
    };
    for (const auto& c : cases) {
        const auto read = ReadLoanColumns(c.header);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.message;
        EXPECT_EQ(std::get<std::string>(read), c.message);
    }
}

TEST(IsBlankLine, FindsLinesWithoutAnyValue)
{
    EXPECT_TRUE(IsBlankLine({""}));
    EXPECT_TRUE(IsBlankLine({" ", "\t", ""}));
    EXPECT_FALSE(IsBlankLine({"", "", "0"}));
}

} // namespace
} // namespace morvanel
