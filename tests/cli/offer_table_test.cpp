// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of an offer's table as text: two loans side by side, one line per
// month, the disbursement's line with the capital lent and the fees, and the
// total line. The figures by hand: 1 000 at 12 % over 2 months is 507,51 a
// month (1 000 × 0,01 / (1 − 1,01^−2) = 507,512…), 10,00 then 5,02 of
// interest; 600 at 0 % over 3 months, the first deferred, is 300 twice.
#include "cli/offer_table.h"

#include <gtest/gtest.h>

namespace morvanel {
namespace {

LoanOffer TwoLoans()
{
    OfferLoan first;
    first.capitalCents = 100'000;
    first.ratePercent = 12;
    first.periods = 2;
    OfferLoan second;
    second.capitalCents = 60'000;
    second.ratePercent = 0;
    second.periods = 3;
    second.deferralPeriods = 1;
    LoanOffer offer;
    offer.loans = {first, second};
    offer.fees = {{"dossier", 2'000, {}}};
    return offer;
}

TEST(OfferTable, PutsTheLoansSideBySideMonthByMonth)
{
    const LoanOffer offer = TwoLoans();
    const std::string text = OfferTableText(offer, FigureOffer(offer), ",");
    EXPECT_EQ(text,
        "Mois       Échéance 1  Intérêts 1  Capital remboursé 1  Assurance 1  Capital restant 1  Échéance 2  "
        "Intérêts 2  Capital remboursé 2  Assurance 2  Capital restant 2  Total payé\n"
        "Déblocage                                                                      1000,00              "
        "   "
        "                                                      600,00       20,00\n"
        "1              507,51       10,00               497,51         0,00             502,49        0,00  "
        "   "
        "   0,00                 0,00         0,00             600,00      507,51\n"
        "2              507,51        5,02               502,49         0,00               0,00      300,00  "
        "   "
        "   0,00               300,00         0,00             300,00      807,51\n"
        "3                                                                                           300,00  "
        "   "
        "   0,00               300,00         0,00               0,00      300,00\n"
        "Total         1015,02       15,02              1000,00         0,00                         600,00  "
        "   "
        "   0,00               600,00         0,00                        1635,02\n");
}

TEST(OfferTable, WritesOneCsvLinePerInstalment)
{
    LoanOffer offer = TwoLoans();
    offer.dates.disbursement = CalendarDate{2025, 1, 31};
    EXPECT_EQ(OfferTableCsv(offer, FigureOffer(offer)),
        "date;mois;pret;echeance;interets;capital_rembourse;assurance;capital_restant;total_paye\n"
        "2025-01-31;0;;;;;;;20,00\n"
        "2025-02-28;1;1;507,51;10,00;497,51;0,00;502,49;507,51\n"
        "2025-02-28;1;2;0,00;0,00;0,00;0,00;600,00;0,00\n"
        "2025-03-28;2;1;507,51;5,02;502,49;0,00;0,00;507,51\n"
        "2025-03-28;2;2;300,00;0,00;300,00;0,00;300,00;300,00\n"
        "2025-04-28;3;2;300,00;0,00;300,00;0,00;0,00;300,00\n");
}

TEST(OfferTable, WritesDatesTheFrenchWayAndTheIsoWay)
{
    EXPECT_EQ(DateText({2025, 4, 5}), "05/04/2025");
    EXPECT_EQ(IsoDateText({2025, 4, 5}), "2025-04-05");
    EXPECT_EQ(IsoDateText({987, 12, 31}), "0987-12-31");
}

} // namespace
} // namespace morvanel
