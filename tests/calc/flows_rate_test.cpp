// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the rate of a borrower's flows: reference rates, the exact rate of
// equal payments, the equation over a wide range of flows, 0 %, refusals.
#include "calc/flows_rate.h"

#include "calc/contract_loan.h"
#include "calc/exact_rate.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvanel {
namespace {

using test::PrintTo;

BorrowerFlows Flows(std::int64_t capital, std::int64_t fees, std::int64_t payment, std::int64_t lastPayment,
    std::int64_t insurance, std::int64_t months)
{
    BorrowerFlows flows;
    flows.capital = capital;
    flows.fees = fees;
    flows.payment = payment;
    flows.lastPayment = lastPayment;
    flows.insurance = insurance;
    flows.months = months;
    return flows;
}

// V(r) − R in long double, relative to R: the payments discounted one by one.
long double RelativeExcess(const BorrowerFlows& f, long double rate)
{
    const long double received = f.capital - f.fees;
    long double value = 0;
    long double discount = 1;
    for (std::int64_t month = 1; month <= f.months; ++month) {
        discount /= 1 + rate;
        value += (month < f.months ? f.payment : f.lastPayment) * discount + f.insurance * discount;
    }
    return (value - received) / received;
}

struct ReferenceCase {
    const char* name;
    BorrowerFlows flows;
    double monthlyRate;
    double taegPercent;
};

class ReferenceFlows : public testing::TestWithParam<ReferenceCase> { };

TEST_P(ReferenceFlows, HaveTheirRateAndTaeg)
{
    const ReferenceCase& c = GetParam();
    const FlowsRate found = SolveFlowsRate(c.flows);
    ASSERT_EQ(found.status, FlowsRateStatus::Found);
    EXPECT_NEAR(found.monthlyRate / c.monthlyRate, 1, 1e-12);
    EXPECT_NEAR(found.taegPercent / c.taegPercent, 1, 1e-12);
}

// The rates were computed with Python's decimal module at 60 digits, by Newton
// steps on the payments discounted one by one, and cut to 17 digits.
INSTANTIATE_TEST_SUITE_P(References, ReferenceFlows,
    testing::Values(
        // 10 000 at 5 %, the worked schedule: the last instalment is 856,12.
        ReferenceCase{"WorkedSchedule", Flows(1'000'000, 0, 85'607, 85'612, 0, 12), 0.0041665310384098460,
            5.1160194174713177},
        ReferenceCase{"WorkedScheduleWithCosts", Flows(1'000'000, 15'000, 85'607, 85'612, 500, 12),
            0.0074410574178874286, 9.3039242344630768},
        // 150 000 at 0 % over 20 years, with 1 000 of fees or 25 of insurance.
        ReferenceCase{"InterestFreeWithFees", Flows(15'000'000, 100'000, 62'500, 62'500, 0, 240),
            0.000055573326266717402, 0.066708378700754482},
        ReferenceCase{"InterestFreeWithInsurance", Flows(15'000'000, 0, 62'500, 62'500, 2'500, 240),
            0.00032767442260746645, 0.39391872719630317},
        ReferenceCase{"MortgageWithCosts", Flows(20'000'000, 150'000, 103'918, 103'890, 4'000, 300),
            0.0035703505103683898, 4.3695628397220390},
        ReferenceCase{"OneMonth", Flows(100'000, 0, 0, 101'000, 0, 1), 0.01, 12.682503013196972},
        ReferenceCase{
            "Balloon", Flows(100'000, 0, 1, 200'000, 0, 12), 0.059470076779810330, 100.01581783903010},
        // A spreadsheet's RATE(12; −500; 3000): 12,6947 % a period.
        ReferenceCase{"SpreadsheetRate", Flows(300'000, 0, 50'000, 50'000, 0, 12), 0.12694680139592931,
            319.60531721504672},
        ReferenceCase{"FeesTakeAllButACent", Flows(100'000, 99'999, 50, 50, 0, 12), 49.999999999999999999,
            3.0962934437562142e22}),
    [](const auto& info) { return info.param.name; });

struct EqualCase {
    const char* name;
    std::int64_t capital;
    std::int64_t payment;
    std::int64_t months;
};

class EqualPayments : public testing::TestWithParam<EqualCase> { };

// n equal payments without costs: the equation of the exact rate.
TEST_P(EqualPayments, HaveTheExactRate)
{
    const EqualCase& c = GetParam();
    const FlowsRate flows = SolveFlowsRate(Flows(c.capital, 0, c.payment, c.payment, 0, c.months));
    const ExactRate exact = SolveExactRate(
        static_cast<double>(c.capital), static_cast<double>(c.payment), static_cast<double>(c.months));
    ASSERT_EQ(flows.status, FlowsRateStatus::Found);
    ASSERT_EQ(exact.status, ExactRateStatus::Found);
    EXPECT_NEAR(flows.monthlyRate / exact.monthlyRate, 1, 1e-12);
    EXPECT_NEAR(flows.taegPercent / (100 * EquivalentAnnualRate(exact.monthlyRate)), 1, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Loans, EqualPayments,
    testing::Values(EqualCase{"StartValues", 5'000'000, 48'000, 120},
        EqualCase{"ThirtyYears", 1'000'000, 5'996, 360}, EqualCase{"OneYear", 1'000'000, 86'066, 12},
        EqualCase{"TwoMonths", 100'000, 51'000, 2}, EqualCase{"OneMonth", 100'000, 101'000, 1},
        EqualCase{"HighRate", 100'000, 50'000, 12}, EqualCase{"ThousandYears", 10'000'000, 5'000, 12'000},
        EqualCase{"Large", 5'000'000'000, 48'000'000, 120}, EqualCase{"ACent", 1, 1, 2}),
    [](const auto& info) { return info.param.name; });

// Flows made from known rates, with fees, insurance and a last payment apart
// (a cent, the others' or thirty times theirs): the payments discounted at the
// rate found repay what was received to a relative 10^-12, in few evaluations.
TEST(SolveFlowsRate, SolvesTheEquationOverAWideRangeOfFlows)
{
    int solved = 0;
    for (const std::int64_t capital :
        {std::int64_t{1'000}, std::int64_t{1'000'000}, std::int64_t{10'000'000'000}}) {
        for (const std::int64_t months : {1, 2, 12, 240, 1'200, 12'000}) {
            for (const double annual : {1e-7, 1e-4, 0.03, 0.2, 3.0, 100.0}) {
                for (const double lastShare : {0.0, 1.0, 30.0}) {
                    const double rate = annual / 12;
                    const double payment = static_cast<double>(capital) * rate
                        / -std::expm1(-static_cast<double>(months) * std::log1p(rate));
                    const std::int64_t lastPayment = std::llround(payment * lastShare) + 1;
                    const BorrowerFlows flows = Flows(
                        capital, capital / 50, std::llround(payment), lastPayment, capital / 2'000, months);
                    const std::int64_t total
                        = (months - 1) * (flows.payment + flows.insurance) + lastPayment + flows.insurance;
                    if (!(flows.payment >= 1 && total > capital - flows.fees))
                        continue;
                    SCOPED_TRACE(
                        testing::Message() << capital << " " << months << " " << annual << " " << lastShare);
                    const FlowsRate found = SolveFlowsRate(flows);
                    ASSERT_EQ(found.status, FlowsRateStatus::Found);
                    EXPECT_LE(found.iterations, 8);
                    EXPECT_GT(found.monthlyRate, 0);
                    EXPECT_LE(std::fabs(RelativeExcess(flows, found.monthlyRate)), 1e-12L);
                    ++solved;
                }
            }
        }
    }
    EXPECT_GT(solved, 250);
}

// The payments add up exactly to what was received: 0 %, without a search.
TEST(SolveFlowsRate, InterestFreeLoanWithoutCostsIsZero)
{
    for (const BorrowerFlows& flows : {Flows(15'000'000, 0, 62'500, 62'500, 0, 240),
             Flows(100'000, 0, 33'333, 33'334, 0, 3), Flows(100'000, 1'000, 33'000, 33'000, 0, 3)}) {
        const FlowsRate found = SolveFlowsRate(flows);
        EXPECT_EQ(found.status, FlowsRateStatus::Found);
        EXPECT_EQ(found.monthlyRate, 0);
        EXPECT_EQ(found.taegPercent, 0);
        EXPECT_EQ(found.iterations, 0);
    }
}

// What the command mensualite does with fees and insurance: the contract
// loan's schedule, then the rate of its flows.
TEST(SolveFlowsRate, TakesTheFlowsOfAContractLoansSchedule)
{
    const ContractLoan loan = PaymentFromRate(10'000, 5, 12);
    ASSERT_EQ(loan.status, ContractStatus::Found);
    const ScheduleTerms terms = TermsOf(loan, 500, 15'000);
    const AmortisationTotals totals = AmortiseTotals(terms);
    const BorrowerFlows flows = FlowsOf(terms, totals);
    EXPECT_EQ(flows.lastPayment, 85'612);
    EXPECT_EQ(flows.months, 12);
    const FlowsRate found = SolveFlowsRate(flows);
    ASSERT_EQ(found.status, FlowsRateStatus::Found);
    EXPECT_NEAR(found.taegPercent / 9.3039242344630768, 1, 1e-12);
}

struct RefusalCase {
    const char* name;
    BorrowerFlows flows;
    FlowsRateStatus status;
};

class FlowsRefusals : public testing::TestWithParam<RefusalCase> { };

TEST_P(FlowsRefusals, NameTheirCause)
{
    const RefusalCase& c = GetParam();
    const FlowsRate found = SolveFlowsRate(c.flows);
    EXPECT_EQ(found.status, c.status);
    EXPECT_EQ(found.monthlyRate, 0);
    EXPECT_EQ(found.taegPercent, 0);
}

INSTANTIATE_TEST_SUITE_P(Flows, FlowsRefusals,
    testing::Values(RefusalCase{"PaymentsBelowCapital", Flows(100'000, 0, 33'333, 33'333, 0, 3),
                        FlowsRateStatus::FlowsBelowReceived},
        RefusalCase{"NoCapital", Flows(0, 0, 100, 100, 0, 3), FlowsRateStatus::CapitalNotPositive},
        RefusalCase{"NegativeFees", Flows(100'000, -1, 40'000, 40'000, 0, 3), FlowsRateStatus::CostsNegative},
        RefusalCase{
            "NegativeInsurance", Flows(100'000, 0, 40'000, 40'000, -1, 3), FlowsRateStatus::CostsNegative},
        RefusalCase{"FeesTakeTheCapital", Flows(100'000, 100'000, 40'000, 40'000, 0, 3),
            FlowsRateStatus::FeesNotBelowCapital},
        RefusalCase{"NoPayment", Flows(100'000, 0, 0, 200'000, 0, 3), FlowsRateStatus::PaymentNotPositive},
        RefusalCase{"NoLastPayment", Flows(100'000, 0, 60'000, 0, 0, 3), FlowsRateStatus::PaymentNotPositive},
        RefusalCase{
            "NegativePayment", Flows(100'000, 0, -5, 200'000, 10, 3), FlowsRateStatus::PaymentNotPositive},
        RefusalCase{"NoMonth", Flows(100'000, 0, 60'000, 60'000, 0, 0), FlowsRateStatus::MonthsOutOfRange},
        RefusalCase{"BeyondTheLongestLoan", Flows(100'000, 0, 60'000, 60'000, 0, maxLoanMonths + 1),
            FlowsRateStatus::MonthsOutOfRange},
        RefusalCase{"PaymentBeyondTheCents", Flows(100'000, 0, maxCents + 1, 100, 0, 3),
            FlowsRateStatus::AmountTooLarge},
        RefusalCase{"PaymentsTogetherBeyondTheCents", Flows(100'000, 0, maxCents / 2, maxCents / 2, 0, 3),
            FlowsRateStatus::AmountTooLarge}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace morvanel
