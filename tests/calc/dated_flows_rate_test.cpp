// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the rate of dated flows: the annex's equation with exact dates
// against Python's decimal module at 60 digits, closed forms, flows whose
// value is not monotonic, and refusals.
#include "calc/dated_flows_rate.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace morvanel {
namespace {

using test::PrintTo;

struct RateCase {
    const char* name;
    std::vector<DatedFlow> flows;
    double rate;
};

class DatedRates : public testing::TestWithParam<RateCase> { };

TEST_P(DatedRates, SolveTheEquation)
{
    const DatedRate found = SolveDatedRate(GetParam().flows);
    ASSERT_EQ(found.status, DatedRateStatus::Found);
    EXPECT_NEAR(found.rate / GetParam().rate, 1, 1e-12);
    EXPECT_LE(found.iterations, 60);
}

std::vector<DatedFlow> Annuity(double capital, double payment, int periods)
{
    std::vector<DatedFlow> flows{{0, capital}};
    for (int k = 1; k <= periods; ++k)
        flows.push_back({static_cast<double>(k), -payment});
    return flows;
}

INSTANTIATE_TEST_SUITE_P(Flows, DatedRates,
    testing::Values(
        // 1,2^(1 / 1,5) − 1.
        RateCase{"one_repayment_after_a_year_and_a_half", {{0, 1000}, {1.5, -1200}}, 0.12924323465723419},
        // Lent 10 000 on 10 February 2024, 100 of fees, paid 3 500 on 31 May
        // 2024, 3 500 on 1 December 2024 and 3 600 on 15 June 2025: the times
        // of the annex, 3 / 12 + 19 / 366, 9 / 12 + 20 / 366, 16 / 12 + 5 / 365.
        RateCase{"irregular_dates",
            {{0, 10'000}, {0, -100}, {0.30191256830601093, -3'500}, {0.80464480874316940, -3'500},
                {1.3470319634703196, -3'600}},
            0.087419892158170388},
        // 1 000 at 1 % a month over 12 months: 1 000 × 0,01 / (1 − 1,01^−12) a month.
        RateCase{"annuity_at_1_percent", Annuity(1000, 88.848788678341707, 12), 0.01},
        // A thousand years of 1 a year on 1: the root is where 1 / X = 1.
        RateCase{"perpetuity", Annuity(1, 1, 100'000), 1}),
    [](const testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

TEST(DatedRate, PaymentsEqualToWhatIsReceivedHaveTheRate0)
{
    const DatedRate found = SolveDatedRate(Annuity(1200, 100, 12));
    EXPECT_EQ(found.status, DatedRateStatus::Found);
    EXPECT_EQ(found.rate, 0);
}

struct RefusedCase {
    const char* name;
    std::vector<DatedFlow> flows;
    DatedRateStatus status;
};

class RefusedFlows : public testing::TestWithParam<RefusedCase> { };

TEST_P(RefusedFlows, HaveNoRate)
{
    EXPECT_EQ(SolveDatedRate(GetParam().flows).status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Flows, RefusedFlows,
    testing::Values(
        RefusedCase{"paid_below_received", Annuity(1200, 99, 12), DatedRateStatus::PaidBelowReceived},
        RefusedCase{
            "paid_before_received", {{1, 1000}, {0, -500}, {2, -600}}, DatedRateStatus::NothingReceived},
        RefusedCase{"fees_at_the_start_above_the_capital", {{0, 100}, {0, -100}, {1, -10}},
            DatedRateStatus::NoBracket},
        RefusedCase{"infinite_amount", {{0, 100}, {1, -INFINITY}}, DatedRateStatus::NotFinite},
        RefusedCase{"negative_time", {{0, 100}, {-1, -110}}, DatedRateStatus::NotFinite}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvanel
