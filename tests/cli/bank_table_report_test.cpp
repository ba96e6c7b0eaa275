// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the bank's table section of verifier, on a table small enough to
// work by hand: 1 000,00 at 12 % over 3 months, r = 1 % a month, whose
// instalment is 340,02 (1000 × 0,01 / (1 − 1,01^−3) = 340,0221…) and whose
// table by the offer's rule is
//   1  340,02  10,00 (1000 × 0,01)     330,02  669,98
//   2  340,02   6,70 (669,98 × 0,01)   333,32  336,66
//   3  340,03   3,37 (336,66 × 0,01)   336,66    0,00
// 20,07 of interest in all.
#include "cli/bank_table_report.h"

#include "calc/offer_schedule.h"
#include "cli/bank_table_file.h"

#include <gtest/gtest.h>

#include <sstream>

namespace morvanel {
namespace {

LoanOffer SmallOffer(std::size_t loans)
{
    LoanOffer offer;
    OfferLoan loan;
    loan.capitalCents = 100000;
    loan.ratePercent = 12;
    loan.periods = 3;
    offer.loans.assign(loans, loan);
    offer.dates.disbursement = CalendarDate{2025, 1, 10};
    return offer;
}

std::string Section(const LoanOffer& offer, const std::string& csv, BankTableVerdict verdict)
{
    std::istringstream in(csv);
    const BankTableReading reading = ReadBankTable(in, "le fichier « banque.csv »");
    EXPECT_EQ(reading.error, "");
    std::string text = "before\n";
    EXPECT_EQ(AppendBankTableCheck(offer, DrawOffer(offer), reading.rows, "banque.csv", ",", text), verdict);
    return text;
}

constexpr const char* header = "N°;Date;Échéance;Intérêts;Capital amorti;Capital restant dû\n";

TEST(BankTableCheck, SaysAnIdenticalTableIsTheOffers)
{
    const std::string csv = std::string(header) + "1;10/02/2025;340,02;10,00;330,02;669,98\n"
        + "2;10/03/2025;340,02;6,70;333,32;336,66\n3;10/04/2025;340,03;3,37;336,66;0,00\n";
    EXPECT_EQ(Section(SmallOffer(1), csv, BankTableVerdict::Same),
        "before\n"
        "Tableau de la banque (« banque.csv »)\n"
        "Lignes de la banque   : 3\n"
        "Échéances de l'offre  : 3\n"
        "Lignes qui diffèrent  : 0\n"
        "Intérêts de la banque : 20,07\n"
        "Intérêts de l'offre   : 20,07\n"
        "Écart des intérêts    : 0,00\n"
        "Verdict               : conforme : le tableau de la banque est celui de l'offre, au centime\n");
}

// 10 March 2025 a Monday in the bank's table, the 11th: the amounts are the
// offer's.
TEST(BankTableCheck, SaysADueDateMovedWithinItsMonthIsNoDifferenceOfAmounts)
{
    const std::string csv = std::string(header) + "1;10/02/2025;340,02;10,00;330,02;669,98\n"
        + "2;11/03/2025;340,02;6,70;333,32;336,66\n3;10/04/2025;340,03;3,37;336,66;0,00\n";
    const std::string text = Section(SmallOffer(1), csv, BankTableVerdict::Same);
    EXPECT_NE(text.find("Première ligne qui diffère : échéance 2 du 11/03/2025 (ligne 3 du fichier)\n"
                        "  Date                     : banque 11/03/2025, offre 10/03/2025\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("Diagnostic"), std::string::npos) << text;
    EXPECT_NE(
        text.find("Verdict                    : conforme : les montants de la banque sont ceux de l'offre, "
                  "au centime, une échéance tombant un autre jour du même mois\n"),
        std::string::npos)
        << text;
}

// Truncated, the second interest is 6,69 (6,6998), 333,33 repaid and 336,65
// owed; the third 3,36 (3,3665), the instalment 340,01: 20,05 in all.
TEST(BankTableCheck, DiagnosesATruncatedTable)
{
    const std::string csv = std::string(header) + "1;10/02/2025;340,02;10,00;330,02;669,98\n"
        + "2;10/03/2025;340,02;6,69;333,33;336,65\n3;10/04/2025;340,01;3,36;336,65;0,00\n";
    EXPECT_EQ(Section(SmallOffer(1), csv, BankTableVerdict::Differs),
        "before\n"
        "Tableau de la banque (« banque.csv »)\n"
        "Lignes de la banque        : 3\n"
        "Échéances de l'offre       : 3\n"
        "Lignes qui diffèrent       : 2\n"
        "Première ligne qui diffère : échéance 2 du 10/03/2025 (ligne 3 du fichier)\n"
        "  Intérêts                 : banque 6,69, offre 6,70, écart -0,01\n"
        "  Capital remboursé        : banque 333,33, offre 333,32, écart +0,01\n"
        "  Capital restant dû       : banque 336,65, offre 336,66, écart -0,01\n"
        "Intérêts de la banque      : 20,05\n"
        "Intérêts de l'offre        : 20,07\n"
        "Écart des intérêts         : -0,02\n"
        "Diagnostic                 : intérêts tronqués au centime au lieu d'être arrondis : cette règle "
        "donne au centime les intérêts de 3 lignes sur 3, celle de l'offre de 1\n"
        "Verdict                    : écart : le tableau de la banque n'est pas celui de l'offre\n");
}

// The bank's instalment of 345,00 where the offer has 340,02 repays 4,98 more
// each month: its interest is still the offer's rule on its own capital owed
// (665,00 × 0,01 = 6,65).
TEST(BankTableCheck, SaysWhenTheInterestFollowsTheOffersRule)
{
    const std::string csv = std::string(header) + "1;10/02/2025;345,00;10,00;335,00;665,00\n"
        + "2;10/03/2025;345,00;6,65;338,35;326,65\n3;10/04/2025;329,92;3,27;326,65;0,00\n";
    const std::string text = Section(SmallOffer(1), csv, BankTableVerdict::Differs);
    EXPECT_NE(text.find("Première ligne qui diffère : échéance 1 du 10/02/2025 (ligne 2 du fichier)\n"
                        "  Échéance                 : banque 345,00, offre 340,02, écart +4,98\n"),
        std::string::npos)
        << text;
    EXPECT_NE(
        text.find("Diagnostic                 : les intérêts de la banque suivent la règle de l'offre sur "
                  "son propre capital restant dû (3 lignes sur 3) : l'écart vient d'ailleurs\n"),
        std::string::npos)
        << text;
}

// A table of several loans, with the loan of each line: each loan's lines
// against its own table.
TEST(BankTableCheck, ComparesEachLoanOfATableOfSeveral)
{
    const std::string csv = "Prêt;N°;Échéance;Intérêts;Capital amorti;Capital restant dû\n"
                            "1;1;340,02;10,00;330,02;669,98\n1;2;340,02;6,70;333,32;336,66\n"
                            "1;3;340,03;3,37;336,66;0,00\n3;1;340,02;10,00;330,02;669,98\n";
    const std::string text = Section(SmallOffer(2), csv, BankTableVerdict::Differs);
    EXPECT_NE(text.find("Prêt comparé          : Prêt 1\nLignes de la banque   : 3\n"), std::string::npos)
        << text;
    EXPECT_NE(
        text.find(
            "conforme : le tableau de la banque est celui de l'offre, au centime\n\nPrêt 3 : 1 ligne sur 4 "
            "de la banque, d'un prêt que l'offre n'a pas\n"),
        std::string::npos)
        << text;
    // The offer's second loan has no line: it is not judged.
    EXPECT_EQ(text.find("Prêt 2"), std::string::npos) << text;
}

TEST(BankTableCheck, JudgesNothingOfATableOfNoLoanOfTheOffer)
{
    const std::string csv = std::string(header) + "1;10/02/2025;340,02;10,00;330,00;669,98\n";
    EXPECT_EQ(Section(SmallOffer(2), csv, BankTableVerdict::NotJudged),
        "before\nTableau de la banque (« banque.csv »)\nL'offre a 2 prêts, et aucun seul n'a pour capital ce "
        "que "
        "devait la première ligne de la banque : rien n'est jugé.\n");
}

} // namespace
} // namespace morvanel
