// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the CSV fields and of the header's columns.
#include "cli/loan_csv.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

namespace morvanel {
namespace {

using test::PrintTo;

struct SplitCase {
    const char* name;
    std::string line;
    std::vector<std::string> fields;
};

class Split : public testing::TestWithParam<SplitCase> { };

TEST_P(Split, GivesTheFields)
{
    std::vector<std::string> fields{"left", "from", "before", "the", "call"};
    ASSERT_TRUE(SplitCsvLine(GetParam().line, fields));
    EXPECT_EQ(fields, GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(Lines, Split,
    testing::Values(SplitCase{"Plain", "50000;480;120;mois", {"50000", "480", "120", "mois"}},
        SplitCase{"Empty", "", {""}}, SplitCase{"EmptyLast", "1;", {"1", ""}},
        SplitCase{"OnlySeparators", ";;", {"", "", ""}},
        SplitCase{"Quoted", "\"50 000\";480", {"50 000", "480"}},
        SplitCase{"QuotedSeparator", "\"a;b\";c", {"a;b", "c"}},
        SplitCase{"DoubledQuote", "\"un \"\"mot\"\"\";x", {"un \"mot\"", "x"}},
        SplitCase{"QuoteInsideUnquoted", "4\"8;0", {"4\"8", "0"}}),
    [](const auto& info) { return info.param.name; });

TEST(SplitCsvLine, RefusesAnOpenQuote)
{
    std::vector<std::string> fields;
    EXPECT_FALSE(SplitCsvLine("\"50000;480", fields));
}

LoanColumns Columns(std::vector<std::string> header)
{
    auto read = ReadLoanColumns(header);
    if (const auto* message = std::get_if<std::string>(&read))
        ADD_FAILURE() << *message;
    return std::get<LoanColumns>(read);
}

TEST(ReadLoanColumns, FindsTheColumnsInAnyOrder)
{
    const LoanColumns columns = Columns({"unite", " duree ", "assurance", "capital", "mensualite"});
    EXPECT_EQ(columns.count, 5);
    EXPECT_TRUE(columns.WithCosts());
    const LoanEntries entries = EntriesOf(columns, {"année", "10", "", "50000", "480"});
    EXPECT_EQ(entries.capital, "50000");
    EXPECT_EQ(entries.payment, "480");
    EXPECT_EQ(entries.duration, "10");
    EXPECT_EQ(entries.unit, "année");
    EXPECT_EQ(entries.fees, std::nullopt);
    EXPECT_EQ(entries.insurance, std::nullopt) << "an empty field counts as absent";
    EXPECT_FALSE(Columns({"capital", "mensualite", "duree", "unite"}).WithCosts());
}

TEST(ReadLoanColumns, SaysWhatIsWrongWithAHeader)
{
    const struct {
        std::vector<std::string> header;
        const char* message;
    } cases[] = {
        {{"capital", "mensualite", "duree"},
            "l'en-tête n'a pas de colonne unite : il lui faut capital;mensualite;duree;unite"},
        {{"capital", "mensualité", "duree", "unite"},
            "la colonne « mensualité » de l'en-tête n'est pas reconnue : capital, mensualite, duree, unite, "
            "frais ou "
            "assurance"},
        {{"capital", "mensualite", "duree", "unite", "capital"},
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
