// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the exact rate's searches side by side against SolveExactRate.
#include "calc/exact_rate_lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace morvanel {
namespace {

// Every field, the rate bit for bit.
void ExpectAsSolveExactRate(const std::vector<RateTerms>& loans)
{
    std::vector<ExactRate> rates(loans.size());
    SolveExactRates(loans, rates);
    for (std::size_t i = 0; i < loans.size(); ++i) {
        const ExactRate alone = SolveExactRate(loans[i].capital, loans[i].payment, loans[i].months);
        SCOPED_TRACE(testing::Message()
            << i << ": " << loans[i].capital << " " << loans[i].payment << " " << loans[i].months);
        EXPECT_EQ(rates[i].status, alone.status);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(rates[i].monthlyRate),
            std::bit_cast<std::uint64_t>(alone.monthlyRate));
        EXPECT_EQ(rates[i].iterations, alone.iterations);
    }
}

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The loans of the solver's tables: published rates, one and two months, the
// refusals, 0 % loans, rates just above 0 and rates so high that the slope
// underflows, mixed so that lanes that settle early sit beside those that
// carry on alone and those refused before any evaluation.
const std::vector<RateTerms> tableLoans{{3'000, 500, 12}, {250, 35, 50}, {8'000, 200, 48}, {1'000, 600, 2},
    {1'000, 1'010, 1}, {0, 480, 120}, {-1'000, 480, 120}, {1'000, 0, 120}, {1'000, -10, 120},
    {1'000, 3'000, 0.5}, {1'000, 480, -120}, {50'000, 400, 120}, {150'000, 624.99, 240}, {infinity, 480, 120},
    {1'000, infinity, 120}, {1'000, 480, nan}, {50'000, 480, 1e16}, {1e-320, 480, 120}, {1e-10, 1e300, 120},
    {1'000, 1e300, 2}, {150'000, 625, 240}, {48'000, 400, 120}, {1'000, 1'000, 1}, {1'205, 10, 120.5},
    {150'000, 625.001, 240}, {50'000, 480, 120}, {10'000, 59.96, 360}, {50'000'000, 480'000, 120},
    {10'000, 860.66, 12}, {50'000, 417, 120}, {1, 1e9, 100'000}, {1e9, 1e7, 100'000}, {1e9, 1'000'000, 1'000},
    {5'000, 5'000.01, 1}, {100, 1, 1e15}, {4.010117045568308e-303, 4.1020902472913084e-154, 2}};

TEST(SolveExactRates, GiveTheTablesRatesBitForBit)
{
    ExpectAsSolveExactRate(tableLoans);
}

// A group shorter than the lanes, and none at all.
TEST(SolveExactRates, TakeAnyCount)
{
    ExpectAsSolveExactRate({{50'000, 480, 120}, {1'000, 510, 2}, {50'000, 400, 120}});
    ExpectAsSolveExactRate({});
}

// Random loans over the ranges the solver is proven on, and beyond: 1 to
// 100,000 months, whole and fractional, capitals of 1 to 10^9, yearly rates
// of 10^-6 % to 10^6 %, the payment rounded to the cent or not, and payments
// a hair either side of the capital over the months.
TEST(SolveExactRates, GiveRandomLoansRatesBitForBit)
{
    std::mt19937_64 random(28);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<RateTerms> loans;
    for (int i = 0; i < 5'000; ++i) {
        const double capital = std::pow(10, 9 * unit(random));
        double months = std::floor(std::pow(10, 5 * unit(random)));
        if (i % 5 == 0)
            months += 0.5;
        const double rate = std::pow(10, 12 * unit(random) - 8) / 12;
        double payment = capital * rate / -std::expm1(-months * std::log1p(rate));
        if (i % 2 == 0)
            payment = std::ceil(payment * 100) / 100;
        if (i % 7 == 0)
            payment = capital / months * (1 + (unit(random) - 0.5) * 1e-12);
        loans.push_back({capital, payment, months});
    }
    ExpectAsSolveExactRate(loans);
}

} // namespace
} // namespace morvanel
