// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the debt-ratio rule: what it leaves for a loan, the ratio, the
// duration, and the largest capital within it.
//
// The capitals were found by tests/cli/capacity_reference.py, which tries
// every capital one cent at a time in exact arithmetic; the others are worked
// by hand in each row.
#include "calc/debt_ratio.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

namespace morvanel {
namespace {

using test::PrintTo;

TEST(DebtRatio, LeavesThirtyFivePercentOfTheIncomeLessTheCharges)
{
    // 35 % of 4 000,00 is 1 400,00; less 300,00 of charges, 1 100,00.
    EXPECT_EQ(LargestOutgoingCents(400000, 30000), 110000);
    // 35 % of 2 800,50 is 980,175: 980,17 within the rule, less 979,99.
    EXPECT_EQ(LargestOutgoingCents(280050, 97999), 18);
    // Charges of exactly 35 % leave nothing, more leave less than nothing.
    EXPECT_EQ(LargestOutgoingCents(300000, 105000), 0);
    EXPECT_LT(LargestOutgoingCents(300000, 120000), 0);
}

TEST(DebtRatio, IsTheShareOfTheIncome)
{
    // (1 037,81 + 62,19 + 300,00) / 4 000,00 = 0,35.
    EXPECT_DOUBLE_EQ(DebtRatioPercent(140000, 400000), 35);
    // 1 000,00 / 3 000,00.
    EXPECT_DOUBLE_EQ(DebtRatioPercent(100000, 300000), 100.0 / 3);
}

TEST(DebtRatio, AllowsTwentyFiveYearsOrTwentySevenWithADeferral)
{
    EXPECT_TRUE(WithinRuleMonths(300, false));
    EXPECT_FALSE(WithinRuleMonths(301, false));
    EXPECT_TRUE(WithinRuleMonths(324, true));
    EXPECT_FALSE(WithinRuleMonths(325, true));
}

struct CapacityCase {
    const char* name;
    std::int64_t outgoing; // cents
    double ratePercent;
    double months;
    CapacityInsurance insurance;
    std::int64_t capital;     // cents
    std::int64_t payment;     // cents
    std::int64_t lastPayment; // cents
    std::int64_t insuranceCents;
};

class Capacities : public testing::TestWithParam<CapacityCase> { };

TEST_P(Capacities, AreTheLargestCapitalWhoseInstalmentsFit)
{
    const CapacityCase& c = GetParam();
    const BorrowingCapacity found = LargestCapital(c.outgoing, c.ratePercent, c.months, c.insurance);
    ASSERT_EQ(found.status, ContractStatus::Found);
    EXPECT_EQ(found.loan.capital, c.capital);
    EXPECT_EQ(found.loan.payment, c.payment);
    EXPECT_EQ(found.loan.lastPayment, c.lastPayment);
    EXPECT_EQ(found.insuranceCents, c.insuranceCents);
}

INSTANTIATE_TEST_SUITE_P(Households, Capacities,
    testing::Values(
        // 4 000,00 of income, 300,00 of charges: 1 100,00, of which the
        // insurance 207 303,51 × 0,36 % / 12 = 62,19.
        CapacityCase{"InsuranceOnTheCapital", 110000, 3.5, 300, {0, 0.36}, 20730351, 103781, 103780, 6219},
        // 4 000,00 alone: the capital of 1 400,00 a month, as capital gives it.
        CapacityCase{"NoInsurance", 140000, 3.5, 300, {}, 27965119, 140000, 139997, 0},
        // 35,00 of insurance a month leave 635,00 of the 670,00.
        CapacityCase{"FixedInsurance", 67000, 4.1, 240, {3500, {}}, 10388335, 63500, 63500, 3500},
        // 120 × 875,00; a cent more would make the last instalment 875,01.
        CapacityCase{"ZeroRate", 87500, 0, 120, {}, 10500000, 87500, 87500, 0},
        // 0,18 a month.
        CapacityCase{"AFewCents", 18, 3.5, 300, {}, 3598, 18, 17, 0},
        // A cent more of capital costs a cent more of insurance: the capital is
        // found below those of the instalment 709,43, its last instalment above
        // the others; 709,43 + 11,43 = 720,86.
        CapacityCase{"InsuranceStep", 72086, 5.56, 60, {0, 0.37}, 3708636, 70942, 70943, 1143}));

TEST(Capacity, NeedsRoomForACent)
{
    EXPECT_EQ(LargestCapital(0, 3.5, 300, {}).status, ContractStatus::BelowOneCent);
    // 10,00 of insurance a month leave nothing of 10,00.
    EXPECT_EQ(LargestCapital(1000, 3.5, 300, {1000, {}}).status, ContractStatus::BelowOneCent);
}

TEST(Capacity, RefusesTheMonthsAsThePaymentDoes)
{
    EXPECT_EQ(LargestCapital(100000, 3.5, 240.5, {}).status, ContractStatus::MonthsNotWhole);
    EXPECT_EQ(LargestCapital(100000, 3.5, 12001, {}).status, ContractStatus::DurationTooLong);
}

} // namespace
} // namespace morvanel
