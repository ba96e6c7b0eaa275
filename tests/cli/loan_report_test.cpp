// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of a loan's figures and of their texts.
#include "cli/loan_report.h"

#include "calc/failure_texts.h"
#include "calc/number_writing.h"
#include "calc/window_texts.h"
#include "cli/report_writer.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

namespace morvanel {
namespace {

using test::PrintTo;

Loan Read(const LoanEntries& entries)
{
    const auto read = ReadLoan(entries);
    if (const auto* error = std::get_if<EntryError>(&read))
        ADD_FAILURE() << EntryErrorText(*error, EntrySource::Option);
    return std::get<Loan>(read);
}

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

TEST_P(SameAsTheWindow, FiveTexts)
{
    const EntriesCase& c = GetParam();
    const Loan loan = Read({c.capital, c.payment, c.duration, c.unit, {}, {}});
    const LoanReport report = ReportLoan(loan, false);
    ASSERT_EQ(report.failure, "");
    const auto window = WindowTexts(c.capital, c.payment, c.duration, c.unit);
    ASSERT_NE(window[0], "");
    EXPECT_EQ(ResultTexts(report.searchFigures, ","), window);
    const std::string text = ReportText(loan, report, false, ",");
    for (const std::string& figure : window)
        EXPECT_NE(text.find(" : " + figure), std::string::npos) << figure << " in\n" << text;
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

// The figures of an offer for the window's start loan: the TEG of the window,
// 2.8783, and the TAEG (1 + r)^12 − 1, 2.9166; with 500 of fees at signing and
// 10 a month of insurance, the borrower gets 49,500 and pays 490 a month: TAEG
// 3.5796, against 3.1326 with the fees alone, so a TAEA of 0.4470 points.
TEST(ReportLoan, OfferFiguresWithFeesAndInsurance)
{
    const Loan loan = Read({"50000", "480", "120", {}, "500", "10"});
    const LoanReport report = ReportLoan(loan, true);
    ASSERT_EQ(report.failure, "");
    EXPECT_EQ(CsvHeader(true),
        "capital;mensualite;mois;teg;iterations;mensualite_verifiee;total_frais;frais_pourcent;taux_periode;"
        "taeg;"
        "frais;assurance;teg_global;taeg_global;taea");
    EXPECT_EQ(CsvRow(loan, report, true),
        "50000;480;120;2,8783;92;480,00;7600,00;15,2000;0,239858;2,9166;500;10;3,5222;3,5796;0,4470");
    EXPECT_NEAR(report.taegPercent, 2.91658, 1e-5);
    EXPECT_NEAR(report.globalTaegPercent, 3.57962, 1e-5);
}

TEST(ReportLoan, GlobalTegIsTheWindowsOnTheFlowsWithCosts)
{
    const Loan loan = Read({"50000", "480", "120", {}, "500", "10"});
    const LoanReport report = ReportLoan(loan, true);
    ASSERT_EQ(report.failure, "");
    EXPECT_EQ(FormatNumber(report.globalSearchFigures.annualRate, ratePattern, ","),
        WindowTexts("49500", "490", "120", "mois")[0]);
}

TEST(ReportLoan, FeesAloneHaveNoInsuranceShare)
{
    const LoanReport report = ReportLoan(Read({"50000", "480", "120", {}, "500", {}}), true);
    ASSERT_EQ(report.failure, "");
    EXPECT_EQ(report.taeaPoints, 0);
    EXPECT_NEAR(report.globalTaegPercent, 3.13257, 1e-5);
}

// Whether a word of the text, between blanks and punctuation, is how a
// number that is not finite gets written: inf, nan, infinity, with a sign.
bool NamesInfOrNan(std::string_view text)
{
    std::string spaced(text);
    std::ranges::replace_if(
        spaced, [](char c) { return std::string_view(".,:;()!?'").find(c) != std::string_view::npos; }, ' ');
    std::istringstream words(spaced);
    for (std::string word; words >> word;) {
        std::ranges::transform(word, word.begin(), [](unsigned char c) { return std::tolower(c); });
        if (word.starts_with('-') || word.starts_with('+'))
            word.erase(0, 1);
        if (word == "inf" || word == "nan" || word == "infinity")
            return true;
    }
    return false;
}

// Entries too large for a double, read as infinity.
const std::string beyondRange = "1" + std::string(400, '0');

struct FailureCase {
    const char* name;
    LoanEntries entries;
    std::string failure;
};

class NoFigures : public testing::TestWithParam<FailureCase> { };

TEST_P(NoFigures, SayWhy)
{
    const LoanReport report = ReportLoan(Read(GetParam().entries), true);
    EXPECT_EQ(report.failure, GetParam().failure);
    EXPECT_FALSE(NamesInfOrNan(report.failure)) << report.failure;
}

const std::string exactRefusal = "aucun taux exact ne peut être calculé";

INSTANTIATE_TEST_SUITE_P(Loans, NoFigures,
    testing::Values(
        FailureCase{"PaymentsBelowCapital", {"50000", "400", "120", {}, {}, {}}, WarningMessage(417, 126)},
        FailureCase{
            "PaymentsEqualCapital", {"48000", "400", "10", "année", {}, {}}, WarningMessage(401, 121)},
        FailureCase{"ZeroPayment", {"1000", "0", "12", {}, {}, {}}, WarningMessage(84, std::nan(""))},
        FailureCase{"ZeroCapital", {"0", "480", "120", {}, {}, {}},
            std::string(RateFailureMessage(RateStatus::ZeroCapital))},
        FailureCase{"PassLimit", {"50000", "416,70", "120", {}, {}, {}},
            std::string(RateFailureMessage(RateStatus::PassLimit))},
        FailureCase{"CapitalTooLarge", {beyondRange, "480", "120", {}, {}, {}},
            std::string(EntryRangeMessage({.capital = std::numeric_limits<double>::infinity()}))},
        FailureCase{"BelowOneMonth", {"1000", "3000", "0,5", {}, {}, {}},
            "La durée de l'emprunt est inférieure à un mois : " + exactRefusal
                + ".\r\nSaisissez une durée d'au moins un mois."},
        FailureCase{"NegativeCapital", {"-1000", "480", "120", {}, {}, {}},
            "Le capital emprunté n'est pas positif : " + exactRefusal
                + ".\r\nSaisissez un capital emprunté positif."},
        FailureCase{"FeesReachTheCapital", {"50000", "480", "120", {}, "50 000", {}},
            "Les frais atteignent le capital emprunté : aucun taux ne peut être calculé.\r\n"
            "Saisissez des frais inférieurs au capital emprunté."},
        FailureCase{"NegativeFees", {"50000", "480", "120", {}, "-5", {}},
            "Les frais sont négatifs : aucun taux ne peut être calculé.\r\nSaisissez des frais positifs ou "
            "nuls."},
        FailureCase{"NegativeInsurance", {"50000", "480", "120", {}, {}, "-1"},
            "L'assurance est négative : aucun taux ne peut être calculé.\r\n"
            "Saisissez une assurance positive ou nulle."},
        FailureCase{"InsuranceTooLarge", {"50000", "480", "120", {}, {}, beyondRange},
            "Les frais ou l'assurance sont trop grands pour être calculés.\r\n"
            "Saisissez des frais et une assurance plus petits."}),
    [](const auto& info) { return info.param.name; });

TEST(CsvRow, KeepsTheEntriesOfALoanWithoutFigures)
{
    const Loan loan = Read({"50000", "400", "10", "année", "500", {}});
    const LoanReport report = ReportLoan(loan, true);
    ASSERT_NE(report.failure, "");
    EXPECT_EQ(CsvRow(loan, report, true), "50000;400;120;;;;;;;;500;0;;;");
    EXPECT_EQ(CsvRow(loan, report, false), "50000;400;120;;;;;;;");
    EXPECT_EQ(EmptyCsvRow(false), ";;;;;;;;;");
}

TEST(ReportText, LabelsEveryFigureInAlignedLines)
{
    const Loan loan = Read({"50000", "480", "120", {}, "500", "10"});
    EXPECT_EQ(ReportText(loan, ReportLoan(loan, true), true, "."),
        "Taux Effectif Global          : 2.8783 % l'an\n"
        "Nb d'Itérations du calcul     : 92\n"
        "Vérification de la Mensualité : 480.00\n"
        "Total des Frais               : 7600.00\n"
        "Soit                          : 15.2000 % du capital emprunté\n"
        "Taux de période               : 0.239858 % par mois\n"
        "TAEG                          : 2.9166 % l'an\n"
        "Frais à la signature          : 500\n"
        "Assurance par mois            : 10\n"
        "TEG global                    : 3.5222 % l'an\n"
        "TAEG global                   : 3.5796 % l'an\n"
        "TAEA                          : 0.4470 point\n");
}

TEST(MessageOnOneLine, JoinsTheLinesThatHoldWords)
{
    EXPECT_EQ(MessageOnOneLine(WarningMessage(417, 126)),
        "La mensualité doit être supérieure à 417 ou le nombre de mensualités doit être supérieur à 126");
    EXPECT_EQ(MessageOnOneLine("Cause.\r\nRemède."), "Cause. Remède.");
}

} // namespace
} // namespace morvanel
