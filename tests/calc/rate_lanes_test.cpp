// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the window's rate searches side by side against ComputeRate.
#include "calc/rate_lanes.h"

#include "calc/rate_outcome.h"
#include "tests/calc/window_loan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace morvanel {
namespace {

using test::Loan;

bool Same(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Every field, bit for bit.
void ExpectSameFigures(const LoanFigures& lanes, const LoanFigures& alone, std::size_t i)
{
    EXPECT_TRUE(Same(lanes.annualRate, alone.annualRate)) << i;
    EXPECT_TRUE(Same(lanes.checkPayment, alone.checkPayment)) << i;
    EXPECT_EQ(lanes.iterations, alone.iterations) << i;
    EXPECT_TRUE(Same(lanes.monthlyRate, alone.monthlyRate)) << i;
    EXPECT_TRUE(Same(lanes.totalCost, alone.totalCost)) << i;
    EXPECT_TRUE(Same(lanes.costPercent, alone.costPercent)) << i;
}

void ExpectAsComputeRate(std::vector<LoanFigures> loans)
{
    std::vector<LoanFigures> alone = loans;
    std::vector<RateStatus> expected;
    for (LoanFigures& figures : alone)
        expected.push_back(ComputeRate(figures));
    std::vector<LoanFigures*> pointers;
    for (LoanFigures& figures : loans)
        pointers.push_back(&figures);
    std::vector<RateStatus> statuses(loans.size());
    ComputeRates(pointers, statuses);
    for (std::size_t i = 0; i < loans.size(); ++i) {
        EXPECT_EQ(statuses[i], expected[i]) << i;
        ExpectSameFigures(loans[i], alone[i], i);
    }
}

constexpr double infinity = std::numeric_limits<double>::infinity();

// The loans of the search's tables: every count of passes, and every way the
// search stops, each after searches of other lengths in the other lanes.
const std::vector<LoanFigures> tableLoans{Loan(10'000, 59.96, 360), Loan(50'000, 480, 120),
    Loan(50'000'000, 480'000, 120), Loan(10'000, 860.66, 12), Loan(1'000, 510, 2), Loan(50'000, 417, 120),
    Loan(1'000, 500, 12), Loan(50'000, 416.6667, 120), Loan(50'000, 480, 120.5), Loan(1'000, 3'000, 0.5),
    Loan(1'000, 500, 12'000), Loan(0, 480, 120), Loan(-1'000, 10, 0), Loan(-1'000, 0, 120),
    Loan(-1'000, 500, 2), Loan(50'000, 416.666666666667, 120), Loan(50'000, 416.70, 120),
    Loan(1, 1e300, 1e10), Loan(50'000, infinity, 120), Loan(1'000, 1'010, 1)};

TEST(ComputeRates, GiveTheFiguresOfComputeRateOnTheTables)
{
    ExpectAsComputeRate(tableLoans);
    ExpectAsComputeRate({tableLoans.begin(), tableLoans.begin() + 3}); // fewer loans than lanes
    ExpectAsComputeRate({});
}

// Across the band where the passes reach their limit, and on random loans.
TEST(ComputeRates, GiveTheFiguresOfComputeRateOnEveryKindOfLoan)
{
    std::vector<LoanFigures> loans;
    for (double payment = 416.6668; payment < 416.76; payment += 0.0037)
        loans.push_back(Loan(50'000, payment, 120));
    std::mt19937_64 random(18);
    std::uniform_real_distribution<double> capitals(100, 1e6);
    std::uniform_int_distribution<int> months(1, 480);
    std::uniform_real_distribution<double> rates(0, 0.02);
    for (int i = 0; i < 3'000; ++i) {
        const double capital = capitals(random);
        const int n = months(random);
        const double r = rates(random);
        loans.push_back(Loan(capital, r == 0 ? capital / n : capital * r / (1 - std::pow(1 + r, -n)), n));
    }
    ExpectAsComputeRate(loans);
}

// The Calculer path, loan by loan or side by side: the same outcomes.
TEST(CalculateRates, GiveTheOutcomesOfCalculateRate)
{
    std::vector<LoanFigures> loans = tableLoans;
    loans.push_back(Loan(50'000, 400, 120)); // the warning bounds
    loans.push_back(Loan(infinity, 480, 120));
    std::vector<LoanFigures> alone = loans;
    std::vector<RateOutcome> outcomes(loans.size());
    CalculateRates(loans, outcomes);
    for (std::size_t i = 0; i < loans.size(); ++i) {
        const RateOutcome expected = CalculateRate(alone[i]);
        EXPECT_EQ(outcomes[i].failure, expected.failure) << i;
        ASSERT_EQ(outcomes[i].bounds.has_value(), expected.bounds.has_value()) << i;
        if (expected.bounds) {
            EXPECT_TRUE(Same(outcomes[i].bounds->minPayment, expected.bounds->minPayment)) << i;
            EXPECT_TRUE(Same(outcomes[i].bounds->minCount, expected.bounds->minCount)) << i;
        }
        ExpectSameFigures(loans[i], alone[i], i);
    }
}

} // namespace
} // namespace morvanel
