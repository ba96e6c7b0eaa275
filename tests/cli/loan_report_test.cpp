// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of a loan's question, its figures and their texts.
#include "cli/loan_report.h"

#include "calc/failure_texts.h"
#include "calc/number_writing.h"
#include "calc/window_texts.h"
#include "cli/report_writer.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <string>

namespace morvanel {
namespace {

using test::PrintTo;

// The entries of a loan: {Entry::Capital, "50000"}, …
LoanEntries Entries(std::initializer_list<std::pair<Entry, std::string_view>> given)
{
    LoanEntries entries;
    for (const auto& [entry, text] : given)
        entries[EntryIndex(entry)] = text;
    return entries;
}

Loan Read(const LoanEntries& entries)
{
    const auto read = ReadLoan(entries);
    if (const auto* error = std::get_if<EntryError>(&read))
        ADD_FAILURE() << EntryErrorText(*error, EntrySource::Option);
    return std::get<Loan>(read);
}

LoanQuestion Ask(const Loan& loan, std::optional<Unknown> asked = Unknown::Rate)
{
    const auto question = QuestionOf(loan, asked, EntrySource::Option);
    if (const auto* message = std::get_if<std::string>(&question))
        ADD_FAILURE() << *message;
    return std::get<LoanQuestion>(question);
}

// The report of the loan in the format, as the command line writes it.
std::string Written(OutputFormat format, const Loan& loan, const LoanReport& report, Unknown unknown,
    std::string_view separator, bool window = false)
{
    return ReportOutput(format, ReportColumns(loan, unknown, window), ReportSource(loan, report, unknown),
        MessageOnOneLine(report.failure), separator);
}

const auto startLoan
    = Entries({{Entry::Capital, "50000"}, {Entry::Payment, "480"}, {Entry::Duration, "120"}});
const auto offer = Entries({{Entry::Capital, "50000"}, {Entry::Payment, "480"}, {Entry::Duration, "120"},
    {Entry::Fees, "500"}, {Entry::Insurance, "10"}});

// What the window shows for the entry texts, through the calls its Calculer
// button makes.
std::array<std::string, 5> WindowTexts(
    std::string_view capital, std::string_view payment, std::string_view duration, std::string_view unit)
{
    LoanFigures figures;
    figures.unitFactor = 1;
    SelectUnit(figures, unit);
    ReadEntries(figures, capital, payment, duration);
    if (!PaymentsExceedCapital(figures) || ComputeRate(figures) != RateStatus::Found)
        return {};
    return ResultTexts(figures, ",");
}

struct EntriesCase {
    const char* name;
    const char* capital;
    const char* payment;
    const char* duration;
    const char* unit;
};

class SameAsTheWindow : public testing::TestWithParam<EntriesCase> { };

// Asked for, the window's figures are the window's own.
TEST_P(SameAsTheWindow, FiveTexts)
{
    const EntriesCase& c = GetParam();
    const Loan loan = Read(Entries({{Entry::Capital, c.capital}, {Entry::Payment, c.payment},
        {Entry::Duration, c.duration}, {Entry::Unit, c.unit}}));
    const LoanReport report = ReportLoan(Ask(loan), false, true, ",");
    ASSERT_EQ(report.failure, "");
    ASSERT_TRUE(report.window);
    const auto window = WindowTexts(c.capital, c.payment, c.duration, c.unit);
    ASSERT_NE(window[0], "");
    EXPECT_EQ(ResultTexts(*report.window, ","), window);
    const std::string text = Written(OutputFormat::Text, loan, report, Unknown::Rate, ",", true);
    EXPECT_NE(text.find(" : " + window[0] + " % l'an\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" : " + window[1] + "\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Entries, SameAsTheWindow,
    testing::Values(EntriesCase{"StartValues", "50000", "480", "120", "mois"},
        EntriesCase{"Years", "100000", "800", "20", "année"},
        EntriesCase{"FrenchForms", "50 000", "480,50", "120", "mois"},
        EntriesCase{"PointDecimal", "10000", "59.96", "30", "année"},
        EntriesCase{"TwoMonths", "1000", "510", "2", "mois"},
        EntriesCase{"FractionalMonths", "50000", "480", "120,5", "mois"},
        EntriesCase{"HighRate", "1000", "500", "12", "mois"}),
    [](const auto& info) { return info.param.name; });

// The figures of an offer for the window's start loan: the nominal rate
// 2.8783, 12 times the exact period rate, and the actuarial rate
// (1 + r)^12 − 1, 2.9166; with 500 of fees at signing and 10 a month of
// insurance, the borrower gets 49,500 and pays 490 a month: TEG 3.5222 and
// TAEG 3.5796, against a TAEG of 3.1326 with the fees alone, so a TAEA of
// 0.4470 points.
TEST(ReportText, LabelsEveryFigureInAlignedLines)
{
    const Loan loan = Read(offer);
    EXPECT_EQ(Written(OutputFormat::Text, loan, ReportLoan(Ask(loan), true, false, "."), Unknown::Rate, "."),
        "Taux de période      : 0.239858 % par mois\n"
        "Taux nominal         : 2.8783 % l'an\n"
        "Taux actuariel       : 2.9166 % l'an\n"
        "Coût des intérêts    : 7\u202f600.00\n"
        "Soit                 : 15.2000 % du capital emprunté\n"
        "Frais à la signature : 500.00\n"
        "Assurance par mois   : 10.00\n"
        "Coût du crédit       : 9\u202f300.00\n"
        "Montant total dû     : 59\u202f300.00\n"
        "TEG                  : 3.5222 % l'an\n"
        "TAEG                 : 3.5796 % l'an\n"
        "TAEG hors assurance  : 3.1326 % l'an\n"
        "TAEA                 : 0.4470 point\n");
}

TEST(ReportText, LeadsWithTheTermFoundAtTheContractRate)
{
    const Loan loan = Read(Entries(
        {{Entry::Capital, "10 000"}, {Entry::Rate, "5 %"}, {Entry::Duration, "1"}, {Entry::Unit, "an"}}));
    EXPECT_EQ(Written(OutputFormat::Text, loan, ReportLoan(Ask(loan, Unknown::Payment), false, false, ","),
                  Unknown::Payment, ","),
        "Mensualité          : 856,07\n"
        "Dernière mensualité : 856,12\n"
        "Taux de période     : 0,416667 % par mois\n"
        "Taux nominal        : 5,0000 % l'an\n"
        "Taux actuariel      : 5,1160 % l'an\n"
        "Coût des intérêts   : 272,89\n"
        "Soit                : 2,7289 % du capital emprunté\n"
        "TEG                 : 5,0000 % l'an\n"
        "TAEG                : 5,1160 % l'an\n");
}

TEST(CsvRow, HasTheExactFiguresThenTheCostsThenTheWindows)
{
    const Loan loan = Read(offer);
    const LoanReport report = ReportLoan(Ask(loan), true, true, ",");
    EXPECT_EQ(Written(OutputFormat::Csv, loan, report, Unknown::Rate, ".", true),
        "capital;mensualite;mois;taux_periode;taux_nominal;taux_actuariel;cout_interets;interets_pourcent;"
        "frais;assurance;cout_credit;total_du;teg;taeg;taeg_hors_assurance;taea;teg_fenetre;iterations;"
        "mensualite_verifiee;total_frais;frais_pourcent\n"
        "50000;480;120;0,239858;2,8783;2,9166;7600,00;15,2000;500;10;9300,00;59300,00;3,5222;3,5796;3,1326;"
        "0,4470;2,8783;92;480,00;7600,00;15,2000\n");
}

// A row without figures keeps the entries as given, and as written an entry
// too large to be a number.
TEST(CsvRow, KeepsTheEntriesOfALoanWithoutFigures)
{
    const Loan loan = Read(Entries({{Entry::Capital, "1e309"}, {Entry::Payment, "400"},
        {Entry::Duration, "10"}, {Entry::Unit, "année"}, {Entry::Fees, "500"}}));
    const LoanReport report = ReportLoan(Ask(loan), true, false, ",");
    ASSERT_NE(report.failure, "");
    EXPECT_EQ(Written(OutputFormat::Csv, loan, report, Unknown::Rate, ","),
        "capital;mensualite;mois;taux_periode;taux_nominal;taux_actuariel;cout_interets;interets_pourcent;"
        "frais;assurance;cout_credit;total_du;teg;taeg\n"
        "1e309;400;120;;;;;;500;0;;;;\n");
}

// The amounts of a found term are exact to the cent, with their leading zero.
TEST(CsvRow, WritesTheAmountsFoundInCents)
{
    const Loan loan = Read(Entries({{Entry::Payment, "0,16"}, {Entry::Rate, "0"}, {Entry::Duration, "1"}}));
    const LoanReport report = ReportLoan(Ask(loan, Unknown::Capital), false, false, ",");
    ASSERT_EQ(report.failure, "");
    const std::string csv = Written(OutputFormat::Csv, loan, report, Unknown::Capital, ",");
    EXPECT_EQ(csv.substr(csv.find('\n') + 1),
        "0,16;0,16;0,16;1;0,000000;0,0000;0,0000;0,00;0,0000;0,0000;0,0000\n");
}

// The same figures in JSON, under the CSV's names, with the decimal point
// whatever the separator; a loan without figures gives its reason.
TEST(JsonObject, HasTheFiguresUnderTheCsvNames)
{
    const Loan loan = Read(offer);
    EXPECT_EQ(Written(OutputFormat::Json, loan, ReportLoan(Ask(loan), true, false, ","), Unknown::Rate, ","),
        R"({"capital":50000,"mensualite":480,"mois":120,"taux_periode":0.239858,"taux_nominal":2.8783,)"
        R"("taux_actuariel":2.9166,"cout_interets":7600.00,"interets_pourcent":15.2000,"frais":500,)"
        R"("assurance":10,"cout_credit":9300.00,"total_du":59300.00,"teg":3.5222,"taeg":3.5796,)"
        R"("taeg_hors_assurance":3.1326,"taea":0.4470})"
        "\n");
    const Loan found = Read(Entries({{Entry::Payment, "0,16"}, {Entry::Rate, "0"}, {Entry::Duration, "1"}}));
    EXPECT_EQ(Written(OutputFormat::Json, found, ReportLoan(Ask(found, Unknown::Capital), false, false, ","),
                  Unknown::Capital, ","),
        R"({"capital":0.16,"mensualite":0.16,"derniere_mensualite":0.16,"mois":1,"taux_periode":0.000000,)"
        R"("taux_nominal":0.0000,"taux_actuariel":0.0000,"cout_interets":0.00,"interets_pourcent":0.0000,)"
        R"("teg":0.0000,"taeg":0.0000})"
        "\n");
    const Loan below
        = Read(Entries({{Entry::Capital, "50000"}, {Entry::Payment, "400"}, {Entry::Duration, "120"}}));
    const LoanReport report = ReportLoan(Ask(below), false, false, ",");
    ASSERT_NE(report.failure, "");
    EXPECT_EQ(Written(OutputFormat::Json, below, report, Unknown::Rate, ","),
        "{\"erreur\":\"" + MessageOnOneLine(report.failure) + "\"}\n");
}

// An optional insurance leaves the TEG and the TAEG without it; the TAEA
// still shows it. 49 500 received against 120 × 480: 1200 r = 3.0885 and
// (1 + r)^12 − 1 = 3.1326 %, by bisection in 60-digit decimals.
TEST(ReportText, OptionalInsuranceIsLeftOutOfTheTaeg)
{
    const Loan loan = Read(offer);
    LoanQuestion question = Ask(loan);
    question.insuranceOptional = true;
    const std::string text
        = Written(OutputFormat::Text, loan, ReportLoan(question, true, false, ","), Unknown::Rate, ",");
    EXPECT_NE(text.find("TEG                  : 3,0885 % l'an\n"
                        "TAEG                 : 3,1326 % l'an\n"
                        "TAEG hors assurance  : 3,1326 % l'an\n"
                        "TAEA                 : 0,4470 point\n"),
        std::string::npos)
        << text;
}

struct FailureCase {
    const char* name;
    LoanEntries entries;
    Unknown unknown;
    std::string failure;
};

class NoFigures : public testing::TestWithParam<FailureCase> { };

TEST_P(NoFigures, SayWhy)
{
    const Loan loan = Read(GetParam().entries);
    const LoanReport report = ReportLoan(Ask(loan, GetParam().unknown), loan.WithCosts(), true, ",");
    EXPECT_EQ(report.failure, GetParam().failure);
    EXPECT_FALSE(report.window);
}

INSTANTIATE_TEST_SUITE_P(Loans, NoFigures,
    testing::Values(
        FailureCase{"PaymentsBelowCapital",
            Entries({{Entry::Capital, "50000"}, {Entry::Payment, "400"}, {Entry::Duration, "120"}}),
            Unknown::Rate,
            "Les 120 mensualités de 400,00 font 48 000,00, moins que le capital emprunté de 50 000,00 : "
            "aucun "
            "taux ne peut être calculé.\r\nIl faudrait une mensualité d'au moins 416,67 ou au moins 125 "
            "mensualités."},
        FailureCase{"CapitalTooLarge",
            Entries({{Entry::Capital, "1e400"}, {Entry::Payment, "480"}, {Entry::Duration, "120"}}),
            Unknown::Rate, std::string(RateFailureMessage(RateStatus::NotFinite))},
        FailureCase{"BelowOneMonth",
            Entries({{Entry::Capital, "1000"}, {Entry::Payment, "3000"}, {Entry::Duration, "0,5"}}),
            Unknown::Rate,
            "La durée de l'emprunt est inférieure à un mois : aucun taux ne peut être calculé.\r\nSaisissez "
            "une "
            "durée d'au moins un mois."},
        FailureCase{"FeesReachTheCapital",
            Entries({{Entry::Capital, "50000"}, {Entry::Payment, "480"}, {Entry::Duration, "120"},
                {Entry::Fees, "50 000"}}),
            Unknown::Rate,
            "Les frais atteignent le capital emprunté : aucun taux ne peut être calculé.\r\n"
            "Saisissez des frais inférieurs au capital emprunté."},
        FailureCase{"ContractMonthsNotWhole",
            Entries({{Entry::Capital, "10000"}, {Entry::Rate, "5"}, {Entry::Duration, "12,5"}}),
            Unknown::Payment,
            "La durée de 12,5 mois n'est pas un nombre entier de mois, qu'il faut au taux du contrat et au "
            "tableau d'amortissement.\r\nSaisissez une durée en mois entiers."},
        FailureCase{"NeverRepaid",
            Entries({{Entry::Capital, "10000"}, {Entry::Payment, "41"}, {Entry::Rate, "5"}}),
            Unknown::Duration,
            "La mensualité de 41,00 ne dépasse pas les intérêts du premier mois, 41,67 : elle ne "
            "rembourserait jamais le capital.\r\nIl faudrait une mensualité d'au moins 41,68."}),
    [](const auto& info) { return info.param.name; });

// The window's search, asked for, says why it has no figures in a note, and
// the exact figures are still there: 50 000 over 120 months at 416,70 reaches
// its pass limit.
TEST(ReportLoan, WindowsFailureIsANote)
{
    const Loan loan
        = Read(Entries({{Entry::Capital, "50000"}, {Entry::Payment, "416,70"}, {Entry::Duration, "120"}}));
    const LoanReport report = ReportLoan(Ask(loan), false, true, ",");
    EXPECT_EQ(report.failure, "");
    EXPECT_FALSE(report.window);
    EXPECT_EQ(report.windowNote, RateFailureMessage(RateStatus::PassLimit));
    EXPECT_EQ(FormatNumber(report.answer.nominalRatePercent, "0.0000", ","), "0,0016");
}

struct QuestionCase {
    const char* name;
    LoanEntries entries;
    std::variant<Unknown, std::string> asked; // the question, or the message
};

class Questions : public testing::TestWithParam<QuestionCase> { };

// A line of a file asks the rate, or the term it leaves out at a contract rate.
TEST_P(Questions, AreReadFromTheEntriesGiven)
{
    const auto question = QuestionOf(Read(GetParam().entries), {}, EntrySource::Column);
    if (const auto* unknown = std::get_if<Unknown>(&GetParam().asked)) {
        ASSERT_TRUE(std::holds_alternative<LoanQuestion>(question));
        EXPECT_EQ(std::get<LoanQuestion>(question).unknown, *unknown);
    } else {
        ASSERT_TRUE(std::holds_alternative<std::string>(question));
        EXPECT_EQ(std::get<std::string>(question), std::get<std::string>(GetParam().asked));
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, Questions,
    testing::Values(QuestionCase{"Rate", startLoan, Unknown::Rate},
        QuestionCase{"Payment", Entries({{Entry::Capital, "1"}, {Entry::Rate, "5"}, {Entry::Duration, "12"}}),
            Unknown::Payment},
        QuestionCase{"Capital", Entries({{Entry::Payment, "1"}, {Entry::Rate, "5"}, {Entry::Duration, "12"}}),
            Unknown::Capital},
        QuestionCase{"Duration", Entries({{Entry::Capital, "1"}, {Entry::Payment, "1"}, {Entry::Rate, "5"}}),
            Unknown::Duration},
        QuestionCase{"RateWithoutPayment", Entries({{Entry::Capital, "1"}, {Entry::Duration, "12"}}),
            std::string("la colonne mensualite n'a pas de valeur")},
        QuestionCase{"AllFour",
            Entries(
                {{Entry::Capital, "1"}, {Entry::Payment, "1"}, {Entry::Duration, "1"}, {Entry::Rate, "5"}}),
            std::string(
                "la ligne donne le capital, la mensualité, la durée et le taux : laissez vide la valeur à "
                "calculer")},
        QuestionCase{"TwoLeftOut", Entries({{Entry::Capital, "1"}, {Entry::Rate, "5"}}),
            std::string(
                "il faut trois des valeurs capital, mensualite, duree et taux, la quatrième restant vide "
                "pour être calculée")},
        QuestionCase{"TwoInsurances",
            Entries({{Entry::Capital, "1"}, {Entry::Payment, "1"}, {Entry::Duration, "12"},
                {Entry::Insurance, "1"}, {Entry::InsuranceRate, "0,3"}}),
            std::string("la colonne assurance et la colonne assurance_taux donnent toutes deux l'assurance : "
                        "gardez-en une")}),
    [](const auto& info) { return info.param.name; });

TEST(MessageOnOneLine, JoinsTheLinesThatHoldWords)
{
    EXPECT_EQ(MessageOnOneLine(WarningMessage(417, 126)),
        "La mensualité doit être supérieure à 417 ou le nombre de mensualités doit être supérieur à 126");
    EXPECT_EQ(MessageOnOneLine("Cause.\r\nRemède."), "Cause. Remède.");
}

} // namespace
} // namespace morvanel
