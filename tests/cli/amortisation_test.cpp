// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/amortisation.h"

#include "calc/loan_texts.h"
#include "cli/exact_rate.h"
#include "cli/table_writer.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace morvanel {
namespace {

using test::PrintTo;

struct TableCase {
    const char* name;
    double capital;
    double payment;
    std::int64_t months;
};

class Tables : public testing::TestWithParam<TableCase> { };

// The rows follow the capital owed down to 0 at the exact rate, and their sums
// are the window's figures: the capital, and the total charges to the cent.
TEST_P(Tables, RepayTheCapitalAndChargeTheWindowsTotal)
{
    const TableCase& c = GetParam();
    const ExactRate rate = SolveExactRate(c.capital, c.payment, static_cast<double>(c.months));
    ASSERT_EQ(rate.status, ExactRateStatus::Found);
    std::vector<AmortisationRow> rows;
    const AmortisationTotals totals = Amortise(c.capital, c.payment, c.months, rate.monthlyRate,
        [&rows](const AmortisationRow& row) { rows.push_back(row); });

    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.months));
    double owed = c.capital;
    double interest = 0;
    for (const AmortisationRow& row : rows) {
        EXPECT_EQ(row.month, &row - rows.data() + 1);
        EXPECT_EQ(row.payment, c.payment);
        EXPECT_NEAR(row.interest + row.capitalRepaid, c.payment, 1e-9 * c.payment);
        EXPECT_NEAR(row.capitalOwed, owed - row.capitalRepaid, 1e-9 * c.capital);
        EXPECT_LT(row.capitalOwed, owed);
        owed = row.capitalOwed;
        interest += row.interest;
    }
    // Without its closing, the last month would leave only rounding owed.
    EXPECT_NEAR(rows.back().interest, (rows.end() - 2)->capitalOwed * rate.monthlyRate, 1e-9 * c.payment);
    EXPECT_EQ(rows.back().capitalOwed, 0);
    EXPECT_EQ(FormatNumber(rows.back().capitalOwed, "0.00", ","), "0,00");

    LoanFigures window;
    window.capital = c.capital;
    window.payment = c.payment;
    window.months = static_cast<double>(c.months);
    ASSERT_EQ(ComputeRate(window), RateStatus::Found);
    EXPECT_EQ(
        FormatNumber(totals.interest, "0.00", ","), FormatNumber(window.totalCost, totalCostPattern, ","));
    EXPECT_EQ(FormatNumber(interest, "0.00", ","), FormatNumber(window.totalCost, totalCostPattern, ","));
    EXPECT_NEAR(totals.capitalRepaid, c.capital, 1e-9 * c.capital);
    EXPECT_NEAR(totals.paid, static_cast<double>(c.months) * c.payment, 1e-9 * c.capital);
}

INSTANTIATE_TEST_SUITE_P(Loans, Tables,
    testing::Values(TableCase{"StartValues", 50'000, 480, 120}, TableCase{"ThirtyYears", 10'000, 59.96, 360},
        TableCase{"OneYear", 10'000, 860.66, 12}, TableCase{"TwoMonths", 1'000, 510, 2},
        TableCase{"SmallCharges", 50'000, 417, 120}, TableCase{"Large", 50'000'000, 480'000, 120},
        TableCase{"HighRate", 1'000, 500, 12}, TableCase{"CentsInPayment", 12'345.67, 123.45, 180}),
    [](const auto& info) { return info.param.name; });

// Two payments of 510 for 1000: 510 v + 510 v² = 1000 gives the rate by hand,
// r = 1.3304 %; month 1 charges 13.30 of interest, month 2 the rest, 6.70.
TEST(WriteAmortisationText, AlignsTheColumnsAndAddsTheTotal)
{
    const ExactRate rate = SolveExactRate(1'000, 510, 2);
    std::ostringstream out;
    WriteAmortisationText(out, {1'000, 510, 2, rate.monthlyRate}, ",");
    EXPECT_EQ(out.str(),
        " Mois  Mensualité  Intérêts  Capital remboursé  Capital restant\n"
        "    1      510,00     13,30             496,70           503,30\n"
        "    2      510,00      6,70             503,30             0,00\n"
        "Total     1020,00     20,00            1000,00\n");
}

TEST(WriteAmortisationCsv, WritesTheRowsWithTheDecimalComma)
{
    const ExactRate rate = SolveExactRate(1'000, 510, 2);
    std::ostringstream out;
    WriteAmortisationCsv(out, {1'000, 510, 2, rate.monthlyRate});
    EXPECT_EQ(out.str(),
        "mois;mensualite;interets;capital_rembourse;capital_restant\n"
        "1;510,00;13,30;496,70;503,30\n"
        "2;510,00;6,70;503,30;0,00\n");
}

TEST(WriteAmortisationText, WidensTheColumnsForLargeAmounts)
{
    const ExactRate rate = SolveExactRate(50'000'000, 480'000, 120);
    std::ostringstream out;
    WriteAmortisationText(out, {50'000'000, 480'000, 120, rate.monthlyRate}, ".");
    std::istringstream lines(out.str());
    std::string line;
    std::string total;
    std::size_t width = 0;
    std::getline(lines, line);
    const std::size_t headerWidth = line.size() - 4; // the header's four accented letters take two bytes
    while (std::getline(lines, line)) {
        if (line.starts_with("Total"))
            total = line;
        else
            width = std::max(width, line.size());
    }
    EXPECT_EQ(width, headerWidth);
    EXPECT_TRUE(total.starts_with("Total  57600000.00   7600000.00")) << total;
}

TEST(WholeMonths, TakesOnlyWholeCountsFromOne)
{
    EXPECT_EQ(WholeMonths(120), 120);
    EXPECT_EQ(WholeMonths(1), 1);
    EXPECT_EQ(WholeMonths(120.5), std::nullopt);
    EXPECT_EQ(WholeMonths(0.5), std::nullopt);
    EXPECT_EQ(WholeMonths(0), std::nullopt);
    EXPECT_EQ(WholeMonths(-12), std::nullopt);
    EXPECT_EQ(WholeMonths(1e300), std::nullopt);
    EXPECT_EQ(WholeMonths(std::nan("")), std::nullopt);
}

} // namespace
} // namespace morvanel
