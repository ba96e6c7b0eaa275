// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the amortisation schedule: its rows, its sums, whole months.
#include "calc/amortisation.h"

#include "calc/exact_rate.h"
#include "calc/number_writing.h"
#include "calc/window_texts.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <cmath>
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
    const AmortisationTotals totals
        = Amortise(c.capital, c.payment, c.months, rate.monthlyRate, [&rows](const AmortisationRow& row) {
              rows.push_back(row);
              return true;
          });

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
