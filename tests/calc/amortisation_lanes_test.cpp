// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of bank schedules side by side against AmortiseTotals.
#include "calc/amortisation_lanes.h"

#include "calc/exact_rate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace morvanel {
namespace {

void ExpectSameTotals(const AmortisationTotals& lanes, const AmortisationTotals& alone)
{
    EXPECT_EQ(lanes.status, alone.status);
    EXPECT_EQ(lanes.months, alone.months);
    EXPECT_EQ(lanes.lastPayment, alone.lastPayment);
    EXPECT_EQ(lanes.paid, alone.paid);
    EXPECT_EQ(lanes.interest, alone.interest);
    EXPECT_EQ(lanes.capitalRepaid, alone.capitalRepaid);
    EXPECT_EQ(lanes.insurance, alone.insurance);
    EXPECT_EQ(lanes.fees, alone.fees);
    EXPECT_EQ(lanes.costOfCredit, alone.costOfCredit);
    EXPECT_EQ(lanes.owed, alone.owed);
}

void ExpectAsAmortiseTotals(const std::vector<ScheduleTerms>& terms)
{
    std::vector<AmortisationTotals> totals(terms.size());
    AmortiseTotalsInLanes(terms, totals);
    for (std::size_t i = 0; i < terms.size(); ++i) {
        SCOPED_TRACE(testing::Message() << i << ": " << terms[i].capital << " " << terms[i].payment << " "
                                        << terms[i].months << " " << terms[i].monthlyRate);
        ExpectSameTotals(totals[i], AmortiseTotals(terms[i]));
    }
}

ScheduleTerms Terms(std::int64_t capital, std::int64_t payment, std::int64_t months, double monthlyRate,
    std::int64_t insurance = 0, std::int64_t fees = 0)
{
    return {capital, payment, months, monthlyRate, insurance, fees};
}

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The schedules of the one-by-one tables: ordinary loans, 0 %, a residue, an
// instalment that repays early, costs, and every refusal, mixed so that
// schedules of every length end beside one another.
TEST(AmortiseTotalsInLanes, GiveTheTablesCents)
{
    const auto rate = [](double capital, double payment, double months) {
        return SolveExactRate(capital, payment, months).monthlyRate;
    };
    ExpectAsAmortiseTotals({Terms(5'000'000, 48'000, 120, rate(50'000, 480, 120), 1'000, 50'000),
        Terms(1'000'000, 5'996, 360, rate(10'000, 59.96, 360)),
        Terms(100'000, 51'000, 2, rate(1'000, 510, 2)), Terms(1'000'000, 85'607, 12, 0.05 / 12),
        Terms(20'000'000, 103'918, 300, 0.0385 / 12), Terms(15'000'000, 62'500, 240, 0),
        Terms(100'000, 33'333, 3, 0), Terms(300'000, 15'254, 24, 0.199 / 12),
        Terms(1'000'000, 900'000, 12, 0.01), Terms(0, 100, 12, 0.01), Terms(-100, 100, 12, 0.01),
        Terms(100'000, 0, 12, 0.01), Terms(100'000, 9'000, 12, 0.01, -1),
        Terms(100'000, 9'000, 12, 0.01, 0, -1), Terms(100'000, 9'000, 12, -0.01),
        Terms(100'000, 9'000, 12, infinity), Terms(100'000, 9'000, 12, nan), Terms(100'000, 9'000, 0, 0.01),
        Terms(100'000, 9'000, maxLoanMonths + 1, 0.01), Terms(maxCents + 1, maxCents, 12, 0),
        Terms(maxCents, maxCents, 12, 2), Terms(100, 100, 12, 1e300),
        Terms(maxCents / 2, 46'325'000'000'000, 360, 0.01), Terms(100'000, 8'885, 12, 0.01, maxCents / 8),
        Terms(100'000, 999, 12, 0.01), Terms(100'000, 1'000, 12, 0.01), Terms(1, 1, maxLoanMonths, 0),
        Terms(100'000'000, 1'000'100, maxLoanMonths, 0.01)});
}

// Random loans: instalments from the interest-only one to a few times the
// annuity, so that schedules end early, late or on time, at rates up to
// 100 % a year, with costs, and large capitals beyond 2^46 cents of interest;
// one in five paid as given.
TEST(AmortiseTotalsInLanes, GiveRandomLoansCents)
{
    std::mt19937_64 random(28);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<ScheduleTerms> terms;
    for (int i = 0; i < 4'000; ++i) {
        const auto capital = static_cast<std::int64_t>(std::pow(10, 1 + 14 * unit(random)));
        const auto months = static_cast<std::int64_t>(std::pow(10, 3.5 * unit(random))) + 1;
        const double rate = i % 9 == 0 ? 0 : std::pow(10, 5 * unit(random) - 6);
        const double annuity = rate == 0 ? static_cast<double>(capital) / static_cast<double>(months)
                                         : static_cast<double>(capital) * rate
                / -std::expm1(-static_cast<double>(months) * std::log1p(rate));
        const auto payment = static_cast<std::int64_t>(std::ceil(annuity * (0.98 + 3 * unit(random)))) + 1;
        terms.push_back(
            Terms(capital, payment, months, rate, i % 2 == 0 ? 3'000 : 0, i % 3 == 0 ? 90'000 : 0));
        // Now and then the instalment of the annuity paid as given.
        if (i % 5 == 0) {
            terms.back().payment = static_cast<std::int64_t>(std::round(annuity)) + 1;
            terms.back().paidAsGiven = true;
        }
    }
    ExpectAsAmortiseTotals(terms);
}

} // namespace
} // namespace morvanel
