// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the exact rate: published rates, closed forms, refusals.
#include "calc/exact_rate.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morvanel {
namespace {

using test::PrintTo;

struct ReferenceCase {
    const char* name;
    double capital;
    double payment;
    double periods;
    double rate; // per period, as published
    double tolerance;
};

class PublishedRates : public testing::TestWithParam<ReferenceCase> { };

TEST_P(PublishedRates, AgreeWithTheSolver)
{
    const ReferenceCase& c = GetParam();
    const ExactRate found = SolveExactRate(c.capital, c.payment, c.periods);
    ASSERT_EQ(found.status, ExactRateStatus::Found);
    EXPECT_NEAR(found.monthlyRate, c.rate, c.tolerance);
}

// The rate per period does not depend on the period's length, so yearly and
// monthly examples check the same equation.
INSTANTIATE_TEST_SUITE_P(References, PublishedRates,
    testing::Values(
        // A spreadsheet's RATE(12; -500; 3000), as textbooks quote it: 0.126947.
        ReferenceCase{"SpreadsheetRate12Periods", 3'000, 500, 12, 0.126947, 5e-7},
        // A spreadsheet's RATE(50; 35; -250), as textbooks quote it: 0.13979829.
        ReferenceCase{"SpreadsheetRate50Periods", 250, 35, 50, 0.13979829, 5e-9},
        // Microsoft's documentation of Excel's RATE: 8000 repaid by 4 × 12
        // payments of 200 costs 9.24 % a year, twelve times the monthly rate.
        ReferenceCase{"SpreadsheetDocumentationLoan", 8'000, 200, 48, 0.0924 / 12, 0.00005 / 12},
        // Directive 98/7/EC amending the consumer-credit directive 87/102/EEC,
        // annex of examples of calculation, third example: 1000 lent, repaid
        // by 600 after one year and 600 after two: i = 0.1306623, cut after
        // its seventh decimal.
        ReferenceCase{"ConsumerCreditDirectiveThirdExample", 1'000, 600, 2, 0.13066235, 5e-8}),
    [](const auto& info) { return info.param.name; });

// Two payments: 600 v + 600 v² = 1000 with v = 1 / (1 + i), so
// v = (√(1 + 4 k) − 1) / 2 with k = 1000 / 600, solved by hand.
TEST(SolveExactRate, TwoPaymentsGiveTheQuadraticsRoot)
{
    const long double k = 1000.0L / 600.0L;
    const long double v = (std::sqrt(1 + 4 * k) - 1) / 2;
    const ExactRate found = SolveExactRate(1'000, 600, 2);
    ASSERT_EQ(found.status, ExactRateStatus::Found);
    EXPECT_NEAR(found.monthlyRate, static_cast<double>(1 / v - 1), 1e-15);
}

TEST(SolveExactRate, OneMonthIsThePaymentOverTheCapital)
{
    const ExactRate found = SolveExactRate(1'000, 1'010, 1);
    ASSERT_EQ(found.status, ExactRateStatus::Found);
    EXPECT_NEAR(found.monthlyRate, 0.01, 1e-17);
    EXPECT_EQ(found.iterations, 1);
}

// The payment that a rate calls for, in long double: P = C r / (1 − (1 + r)^−n).
long double PaymentAt(long double capital, long double rate, long double months)
{
    return capital * rate / -std::expm1(-months * std::log1p(rate));
}

// Loans made from known rates: the solver finds the rate back within the
// bracket and in few evaluations, over short and long loans, fractional
// durations, low and very high rates, small and large capitals.
TEST(SolveExactRate, FindsKnownRatesBackQuickly)
{
    const double capitals[] = {1, 1'000, 50'000, 1e9};
    const double monthsList[] = {1, 2, 12, 120.5, 360, 1'200, 100'000};
    const double annualRates[] = {1e-8, 1e-5, 0.001, 0.03, 0.25, 2, 100, 1e4};
    for (const double capital : capitals) {
        for (const double months : monthsList) {
            for (const double annual : annualRates) {
                const long double rate = annual / 12.0L;
                const auto payment = static_cast<double>(PaymentAt(capital, rate, months));
                if (!(months * payment > capital))
                    continue;
                const ExactRate found = SolveExactRate(capital, payment, months);
                SCOPED_TRACE(testing::Message() << capital << " " << payment << " " << months);
                ASSERT_EQ(found.status, ExactRateStatus::Found);
                EXPECT_LE(found.iterations, 6);
                EXPECT_GE(found.monthlyRate, (months * payment - capital) / (months * capital) * (1 - 1e-15));
                EXPECT_LT(found.monthlyRate, payment / capital * (1 + 1e-15));
                // The rate is known to the rounding of the payment, relative
                // to the rate's sensitivity eps / (n r).
                const double tolerance = 1e-14 * std::max(1.0, 1 / static_cast<double>(months * rate));
                EXPECT_NEAR(found.monthlyRate / rate, 1.0, tolerance);
            }
        }
    }
}

struct RefusalCase {
    const char* name;
    double capital;
    double payment;
    double months;
    ExactRateStatus status;
};

class Refusals : public testing::TestWithParam<RefusalCase> { };

TEST_P(Refusals, NameTheirCause)
{
    const RefusalCase& c = GetParam();
    EXPECT_EQ(SolveExactRate(c.capital, c.payment, c.months).status, c.status);
}

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Loans, Refusals,
    testing::Values(RefusalCase{"ZeroCapital", 0, 480, 120, ExactRateStatus::CapitalNotPositive},
        RefusalCase{"NegativeCapital", -1'000, 480, 120, ExactRateStatus::CapitalNotPositive},
        RefusalCase{"ZeroPayment", 1'000, 0, 120, ExactRateStatus::PaymentNotPositive},
        RefusalCase{"NegativePayment", 1'000, -10, 120, ExactRateStatus::PaymentNotPositive},
        RefusalCase{"HalfAMonth", 1'000, 3'000, 0.5, ExactRateStatus::DurationBelowOneMonth},
        RefusalCase{"NegativeDuration", 1'000, 480, -120, ExactRateStatus::DurationBelowOneMonth},
        RefusalCase{"PaymentsBelowCapital", 50'000, 400, 120, ExactRateStatus::PaymentsBelowCapital},
        RefusalCase{"PaymentsACentBelowCapital", 150'000, 624.99, 240, ExactRateStatus::PaymentsBelowCapital},
        RefusalCase{"InfiniteCapital", infinity, 480, 120, ExactRateStatus::NotFinite},
        RefusalCase{"InfinitePayment", 1'000, infinity, 120, ExactRateStatus::NotFinite},
        RefusalCase{"NotANumberDuration", 1'000, 480, nan, ExactRateStatus::NotFinite},
        RefusalCase{"BeyondWholeDoubles", 50'000, 480, 1e16, ExactRateStatus::DurationTooLong},
        RefusalCase{"SubnormalCapital", 1e-320, 480, 120, ExactRateStatus::NotFinite},
        RefusalCase{"RateBeyondRange", 1e-10, 1e300, 120, ExactRateStatus::NotFinite}),
    [](const auto& info) { return info.param.name; });

// At rates so high that a(r) is 1 / r to the last digit, the slope of a
// underflows to 0: the search bisects, and finds r = P / C.
TEST(SolveExactRate, HugeRatesNeedNoSlope)
{
    const ExactRate found = SolveExactRate(1'000, 1e300, 2);
    ASSERT_EQ(found.status, ExactRateStatus::Found);
    EXPECT_NEAR(found.monthlyRate / 1e297, 1, 1e-15);
}

// Found by fuzzing: amounts so small that the terms of the Padé quadratic
// underflow and its root is lost; the search starts from its lower bound.
// Two payments: P v + P v² = C, v = (√(1 + 4 k) − 1) / 2 with k = C / P.
TEST(SolveExactRate, FindsTheRateWhenThePadeRootUnderflows)
{
    const double capital = 4.010117045568308e-303;
    const double payment = 4.1020902472913084e-154;
    const long double k = static_cast<long double>(capital) / payment;
    const long double v = 2 * k / (std::sqrt(1 + 4 * k) + 1);
    const ExactRate found = SolveExactRate(capital, payment, 2);
    ASSERT_EQ(found.status, ExactRateStatus::Found);
    EXPECT_NEAR(found.monthlyRate / static_cast<double>(1 / v - 1), 1, 1e-14);
}

// The rate depends on the capital and the payment through their ratio only,
// so amounts scaled by a power of two, which loses no digit, have the same
// rate to the last bit, however near the limits of a double they are: here
// where the charges n P − C are below the smallest normal double (found by
// fuzzing: the search stopped after all its evaluations). The ordinary loan
// repays its capital at that rate, the annuity computed in long double.
TEST(SolveExactRate, DependsOnTheAmountsRatioOnly)
{
    struct Loan {
        double capital;
        double payment;
        double months;
    };
    const Loan loans[]
        = {{50'000, 480, 120}, {1'000, 600, 2}, {0x1.141000000ffp-21, 0x1.149024f8p-21, 1.0000000000291025}};
    for (const Loan& loan : loans) {
        const ExactRate ordinary = SolveExactRate(loan.capital, loan.payment, loan.months);
        ASSERT_EQ(ordinary.status, ExactRateStatus::Found);
        const long double rate = ordinary.monthlyRate;
        const long double value = loan.payment * -std::expm1(-loan.months * std::log1p(rate)) / rate;
        EXPECT_NEAR(static_cast<double>(value / loan.capital), 1, 1e-14);
        for (const int exponent : {-1'000, -990, 900}) {
            SCOPED_TRACE(testing::Message() << loan.capital << " " << loan.payment << " 2^" << exponent);
            const ExactRate scaled = SolveExactRate(
                std::ldexp(loan.capital, exponent), std::ldexp(loan.payment, exponent), loan.months);
            ASSERT_EQ(scaled.status, ExactRateStatus::Found);
            EXPECT_EQ(scaled.monthlyRate, ordinary.monthlyRate);
            EXPECT_EQ(scaled.iterations, ordinary.iterations);
        }
    }
}

struct ZeroRateCase {
    const char* name;
    double capital;
    double payment;
    double months;
};

class ZeroRates : public testing::TestWithParam<ZeroRateCase> { };

// Payments that add up exactly to the capital: a loan at 0 %, found as such.
TEST_P(ZeroRates, AreFoundWithoutASearch)
{
    const ZeroRateCase& c = GetParam();
    const ExactRate found = SolveExactRate(c.capital, c.payment, c.months);
    EXPECT_EQ(found.status, ExactRateStatus::Found);
    EXPECT_EQ(found.monthlyRate, 0);
    EXPECT_FALSE(std::signbit(found.monthlyRate));
    EXPECT_EQ(found.iterations, 0);
    EXPECT_EQ(EquivalentAnnualRate(found.monthlyRate), 0);
}

INSTANTIATE_TEST_SUITE_P(Loans, ZeroRates,
    testing::Values(ZeroRateCase{"InterestFreeLoan", 150'000, 625, 240},
        ZeroRateCase{"PaymentsEqualCapital", 48'000, 400, 120}, ZeroRateCase{"OneMonth", 1'000, 1'000, 1},
        ZeroRateCase{"FractionalMonths", 1'205, 10, 120.5}),
    [](const auto& info) { return info.param.name; });

// A payment a hair above the interest-free one has a rate just above 0, from
// the search: P = C / n (1 + (n + 1) r / 2) to first order in n r (here about
// 4e-6), so r ≈ 2 (P n / C − 1) / (n + 1).
TEST(SolveExactRate, FindsTheTinyRateJustAboveZero)
{
    const ExactRate found = SolveExactRate(150'000, 625.001, 240);
    ASSERT_EQ(found.status, ExactRateStatus::Found);
    const double firstOrder = 2 * (625.001 * 240 / 150'000 - 1) / 241;
    EXPECT_GT(found.monthlyRate, 0);
    EXPECT_NEAR(found.monthlyRate / firstOrder, 1, 1e-5);
}

// 1 % a month compounds to 12.6825030131970 % a year: 1.01^12 − 1.
TEST(EquivalentAnnualRate, CompoundsTwelveMonths)
{
    EXPECT_NEAR(EquivalentAnnualRate(0.01), 0.126825030131970, 1e-15);
    EXPECT_EQ(EquivalentAnnualRate(0), 0);
    EXPECT_NEAR(EquivalentAnnualRate(1e-12) / 12e-12, 1, 1e-10);
}

} // namespace
} // namespace morvanel
