// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the window's rate search, the feasibility test and the warning bounds.
#include "calc/loan_figures.h"

#include "tests/calc/window_loan.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morvanel {
namespace {

using test::Loan;
using test::PrintTo;

struct ConvergenceCase {
    const char* name;
    double capital;
    double payment;
    double months;
    int passes;
    double annualRate; // to the precision given by tolerance
    double tolerance;
    double costPercent;
};

class Convergence : public testing::TestWithParam<ConvergenceCase> { };

TEST_P(Convergence, MakesThePassesAndFindsTheRate)
{
    const ConvergenceCase& c = GetParam();
    LoanFigures figures = Loan(c.capital, c.payment, c.months);
    ASSERT_TRUE(PaymentsExceedCapital(figures));
    ASSERT_EQ(ComputeRate(figures), RateStatus::Found);
    EXPECT_EQ(figures.iterations, c.passes);
    EXPECT_NEAR(figures.annualRate, c.annualRate, c.tolerance);
    EXPECT_NEAR(figures.costPercent, c.costPercent, 1e-9);
    EXPECT_EQ(figures.totalCost, figures.costTest);
}

INSTANTIATE_TEST_SUITE_P(Loans, Convergence,
    testing::Values(
        // name, capital, payment, months, passes, annualRate, tolerance, costPercent
        ConvergenceCase{"ThirtyYears", 10'000, 59.96, 360, 14, 6.0008, 5e-5, 115.856},
        ConvergenceCase{"StartValues", 50'000, 480, 120, 92, 2.878298, 1e-6, 15.2},
        ConvergenceCase{"ThousandTimesLarger", 50'000'000, 480'000, 120, 139, 2.8783016, 1e-7, 15.2},
        ConvergenceCase{"OneYear", 10'000, 860.66, 12, 381, 5.9990, 5e-5, 3.2792},
        ConvergenceCase{"TwoMonthsBelowExactRate", 1'000, 510, 2, 526, 15.964679, 1e-6, 2},
        ConvergenceCase{"SmallCharges", 50'000, 417, 120, 10'122, 0.015859, 1e-6, 0.08},
        ConvergenceCase{"HighRate", 1'000, 500, 12, 6, 595.2258, 1e-4, 500},
        ConvergenceCase{"TinyChargesOnePass", 50'000, 416.6667, 120, 1, 0.0000008, 1e-7, 0.0000080},
        ConvergenceCase{"FractionalMonths", 50'000, 480, 120.5, 89, 2.952943, 1e-6, 15.68},
        ConvergenceCase{"BelowOneMonth", 1'000, 3'000, 0.5, 1, 1034.31, 5e-3, 50},
        ConvergenceCase{"PowerOverflowsToInfinity", 1'000, 500, 12'000, 2, 600, 1e-9, 599'900}),
    [](const auto& info) { return info.param.name; });

TEST(ComputeRate, StartValuesGiveTheDocumentedIntermediates)
{
    LoanFigures figures = Loan(50'000, 480, 120);
    ASSERT_TRUE(PaymentsExceedCapital(figures));
    EXPECT_EQ(figures.costTest, 7'600);
    ASSERT_EQ(ComputeRate(figures), RateStatus::Found);
    EXPECT_EQ(figures.totalCost, 7'600);
    EXPECT_NEAR(figures.checkPayment, 479.999908, 1e-6);
    EXPECT_LT(figures.checkPayment, 480);
    EXPECT_NEAR(figures.monthlyRate, 0.00239858, 1e-8);
}

TEST(ComputeRate, SingleMonthFindsTheExactRateInOnePass)
{
    LoanFigures figures = Loan(1'000, 1'010, 1);
    ASSERT_TRUE(PaymentsExceedCapital(figures));
    ASSERT_EQ(ComputeRate(figures), RateStatus::Found);
    EXPECT_EQ(figures.iterations, 1);
    EXPECT_NEAR(figures.monthlyRate, 0.01, 1e-12);
    EXPECT_NEAR(figures.annualRate, 12, 1e-12);
    EXPECT_NEAR(figures.checkPayment, 1'010, 1e-12);
    EXPECT_EQ(figures.costPercent, 1);
}

TEST(ComputeRate, StartsAgainFromZeroPasses)
{
    LoanFigures figures = Loan(50'000, 480, 120);
    ASSERT_EQ(ComputeRate(figures), RateStatus::Found);
    figures.payment = 59.96;
    figures.capital = 10'000;
    figures.months = 360;
    ASSERT_EQ(ComputeRate(figures), RateStatus::Found);
    EXPECT_EQ(figures.iterations, 14);
}

struct FailureCase {
    const char* name;
    double capital;
    double payment;
    double months;
    RateStatus status;
};

class Failure : public testing::TestWithParam<FailureCase> { };

TEST_P(Failure, StopsWithItsCause)
{
    const FailureCase& c = GetParam();
    LoanFigures figures = Loan(c.capital, c.payment, c.months);
    ASSERT_TRUE(PaymentsExceedCapital(figures)) << "the failure must lie beyond the feasibility test";
    EXPECT_EQ(ComputeRate(figures), c.status);
}

constexpr double infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Loans, Failure,
    testing::Values(FailureCase{"CapitalZero", 0, 480, 120, RateStatus::ZeroCapital},
        FailureCase{"DurationZero", -1'000, 10, 0, RateStatus::ZeroDuration},
        FailureCase{"PaymentZero", -1'000, 0, 120, RateStatus::ZeroPayment},
        // The first trial rate is −1, so the power is 0^2.
        FailureCase{"PowerZero", -1'000, 500, 2, RateStatus::PowerVanishes},
        FailureCase{"ChargesBelowPowerPrecision", 50'000, 416.666666666667, 120, RateStatus::ChargesTooSmall},
        FailureCase{"PassLimit", 50'000, 416.70, 120, RateStatus::PassLimit},
        FailureCase{"ChargesOverflow", 1, 1e300, 1e10, RateStatus::NotFinite},
        FailureCase{"InfinitePayment", 50'000, infinity, 120, RateStatus::NotFinite}),
    [](const auto& info) { return info.param.name; });

TEST(ComputeRate, PassLimitStopsAfterTheLastCountablePass)
{
    LoanFigures figures = Loan(50'000, 416.70, 120);
    ASSERT_EQ(ComputeRate(figures), RateStatus::PassLimit);
    EXPECT_EQ(figures.iterations, 32'767);
    EXPECT_GT(figures.payment - figures.checkPayment, 0.0001);
}

TEST(PaymentsExceedCapital, IsStrict)
{
    LoanFigures exact = Loan(48'000, 400, 120);
    EXPECT_FALSE(PaymentsExceedCapital(exact));
    EXPECT_EQ(exact.costTest, 0);

    LoanFigures below = Loan(50'000, 400, 120);
    EXPECT_FALSE(PaymentsExceedCapital(below));
    EXPECT_EQ(below.costTest, -2'000);

    LoanFigures negative = Loan(-1'000, -10, 120);
    EXPECT_FALSE(PaymentsExceedCapital(negative));
    EXPECT_EQ(negative.costTest, -200);
}

struct BoundsCase {
    const char* name;
    double capital;
    double payment;
    double months;
    double minPayment;
    double minCount;
};

class WarningBoundsTable : public testing::TestWithParam<BoundsCase> { };

TEST_P(WarningBoundsTable, AreTheWholeNumbersAboveTheQuotients)
{
    const BoundsCase& c = GetParam();
    const Bounds bounds = WarningBounds(Loan(c.capital, c.payment, c.months));
    EXPECT_EQ(bounds.minPayment, c.minPayment);
    EXPECT_EQ(bounds.minCount, c.minCount);
}

INSTANTIATE_TEST_SUITE_P(Loans, WarningBoundsTable,
    testing::Values(BoundsCase{"PaymentsEqualCapital", 48'000, 400, 120, 401, 121},
        BoundsCase{"PaymentsBelowCapital", 50'000, 400, 120, 417, 126},
        BoundsCase{"NegativeQuotientsFloorDownward", -1'000, -10, 120, -8, 101},
        BoundsCase{"BeyondSixteenBits", 1'000'000'000, 1, 12, 83'333'334, 1'000'000'001}),
    [](const auto& info) { return info.param.name; });

TEST(WarningBounds, ZeroDivisorGivesNotANumber)
{
    const Bounds noDuration = WarningBounds(Loan(50'000, 480, 0));
    EXPECT_TRUE(std::isnan(noDuration.minPayment));
    EXPECT_EQ(noDuration.minCount, 105);

    const Bounds noPayment = WarningBounds(Loan(50'000, 0, 120));
    EXPECT_EQ(noPayment.minPayment, 417);
    EXPECT_TRUE(std::isnan(noPayment.minCount));
}

TEST(WarningBounds, OverflowingQuotientIsInfinite)
{
    const Bounds bounds = WarningBounds(Loan(1e300, 1e-300, 1e-300));
    EXPECT_EQ(bounds.minPayment, infinity);
    EXPECT_EQ(bounds.minCount, infinity);
}

} // namespace
} // namespace morvanel
