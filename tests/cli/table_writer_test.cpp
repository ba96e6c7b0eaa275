// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the amortisation table as text and as CSV.
#include "cli/table_writer.h"

#include "cli/text_width.h"

#include "calc/exact_rate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace morvanel {
namespace {

ScheduleTerms Terms(std::int64_t capital, std::int64_t payment, std::int64_t months, double monthlyRate)
{
    ScheduleTerms terms;
    terms.capital = capital;
    terms.payment = payment;
    terms.months = months;
    terms.monthlyRate = monthlyRate;
    return terms;
}

// Two payments of 510 for 1000: 510 v + 510 v² = 1000 gives the rate by hand,
// r = 1.3304 %; month 1 charges 13.30 of interest, month 2 the rest, 6.70.
TEST(WriteAmortisationText, AlignsTheColumnsAndAddsTheTotal)
{
    const ExactRate rate = SolveExactRate(1'000, 510, 2);
    std::ostringstream out;
    EXPECT_EQ(
        WriteAmortisationText(out, Terms(100'000, 51'000, 2, rate.monthlyRate), ","), ScheduleStatus::Drawn);
    EXPECT_EQ(out.str(),
        " Mois  Mensualité  Intérêts  Capital remboursé  Capital restant\n"
        "    1      510,00     13,30             496,70           503,30\n"
        "    2      510,00      6,70             503,30             0,00\n"
        "Total    1\u202f020,00     20,00           1\u202f000,00\n");
}

TEST(WriteAmortisationCsv, WritesTheRowsWithTheDecimalComma)
{
    const ExactRate rate = SolveExactRate(1'000, 510, 2);
    std::ostringstream out;
    EXPECT_EQ(WriteAmortisationCsv(out, Terms(100'000, 51'000, 2, rate.monthlyRate)), ScheduleStatus::Drawn);
    EXPECT_EQ(out.str(),
        "mois;mensualite;interets;capital_rembourse;capital_restant\n"
        "1;510,00;13,30;496,70;503,30\n"
        "2;510,00;6,70;503,30;0,00\n");
}

TEST(WriteAmortisationText, WidensTheColumnsForLargeAmounts)
{
    const ExactRate rate = SolveExactRate(50'000'000, 480'000, 120);
    std::ostringstream out;
    WriteAmortisationText(out, Terms(5'000'000'000, 48'000'000, 120, rate.monthlyRate), ".");
    std::istringstream lines(out.str());
    std::string line;
    std::string total;
    std::size_t width = 0;
    std::getline(lines, line);
    const std::size_t headerWidth = TextWidth(line);
    while (std::getline(lines, line)) {
        if (line.starts_with("Total"))
            total = line;
        else
            width = std::max(width, TextWidth(line));
    }
    EXPECT_EQ(width, headerWidth);
    // The bank's rounding of 120 months of interest leaves a last instalment
    // of 479 999,96; the thousands are grouped by narrow no-break spaces.
    EXPECT_TRUE(total.starts_with("Total  57\u202f599\u202f999.96   7\u202f599\u202f999.96")) << total;
}

// The loan of a contract rate of 12 % a year, 1 % a month, with 3 of
// insurance a month and 25 of fees: 1 000 repaid by 2 instalments of 507,51
// (1 000 × 0,01 / (1 − 1,01^−2) = 507,5124…), interest 10,00 then 5,02.
TEST(WriteAmortisationText, AddsTheInsuranceAndTheSignaturesFees)
{
    ScheduleTerms terms = Terms(100'000, 50'751, 2, 0.01);
    terms.insurance = 300;
    terms.fees = 2'500;
    std::ostringstream text;
    EXPECT_EQ(WriteAmortisationText(text, terms, ","), ScheduleStatus::Drawn);
    EXPECT_EQ(text.str(),
        "     Mois  Mensualité  Intérêts  Capital remboursé  Capital restant  Assurance     Frais\n"
        "Signature                                                  1\u202f000,00                25,00\n"
        "        1      507,51     10,00             497,51           502,49       3,00\n"
        "        2      507,51      5,02             502,49             0,00       3,00\n"
        "    Total    1\u202f015,02     15,02           1\u202f000,00                        6,00     "
        "25,00\n");
    std::ostringstream csv;
    EXPECT_EQ(WriteAmortisationCsv(csv, terms), ScheduleStatus::Drawn);
    EXPECT_EQ(csv.str(),
        "mois;mensualite;interets;capital_rembourse;capital_restant;assurance;frais\n"
        "0;;;;1000,00;;25,00\n"
        "1;507,51;10,00;497,51;502,49;3,00;\n"
        "2;507,51;5,02;502,49;0,00;3,00;\n");
}

} // namespace
} // namespace morvanel
