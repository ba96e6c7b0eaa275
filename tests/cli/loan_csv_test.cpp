// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the CSV fields, the separator and the header's columns.
#include "cli/loan_csv.h"

#include "cli/column_names.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace morvanel {
namespace {

using test::PrintTo;

struct SplitCase {
    const char* name;
    std::string line;
    char separator;
    LineFields fields;
};

class Split : public testing::TestWithParam<SplitCase> { };

TEST_P(Split, GivesTheFields)
{
    LineFields fields{"left", "from", "before", "the", "call"};
    std::string unquoted = "left before";
    ASSERT_TRUE(SplitCsvLine(GetParam().line, fields, unquoted, GetParam().separator));
    EXPECT_EQ(fields, GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(Lines, Split,
    testing::Values(SplitCase{"Plain", "50000;480;120;mois", ';', {"50000", "480", "120", "mois"}},
        SplitCase{"Empty", "", ';', {""}}, SplitCase{"EmptyLast", "1;", ';', {"1", ""}},
        SplitCase{"OnlySeparators", ";;", ';', {"", "", ""}},
        SplitCase{"Quoted", "\"50 000\";480", ';', {"50 000", "480"}},
        SplitCase{"QuotedSeparator", "\"a;b\";c", ';', {"a;b", "c"}},
        SplitCase{"DoubledQuote", "\"un \"\"mot\"\"\";x", ';', {"un \"mot\"", "x"}},
        SplitCase{"SeveralUnquoted", "\"a\"\"b\";\"c\"\"d\";\"e\"x;\"f\"", ';', {"a\"b", "c\"d", "ex", "f"}},
        SplitCase{"QuoteInsideUnquoted", "4\"8;0", ';', {"4\"8", "0"}},
        SplitCase{"Tabs", "50000\t480,50\t120", '\t', {"50000", "480,50", "120"}},
        SplitCase{"Commas", "50000,\"480,50\",120", ',', {"50000", "480,50", "120"}},
        SplitCase{"SemicolonInACommaFile", "a;b,c", ',', {"a;b", "c"}}),
    [](const auto& info) { return info.param.name; });

TEST(SplitCsvLine, RefusesAnOpenQuote)
{
    LineFields fields;
    std::string unquoted;
    EXPECT_FALSE(SplitCsvLine("\"50000;480", fields, unquoted, ';'));
}

// The line is refused, but its row carries the open field through as written.
TEST(SplitCsvLine, KeepsTheRestOfAnOpenQuoteAsItsField)
{
    LineFields fields;
    std::string unquoted;
    EXPECT_FALSE(SplitCsvLine("a;\"b\"\"c;d", fields, unquoted, ';'));
    EXPECT_EQ(fields, (LineFields{"a", "b\"c;d"}));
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
            "elles et taux (--colonnes duree=EN-TÊTE la nomme)"},
        {{"capital", "taux", "unite"},
            "l'en-tête n'a pas de colonne mensualite : il lui faut capital;mensualite;duree, ou deux d'entre "
            "elles et taux (--colonnes mensualite=EN-TÊTE la nomme)"},
        {{"50000", "480", "120", "mois"},
            "la première ligne n'est pas un en-tête : il lui faut les colonnes capital;mensualite;duree, ou "
            "deux d'entre elles et taux (--colonnes capital=EN-TÊTE,… les nomme)"},
        {{"capital", "mensualite", "duree", "Capital"},
            "les colonnes « capital » et « Capital » sont toutes deux lues comme capital : --colonnes "
            "capital=EN-TÊTE nomme celle à lire"},
        {{"Montant", "Capital emprunté", "Mensualité", "Durée"},
            "les colonnes « Montant » et « Capital emprunté » sont toutes deux lues comme capital : "
            "--colonnes capital=EN-TÊTE nomme celle à lire"},
        {{"Capital (k€)", "mensualite", "duree"},
            "l'unité « k€ » de la colonne « Capital (k€) » ne convient pas à capital"},
        {{"capital", "mensualite", "Durée (semaines)"},
            "l'unité « semaines » de la colonne « Durée (semaines) » ne convient pas à duree"},
        {{"capital", "Mensualité (%)", "duree"},
            "l'unité « % » de la colonne « Mensualité (%) » ne convient pas à mensualite"},
    };
    for (const auto& c : cases) {
        const auto read = ReadLoanColumns(c.header);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.message;
        EXPECT_EQ(std::get<std::string>(read), c.message);
    }
}

struct HeaderCase {
    const char* name;
    std::string header;
    std::optional<Entry> entry;
    std::optional<std::string_view> durationUnit;
};

class BrokerHeaders : public testing::TestWithParam<HeaderCase> { };

// A header of a loan's columns with the case's header in place of the entry's
// own, or beside them.
std::vector<std::string> HeaderWith(const HeaderCase& c)
{
    std::vector<std::string> header{"Réf.", "capital", "mensualite", "duree"};
    const auto own = std::ranges::find(header, c.entry ? EntryName(*c.entry) : "");
    if (own != header.end())
        *own = c.header;
    else if (c.entry == Entry::Rate)
        header[2] = c.header;
    else
        header.push_back(c.header);
    return header;
}

// A header is read by its words, as exports write them, with its unit.
TEST_P(BrokerHeaders, AreReadByTheirWords)
{
    const HeaderCase& c = GetParam();
    const auto read = ReadLoanColumns(HeaderWith(c));
    const auto* message = std::get_if<std::string>(&read);
    ASSERT_EQ(message, nullptr) << *message;
    const LoanColumns& columns = std::get<LoanColumns>(read);
    if (!c.entry) {
        EXPECT_EQ(columns.others.size(), 2U) << "a column of the file's own";
        return;
    }
    ASSERT_TRUE(columns.Has(*c.entry));
    EXPECT_EQ(columns.durationUnit, c.durationUnit);
    EXPECT_NE(columns.note.find("« " + c.header + " » comme " + std::string(EntryName(*c.entry))),
        std::string::npos)
        << columns.note;
}

INSTANTIATE_TEST_SUITE_P(Exports, BrokerHeaders,
    testing::Values(HeaderCase{"CapitalEmprunte", "Capital emprunté", Entry::Capital, {}},
        HeaderCase{"Montant", "MONTANT", Entry::Capital, {}},
        HeaderCase{"MontantDuPret", "Montant du prêt (€)", Entry::Capital, {}},
        HeaderCase{"Echeance", "Échéance", Entry::Payment, {}},
        HeaderCase{"MensualiteHorsAssurance", "Mensualité hors assurance (€/mois)", Entry::Payment, {}},
        HeaderCase{"DureeMois", "Durée (mois)", Entry::Duration, "mois"},
        HeaderCase{"DureeAns", "Durée (ans)", Entry::Duration, "ans"},
        HeaderCase{"DureeEnAnnees", "Durée en années", Entry::Duration, "ans"},
        HeaderCase{"NombreDeMois", "Nombre de mois", Entry::Duration, "mois"},
        HeaderCase{"NombreDEcheances", "Nombre d'échéances", Entry::Duration, "mois"},
        HeaderCase{"NombreDEcheancesCurly", "Nombre d\u2019échéances", Entry::Duration, "mois"},
        HeaderCase{"TauxNominal", "Taux nominal", Entry::Rate, {}},
        HeaderCase{"TauxPourcent", "Taux (%)", Entry::Rate, {}},
        HeaderCase{"TauxDebiteurAnnuel", "Taux débiteur annuel", Entry::Rate, {}},
        HeaderCase{"FraisDeDossier", "Frais de dossier", Entry::Fees, {}},
        HeaderCase{"AssuranceParMois", "Assurance (€/mois)", Entry::Insurance, {}},
        HeaderCase{"AssurancePourcent", "Assurance (%)", Entry::InsuranceRate, {}},
        HeaderCase{"TauxAssurance", "Taux d'assurance", Entry::InsuranceRate, {}},
        HeaderCase{"TaegIsNoContractRate", "TAEG (%)", {}, {}},
        HeaderCase{"NameIsTheFilesOwn", "Nom de l'emprunteur", {}, {}}),
    [](const auto& info) { return info.param.name; });

// Every entry's own name reads as that entry, exactly, whatever its case.
TEST(ReadHeaderName, ReadsEveryEntrysOwnName)
{
    for (std::size_t i = 0; i < entryNames.size(); ++i) {
        std::string upper(entryNames[i]);
        std::ranges::transform(upper, upper.begin(), [](char c) { return c == '_' ? ' ' : c - 'a' + 'A'; });
        for (const std::string& header : {std::string(entryNames[i]), upper}) {
            const HeaderName name = ReadHeaderName(header);
            EXPECT_EQ(name.entry, static_cast<Entry>(i)) << header;
            EXPECT_TRUE(name.exact) << header;
        }
    }
}

TEST(ReadLoanColumns, NotesHowTheHeaderWasReadOnlyWhenNotByTheNames)
{
    EXPECT_EQ(Columns({"nom", "Capital", "Mensualité", "DURÉE"}).note, "");
    EXPECT_EQ(Columns({"Nom", "Capital emprunté", "Mensualité", "Durée (ans)"}).note,
        "colonnes lues : « Capital emprunté » comme capital, « Mensualité » comme mensualite, « Durée (ans) "
        "» comme duree en ans ; recopiées telles quelles : « Nom »");
    EXPECT_EQ(Columns({"A", "B", "C", "D", "E", "F", "G", "Montant", "mensualite", "duree"}).note,
        "colonnes lues : « Montant » comme capital, « mensualite » comme mensualite, « duree » comme duree ; "
        "recopiées telles quelles : « A », « B », « C », « D », « E » et 2 autres");
}

TEST(ReadLoanColumns, TakesTheColumnsThatTheCommandLineNames)
{
    const auto named = ReadNamedColumns("capital=Montant total,durée=Nb mois");
    ASSERT_TRUE(std::holds_alternative<NamedColumns>(named)) << std::get<std::string>(named);
    // « Capital » is another column once --colonnes names the capital's.
    const LoanColumns columns = std::get<LoanColumns>(ReadLoanColumns(
        {"Capital", "montant TOTAL", "mensualite", "NB MOIS"}, std::get<NamedColumns>(named)));
    EXPECT_EQ(columns.position[EntryIndex(Entry::Capital)], 1U);
    EXPECT_EQ(columns.position[EntryIndex(Entry::Duration)], 3U);
    EXPECT_EQ(columns.durationUnit, "mois");
    EXPECT_EQ(columns.others, std::vector<std::size_t>{0});
    EXPECT_EQ(columns.note,
        "colonnes lues : « montant TOTAL » comme capital, « mensualite » comme mensualite, « NB MOIS » "
        "comme duree en mois ; recopiées telles quelles : « Capital »");

    const auto absent = ReadLoanColumns(
        {"capital", "mensualite", "duree"}, std::get<NamedColumns>(ReadNamedColumns("duree=Mois")));
    ASSERT_TRUE(std::holds_alternative<std::string>(absent));
    EXPECT_EQ(std::get<std::string>(absent),
        "l'en-tête n'a pas de colonne « Mois », que nomme --colonnes duree=Mois");

    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {"capital",
                 "--colonnes attend colonne=en-tête, séparés par des virgules (capital=Montant,duree=Nb "
                 "mois) : « capital » n'en est pas un"},
             {"montant=Capital",
                 "--colonnes attend colonne=en-tête, séparés par des virgules "
                 "(capital=Montant,duree=Nb mois) : « montant=Capital » n'en est pas un"},
             {"capital=",
                 "--colonnes attend colonne=en-tête, séparés par des virgules (capital=Montant,duree=Nb "
                 "mois) : « capital= » n'en est pas un"},
             {"capital=A,Capital=B", "--colonnes nomme deux fois la colonne capital"},
         }) {
        const auto read = ReadNamedColumns(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << text;
        EXPECT_EQ(std::get<std::string>(read), message);
    }
}

TEST(ReadLoanColumns, LeavesOutBlankHeadersAfterTheLast)
{
    const LoanColumns columns = Columns({"capital", "mensualite", "duree", "", " "});
    EXPECT_EQ(columns.count, 3U);
    EXPECT_TRUE(columns.others.empty());
}

TEST(FitColumns, DropsTheBlankFieldsAfterTheLastColumn)
{
    const LoanColumns columns = Columns({"capital", "mensualite", "duree"});
    const struct {
        LineFields fields;
        bool fits;
        std::size_t left;
    } cases[]
        = {{{"1", "2", "3"}, true, 3}, {{"1", "2", "3", ""}, true, 3}, {{"1", "2", "3", " ", ""}, true, 3},
            {{"1", "2", "3", "4"}, false, 4}, {{"1", "2"}, false, 2}, {{"1", "", ""}, true, 3}};
    for (auto c : cases) {
        EXPECT_EQ(FitColumns(columns, c.fields), c.fits) << c.fields.size();
        EXPECT_EQ(c.fields.size(), c.left);
    }
}

TEST(SeparatorLine, NamesTheSeparatorAsSpreadsheetsWriteIt)
{
    EXPECT_EQ(SeparatorLine("sep=;"), ';');
    EXPECT_EQ(SeparatorLine("SEP=,"), ',');
    EXPECT_EQ(SeparatorLine("sep=\t"), '\t');
    EXPECT_EQ(SeparatorLine("sep=;;;"), ';') << "a spreadsheet pads the line to the columns";
    EXPECT_EQ(SeparatorLine("sep="), std::nullopt);
    EXPECT_EQ(SeparatorLine("sep=;a"), std::nullopt);
    EXPECT_EQ(SeparatorLine("capital;mensualite;duree"), std::nullopt);
}

TEST(IsTotalLine, FindsTheTotalInTheFilesOwnColumns)
{
    const LoanColumns columns = Columns({"Nom", "capital", "mensualite", "duree"});
    EXPECT_TRUE(IsTotalLine(columns, {"Total", "800 000", "", ""}));
    EXPECT_TRUE(IsTotalLine(columns, {"TOTAL GÉNÉRAL", "", "", ""}));
    EXPECT_FALSE(IsTotalLine(columns, {"Dupont", "800 000", "", ""}));
    EXPECT_FALSE(IsTotalLine(Columns({"capital", "mensualite", "duree"}), {"Total", "", ""}));
}

TEST(IsBlankLine, FindsLinesWithoutAnyValue)
{
    EXPECT_TRUE(IsBlankLine({""}));
    EXPECT_TRUE(IsBlankLine({" ", "\t", ""}));
    EXPECT_FALSE(IsBlankLine({"", "", "0"}));
}

} // namespace
} // namespace morvanel
