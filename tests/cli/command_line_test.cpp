// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the command line's parsing and of its commands run in this process.
#include "cli/command_line.h"

#include "program_version.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace morvanel {
namespace {

using test::PrintTo;

struct UsageCase {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string message;
};

class UsageErrors : public testing::TestWithParam<UsageCase> { };

TEST_P(UsageErrors, NameTheArgumentAtFault)
{
    const auto parsed = ParseCommandLine(GetParam().arguments);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Arguments, UsageErrors,
    testing::Values(UsageCase{"NoCommand", {},
                        "il manque la commande : taux, mensualite, capital, duree, tableau, lot, offre, "
                        "verifier ou capacite"},
        UsageCase{"UnknownCommand", {"calcul"},
            "la commande « calcul » n'existe pas : taux, mensualite, capital, duree, tableau, lot, offre, "
            "verifier ou capacite"},
        UsageCase{"UnknownOption", {"taux", "--taux-annuel", "3"}, "option inconnue « --taux-annuel »."},
        UsageCase{
            "RateInRate", {"taux", "--taux", "3"}, "l'option --taux ne s'applique pas à la commande taux"},
        UsageCase{"UnknownOptionFirst", {"--frobnicate"}, "option inconnue « --frobnicate »."},
        UsageCase{"UnknownShortOption", {"lot", "-x", "offres.csv"}, "option inconnue « -x »."},
        UsageCase{"UnknownShortOptions", {"-xyz", "lot"}, "option inconnue « -xyz »."},
        UsageCase{"MissingValue", {"taux", "--capital"}, "l'option --capital attend une valeur"},
        UsageCase{"OptionForValue", {"taux", "--capital", "--mensualite", "480"},
            "l'option --capital attend une valeur"},
        UsageCase{
            "Repeated", {"taux", "--capital", "1", "--capital=2"}, "l'option --capital est donnée deux fois"},
        UsageCase{"MissingOption", {"taux", "--capital", "1", "--duree", "12"},
            "il manque l'option --mensualite à la commande taux"},
        UsageCase{"PaymentWithoutDurationInTable", {"tableau", "--capital", "1", "--mensualite", "3"},
            "il manque l'option --duree à la commande tableau, sauf avec --mensualite et --taux"},
        UsageCase{"NeitherInTable", {"tableau", "--capital", "1", "--duree", "2"},
            "la commande tableau prend --mensualite, --taux ou les deux"},
        UsageCase{"UnitInDuration", {"duree", "--unite", "an"},
            "l'option --unite ne s'applique pas à la commande duree"},
        UsageCase{"WindowAtAContractRate", {"mensualite", "--fenetre"},
            "l'option --fenetre ne s'applique pas à la commande mensualite"},
        UsageCase{"MissingRate", {"mensualite", "--capital", "1", "--duree", "12"},
            "il manque l'option --taux à la commande mensualite"},
        UsageCase{"OptionInBatch", {"lot", "--unite", "mois"},
            "l'option --unite ne s'applique pas à la commande lot"},
        UsageCase{"CsvInBatch", {"lot", "--csv"}, "l'option --csv ne s'applique pas à la commande lot"},
        UsageCase{"CsvWithValue", {"taux", "--csv=oui"}, "l'option --csv ne prend pas de valeur"},
        UsageCase{"CsvAndJson", {"tableau", "--json", "--csv"},
            "les options --csv et --json ne vont pas ensemble : gardez-en une"},
        UsageCase{"JsonWithValue", {"lot", "--json=1"}, "l'option --json ne prend pas de valeur"},
        UsageCase{"OptionalInsuranceWithValue", {"taux", "--assurance-facultative=oui"},
            "l'option --assurance-facultative ne prend pas de valeur"},
        UsageCase{"OptionalInsuranceInBatch", {"lot", "--assurance-facultative"},
            "l'option --assurance-facultative ne s'applique pas à la commande lot"},
        UsageCase{"ExtraArgument", {"taux", "--capital", "1", "--mensualite", "2", "--duree", "3", "mois"},
            "argument inattendu « mois »."},
        UsageCase{"TwoFiles", {"lot", "a.csv", "b.csv"}, "la commande lot prend au plus un fichier"},
        UsageCase{"NoThreads", {"lot", "--fils", "0"},
            "la valeur « 0 » de l'option --fils n'est pas un nombre de fils : un entier de 1 à 1024"},
        UsageCase{"HalfAThread", {"lot", "--fils=1,5"},
            "la valeur « 1,5 » de l'option --fils n'est pas un nombre de fils : un entier de 1 à 1024"},
        UsageCase{"ThreadsForOneLoan", {"taux", "--fils", "2"},
            "l'option --fils ne s'applique pas à la commande taux"},
        UsageCase{
            "FieldsOfTheText", {"taux", "--champs", "taeg"}, "l'option --champs va avec --csv ou --json"},
        UsageCase{"FieldsOfATable", {"tableau", "--csv", "--champs", "mois"},
            "l'option --champs ne s'applique pas à la commande tableau"},
        UsageCase{"FieldUnknown", {"lot", "--champs", "taeg,teg_global"},
            "l'option --champs : le champ « teg_global » n'existe pas ; champs possibles : capital, "
            "mensualite, derniere_mensualite, mois, taux_periode, taux_nominal, taux_actuariel, "
            "cout_interets, "
            "interets_pourcent, frais, assurance, cout_credit, total_du, teg, taeg, taeg_hors_assurance, "
            "taea, seuil_usure, marge_usure, "
            "teg_fenetre, iterations, mensualite_verifiee, total_frais, frais_pourcent"},
        UsageCase{"FieldsTwice", {"lot", "--champs", "taeg", "--champs=teg"},
            "l'option --champs est donnée deux fois"},
        UsageCase{"OptionBeforeAMissingCommand", {"--capital", "1"},
            "il manque la commande : taux, mensualite, capital, duree, tableau, lot, offre, verifier ou "
            "capacite"},
        UsageCase{"NothingAfterTheEnd", {"--csv", "--"},
            "il manque la commande : taux, mensualite, capital, duree, tableau, lot, offre, verifier ou "
            "capacite"},
        UsageCase{"OptionAfterTheEndIsAnOperand", {"taux", "--", "--csv"}, "argument inattendu « --csv »."},
        UsageCase{"OutputTwice", {"taux", "-o", "a", "--sortie=b"}, "l'option --sortie est donnée deux fois"},
        UsageCase{"OutputWithoutFile", {"lot", "-o"}, "l'option -o attend une valeur"},
        UsageCase{"ColumnsForOneLoan", {"taux", "--colonnes", "capital=Montant"},
            "l'option --colonnes ne s'applique pas à la commande taux"},
        UsageCase{"ColumnsNotPairs", {"lot", "--colonnes", "Montant"},
            "--colonnes attend colonne=en-tête, séparés par des virgules (capital=Montant,duree=Nb mois) : « "
            "Montant » n'en est pas un"},
        UsageCase{"UnknownEncoding", {"lot", "--encodage", "latin1"},
            "la valeur « latin1 » de l'option --encodage n'est pas un encodage : utf-8 ou windows-1252"},
        UsageCase{"MarkInWindows1252", {"lot", "--encodage=cp1252", "--bom"},
            "l'option --bom ne va qu'avec l'UTF-8, pas avec --encodage windows-1252"},
        UsageCase{"CapacityWithoutIncome", {"capacité", "--taux", "3,5", "--duree", "25 ans"},
            "il manque l'option --revenus à la commande capacite"},
        UsageCase{"CapacityWithoutRate", {"capacite", "--revenus", "4000", "--duree", "300"},
            "il manque l'option --taux à la commande capacite"},
        UsageCase{"IncomeInRate", {"taux", "--revenus", "4000"},
            "l'option --revenus ne s'applique pas à la commande taux"},
        UsageCase{"CapitalInCapacity", {"capacite", "--capital", "1"},
            "l'option --capital ne s'applique pas à la commande capacite"},
        UsageCase{"ChargesTwice", {"capacite", "--charges", "1", "--charges=2"},
            "l'option --charges est donnée deux fois"},
        UsageCase{"AccentedUnknownCommand", {"échéance"},
            "la commande « échéance » n'existe pas : taux, mensualite, capital, duree, tableau, lot, "
            "offre, verifier ou capacite"}),
    [](const auto& info) { return info.param.name; });

// Options before the command, accented names, "--" and -o, as users write them.
TEST(ParseCommandLine, FollowsTheConventionsOfCommandLines)
{
    const auto parsed = ParseCommandLine({"--capital", "50 000", "mensualité", "--durée=20 ans", "--Taux",
        "3,5", "-o", "offre.txt", "--assurance_taux", "0,3"});
    ASSERT_TRUE(std::holds_alternative<ParsedCommand>(parsed)) << std::get<std::string>(parsed);
    const ParsedCommand& command = std::get<ParsedCommand>(parsed);
    EXPECT_EQ(command.command, Command::Payment);
    EXPECT_EQ(command.entries[EntryIndex(Entry::Capital)], "50 000");
    EXPECT_EQ(command.entries[EntryIndex(Entry::Duration)], "20 ans");
    EXPECT_EQ(command.entries[EntryIndex(Entry::Rate)], "3,5");
    EXPECT_EQ(command.entries[EntryIndex(Entry::InsuranceRate)], "0,3");
    EXPECT_EQ(command.output, "offre.txt");

    const auto batch = ParseCommandLine(
        {"--fils", "2", "lot", "-ores.csv", "--colonnes", "capital=Montant", "--", "--offres.csv"});
    ASSERT_TRUE(std::holds_alternative<ParsedCommand>(batch)) << std::get<std::string>(batch);
    const ParsedCommand& lot = std::get<ParsedCommand>(batch);
    EXPECT_EQ(lot.command, Command::Batch);
    EXPECT_EQ(lot.threads, 2U);
    EXPECT_EQ(lot.output, "res.csv");
    EXPECT_EQ(lot.operands, std::vector<std::string_view>{"--offres.csv"}) << "an operand after --";
    ASSERT_EQ(lot.named.size(), 1U);
    EXPECT_EQ(lot.named.front().header, "Montant");

    const auto afterEnd = ParseCommandLine({"--", "lot", "-"});
    ASSERT_TRUE(std::holds_alternative<ParsedCommand>(afterEnd));
    EXPECT_EQ(std::get<ParsedCommand>(afterEnd).command, Command::Batch);
}

TEST(ParseCommandLine, TakesBothOptionForms)
{
    const auto parsed = ParseCommandLine(
        {"taux", "--capital=50 000", "--mensualite", "-480", "--duree", "120", "--unite=année", "--csv"});
    ASSERT_TRUE(std::holds_alternative<ParsedCommand>(parsed));
    const ParsedCommand& command = std::get<ParsedCommand>(parsed);
    EXPECT_EQ(command.command, Command::Rate);
    EXPECT_EQ(command.entries[0], "50 000");
    EXPECT_EQ(command.entries[1], "-480") << "a negative number is a value, not an option";
    EXPECT_EQ(command.entries[3], "année");
    EXPECT_EQ(command.entries[4], std::nullopt);
    EXPECT_EQ(command.format, OutputFormat::Csv);
}

// Each command has its own format, until --csv or --json asks another; the
// same one twice is no conflict.
TEST(ParseCommandLine, ChoosesTheFormat)
{
    const struct {
        std::vector<std::string_view> arguments;
        OutputFormat format;
    } cases[] = {
        {{"taux", "--capital", "1", "--mensualite", "1", "--duree", "1"}, OutputFormat::Text},
        {{"tableau", "--capital", "1", "--taux", "1", "--duree", "1", "--json"}, OutputFormat::Json},
        {{"duree", "--csv", "--capital", "1", "--mensualite", "1", "--taux", "1", "--csv"},
            OutputFormat::Csv},
        {{"lot"}, OutputFormat::Csv},
        {{"lot", "--json"}, OutputFormat::Json},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseCommandLine(c.arguments);
        ASSERT_TRUE(std::holds_alternative<ParsedCommand>(parsed)) << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<ParsedCommand>(parsed).format, c.format) << c.arguments[0];
    }
}

// One run of the program in this process, with what it wrote and returned.
class Program : public testing::Test {
protected:
    int Run(const std::vector<std::string_view>& arguments, std::string_view separator = ",")
    {
        return RunCommandLine(arguments, separator, {in, out, err});
    }
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(Program, HelpAndVersionWinOverEverythingElse)
{
    EXPECT_EQ(Run({"--nimporte", "--help"}), 0);
    EXPECT_TRUE(out.str().starts_with("Utilisation : morvanel-calcul COMMANDE")) << out.str();
    for (const std::string_view option : {"taux", "tableau", "lot", "--capital", "--mensualite", "--duree",
             "--unite", "--frais", "--assurance", "--assurance-facultative", "--csv", "--json", "--colonnes",
             "--sortie", "--version"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    const std::string usage = out.str();
    out.str("");
    EXPECT_EQ(Run({"-h"}), 0);
    EXPECT_EQ(out.str(), usage);
    for (const std::string_view version : {"--version", "-v"}) {
        out.str("");
        EXPECT_EQ(Run({"lot", version}), 0);
        EXPECT_EQ(
            out.str(), std::string("morvanel-calcul (Morvanel) ") + programVersion + "\n" + programNotice);
    }
    EXPECT_EQ(err.str(), "");
}

// The fields of a CSV header and row, by name.
std::map<std::string, std::string> CsvByName(const std::string& text)
{
    std::istringstream lines(text);
    std::string header;
    std::string row;
    std::getline(lines, header);
    std::getline(lines, row);
    std::istringstream names(header);
    std::istringstream values(row);
    std::map<std::string, std::string> byName;
    for (std::string name, value; std::getline(names, name, ';') && std::getline(values, value, ';');)
        byName[name] = value;
    return byName;
}

// --champs: the columns asked for, in their order, with the figures of the
// default columns; in JSON, its members in that order.
TEST_F(Program, WritesTheFieldsAsked)
{
    const std::vector<std::string_view> loan{"taux", "--capital", "50000", "--mensualite", "480", "--duree",
        "120", "--frais", "500", "--assurance", "10", "--fenetre"};
    std::vector<std::string_view> arguments = loan;
    arguments.push_back("--csv");
    ASSERT_EQ(Run(arguments), 0);
    const auto all = CsvByName(out.str());
    const std::vector<std::string> asked{"taea", "taux_periode", "mensualite_verifiee", "cout_credit"};
    arguments.insert(arguments.end(), {"--champs", "taea,taux_periode,mensualite_verifiee,cout_credit"});
    out.str("");
    ASSERT_EQ(Run(arguments), 0);
    std::string expected = "taea;taux_periode;mensualite_verifiee;cout_credit\n";
    for (const std::string& name : asked)
        expected += (name == asked.front() ? "" : ";") + all.at(name);
    EXPECT_EQ(out.str(), expected + "\n");
    arguments = loan;
    arguments.insert(arguments.end(), {"--json", "--champs", "taeg,capital"});
    out.str("");
    ASSERT_EQ(Run(arguments), 0);
    std::string taeg = all.at("taeg");
    std::ranges::replace(taeg, ',', '.');
    EXPECT_EQ(out.str(), "{\"taeg\":" + taeg + ",\"capital\":50000}\n");
    EXPECT_EQ(err.str(), "");
}

// A figure not asked is not computed: the costs of the second loan, whose fees
// reach its capital, and the window's search of the third, which cannot
// settle, say nothing when only the period rate is asked. The rates of the
// second and third loans, 1.330403 % and 0.000013 %, come from a 50-digit
// root of the annuity equation.
TEST_F(Program, BatchWritesTheFieldsAskedAndComputesNoOther)
{
    in.str(
        "nom;capital;mensualite;duree;frais\nA;50000;480;120;500\nB;1000;510;2;1000\nC;150000;625,01;240;\n");
    EXPECT_EQ(Run({"lot", "--fenetre", "--champs", "taux_periode"}), 0);
    EXPECT_EQ(out.str(), "nom;taux_periode;erreur\nA;0,239858;\nB;1,330403;\nC;0,000013;\n");
    EXPECT_EQ(err.str(), "");
}

// The help of a command gives its usage and the options it takes, no other.
TEST_F(Program, HelpOfACommand)
{
    EXPECT_EQ(Run({"taux", "--help"}), 0);
    const std::string help = out.str();
    EXPECT_TRUE(help.starts_with("Utilisation : morvanel-calcul taux --capital C --mensualite M --duree D"))
        << help;
    for (const std::string_view option :
        {"--capital", "--mensualite", "--duree", "--unite", "--frais", "--fenetre", "--csv", "-o, --sortie"})
        EXPECT_NE(help.find("  " + std::string(option)), std::string::npos) << option;
    for (const std::string_view option : {"--taux", "--fils", "--colonnes"})
        EXPECT_EQ(help.find("  " + std::string(option)), std::string::npos) << option;
    out.str("");
    EXPECT_EQ(Run({"--capital", "1", "durée", "-h"}), 0);
    EXPECT_TRUE(
        out.str().starts_with("Utilisation : morvanel-calcul duree --capital C --mensualite M --taux T"))
        << out.str();
    out.str("");
    EXPECT_EQ(Run({"lot", "--help"}), 0);
    EXPECT_NE(out.str().find("  --colonnes LISTE"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("  --capital"), std::string::npos) << out.str();
}

// Every line of every help fits a terminal of 80 columns.
TEST_F(Program, HelpLinesFitInSeventyNineColumns)
{
    for (const std::string_view command :
        {"", "taux", "mensualite", "capital", "duree", "tableau", "lot", "capacite"}) {
        out.str("");
        std::vector<std::string_view> arguments{"--help"};
        if (!command.empty())
            arguments.insert(arguments.begin(), command);
        ASSERT_EQ(Run(arguments), 0);
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            const auto columns = std::ranges::count_if(line, [](char c) { return (c & 0xc0) != 0x80; });
            EXPECT_LE(columns, 79) << command << ": " << line;
            EXPECT_FALSE(line.ends_with(' ')) << command << ": " << line;
        }
    }
}

TEST_F(Program, UsageErrorsExitWithTwo)
{
    EXPECT_EQ(Run({"taux", "--capital", "50000", "--mensualite", "480 par mois", "--duree", "120"}), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
        "morvanel-calcul : la valeur « 480 par mois » de l'option --mensualite n'est pas un nombre\n"
        "Pour l'aide : morvanel-calcul --help\n");
}

TEST_F(Program, RateTextUsesTheSeparatorGiven)
{
    EXPECT_EQ(
        Run({"taux", "--capital", "50000", "--mensualite", "480", "--duree", "10", "--unite", "annee"}, "."),
        0);
    EXPECT_TRUE(
        out.str().starts_with("Taux de période   : 0.239858 % par mois\nTaux nominal      : 2.8783 % l'an\n"))
        << out.str();
    EXPECT_EQ(out.str().find("TAEA"), std::string::npos);
    EXPECT_EQ(out.str().find("Fenêtre"), std::string::npos) << "the window's figures come when asked for";
}

TEST_F(Program, RateCsvWithoutFiguresKeepsTheEntries)
{
    EXPECT_EQ(
        Run({"taux", "--capital", "50000", "--mensualite", "400", "--duree", "120", "--frais", "0", "--csv"}),
        1);
    EXPECT_EQ(out.str(),
        "capital;mensualite;mois;taux_periode;taux_nominal;taux_actuariel;cout_interets;interets_pourcent;"
        "frais;assurance;cout_credit;total_du;teg;taeg\n50000;400;120;;;;;;0;0;;;;\n");
    EXPECT_EQ(err.str(),
        "morvanel-calcul : Les 120 mensualités de 400,00 font 48 000,00, moins que le capital emprunté de "
        "50 000,00 : aucun taux ne peut être calculé. Il faudrait une mensualité d'au moins 416,67 ou au "
        "moins 125 mensualités.\n");
}

TEST_F(Program, TableNeedsWholeMonths)
{
    EXPECT_EQ(Run({"tableau", "--capital", "50000", "--mensualite", "480", "--duree", "120,5"}), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(
        err.str().starts_with("morvanel-calcul : La durée de 120,5 mois n'est pas un nombre entier de mois"))
        << err.str();
}

TEST_F(Program, TableInYears)
{
    EXPECT_EQ(Run({"tableau", "--capital", "50000", "--mensualite", "480", "--duree", "10", "--unite",
                  "année", "--csv"}),
        0);
    const std::string table = out.str();
    EXPECT_TRUE(
        table.starts_with("mois;mensualite;interets;capital_rembourse;capital_restant\n1;480,00;119,93;"))
        << table;
    // The bank's last line repays the 478,90 left, its instalment adjusted.
    EXPECT_TRUE(table.ends_with("\n119;480,00;2,29;477,71;478,90\n120;480,00;1,10;478,90;0,00\n")) << table;
}

TEST_F(Program, BatchFileThatCannotBeOpened)
{
    EXPECT_EQ(Run({"lot", "/nonexistent/offres.csv"}), 2);
    EXPECT_EQ(err.str(),
        "morvanel-calcul : impossible de lire le fichier « /nonexistent/offres.csv » : le fichier n'existe "
        "pas\n");
}

TEST_F(Program, BatchReadsTheStandardInput)
{
    in.str("capital;mensualite;duree;unite\n1000;510;2;mois\n");
    EXPECT_EQ(Run({"lot", "-"}), 0);
    EXPECT_EQ(out.str(),
        "capital;mensualite;mois;taux_periode;taux_nominal;taux_actuariel;cout_interets;interets_pourcent;"
        "teg;taeg;erreur\n1000;510;2;1,330403;15,9648;17,1864;20,00;2,0000;15,9648;17,1864;\n");
}

} // namespace
} // namespace morvanel
