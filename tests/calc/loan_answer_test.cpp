// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the answers to a borrower's questions, against the loan's
// equations solved again here in extended precision.
#include "calc/loan_answer.h"

#include "calc/amortisation.h"
#include "calc/number_writing.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace morvanel {
namespace {

using test::PrintTo;

// The present value at the monthly rate of months − 1 payments and a last
// one, each with the insurance, in long double.
long double PresentValue(
    long double rate, long double months, long double payment, long double last, long double insurance)
{
    long double value = 0;
    long double discount = 1;
    for (long double month = 1; month <= months; ++month) {
        discount /= 1 + rate;
        value += discount * ((month == months ? last : payment) + insurance);
    }
    return value;
}

// The rate at which those payments repay what was received, by bisection.
long double FlowsRate(
    long double received, long double months, long double payment, long double last, long double insurance)
{
    long double low = 0;
    long double high = 1;
    for (int i = 0; i < 200; ++i) {
        const long double middle = (low + high) / 2;
        (PresentValue(middle, months, payment, last, insurance) > received ? low : high) = middle;
    }
    return (low + high) / 2;
}

long double Taeg(long double monthlyRate)
{
    return 100 * (std::pow(1 + monthlyRate, 12.0L) - 1);
}

LoanQuestion Question(Unknown unknown, double capital, double payment, double months, double ratePercent)
{
    LoanQuestion q;
    q.unknown = unknown;
    q.capital = capital;
    q.payment = payment;
    q.months = months;
    q.ratePercent = ratePercent;
    return q;
}

// The rate printed is 12 times the exact period rate, rounded once: on random
// loans, the TEG text is that of 1200 times the root of the equation found
// here, and every loan whose payments exceed the capital has its figures.
TEST(AnswerLoan, PrintsTheTegOfTheExactRate)
{
    std::mt19937_64 random(20'261'224);
    std::uniform_real_distribution<double> capitals(100, 500'000);
    std::uniform_int_distribution<int> months(1, 360);
    std::uniform_real_distribution<double> rates(1e-6, 0.02);
    int differing = 0;
    for (int i = 0; i < 2'000; ++i) {
        const double capital = std::round(capitals(random) * 100) / 100;
        const int n = months(random);
        const double r = rates(random);
        const double payment = std::ceil(capital * r / (1 - std::pow(1 + r, -n)) * 100) / 100;
        const LoanAnswer a = AnswerLoan(Question(Unknown::Rate, capital, payment, n, 0), false);
        ASSERT_EQ(a.status, AnswerStatus::Found) << capital << " " << payment << " " << n;
        const long double exact = FlowsRate(capital, n, payment, payment, 0);
        if (FormatNumber(a.nominalRatePercent, "0.0000")
            != FormatNumber(static_cast<double>(1200 * exact), "0.0000"))
            ++differing;
        EXPECT_NEAR(a.monthlyRate / static_cast<double>(exact), 1, 1e-9);
    }
    EXPECT_EQ(differing, 0);
}

// 10 000 at a contract rate of 5 % over 12 months: the spreadsheets' PMT gives
// 856,0748 a month, rounded to 856,07; the bank's schedule closes with 856,12
// and 272,89 of interest. With 150 of fees and 5 a month of insurance, the
// borrower receives 9 850 and pays 861,07 eleven times and 861,12 once.
TEST(AnswerLoan, InstalmentAtTheContractRateWithItsCosts)
{
    LoanQuestion q = Question(Unknown::Payment, 10'000, 0, 12, 5);
    q.fees = 150;
    q.insurance = 5;
    const LoanAnswer a = AnswerLoan(q, true);
    ASSERT_EQ(a.status, AnswerStatus::Found);
    EXPECT_EQ(a.payment, 856.07);
    EXPECT_EQ(a.lastPaymentCents, 85'612);
    EXPECT_EQ(a.interestCents, 27'289);
    EXPECT_EQ(a.costOfCreditCents, 27'289 + 15'000 + 12 * 500);
    EXPECT_EQ(a.owedCents, 11 * 86'107 + 86'112 + 15'000);
    EXPECT_NEAR(a.nominalRatePercent, 5, 1e-12);
    const long double global = FlowsRate(9'850, 12, 856.07L, 856.12L, 5);
    EXPECT_NEAR(a.legalTaegPercent, static_cast<double>(Taeg(global)), 1e-9);
    EXPECT_NEAR(a.legalTegPercent, static_cast<double>(1200 * global), 1e-9);
    const long double feesAlone = FlowsRate(9'850, 12, 856.07L, 856.12L, 0);
    EXPECT_NEAR(a.taeaPoints, static_cast<double>(Taeg(global) - Taeg(feesAlone)), 1e-9);
    const long double bare = FlowsRate(10'000, 12, 856.07L, 856.12L, 0);
    EXPECT_NEAR(a.actuarialRatePercent, static_cast<double>(Taeg(bare)), 1e-9);
}

// The legal rates of the same offer: the TAEG without insurance is that of
// the fees alone; an optional insurance leaves the TEG and the TAEG without
// it, and the TAEA still shows it. Without costs, the legal rates are the
// nominal and the actuarial rates, exactly.
TEST(AnswerLoan, LegalRatesWithAndWithoutTheInsurance)
{
    LoanQuestion q = Question(Unknown::Payment, 10'000, 0, 12, 5);
    q.fees = 150;
    q.insurance = 5;
    const long double withInsurance = FlowsRate(9'850, 12, 856.07L, 856.12L, 5);
    const long double feesAlone = FlowsRate(9'850, 12, 856.07L, 856.12L, 0);
    for (const bool optional : {false, true}) {
        q.insuranceOptional = optional;
        const LoanAnswer a = AnswerLoan(q, true);
        ASSERT_EQ(a.status, AnswerStatus::Found);
        const long double legal = optional ? feesAlone : withInsurance;
        EXPECT_NEAR(a.legalTegPercent, static_cast<double>(1200 * legal), 1e-9) << optional;
        EXPECT_NEAR(a.legalTaegPercent, static_cast<double>(Taeg(legal)), 1e-9) << optional;
        EXPECT_NEAR(a.taegWithoutInsurancePercent, static_cast<double>(Taeg(feesAlone)), 1e-9) << optional;
        EXPECT_NEAR(a.taeaPoints, static_cast<double>(Taeg(withInsurance) - Taeg(feesAlone)), 1e-9)
            << optional;
    }
    for (const Unknown unknown : {Unknown::Payment, Unknown::Rate}) {
        const LoanAnswer bare = AnswerLoan(Question(unknown, 10'000, 856.07, 12, 5), true);
        ASSERT_EQ(bare.status, AnswerStatus::Found);
        EXPECT_EQ(bare.legalTegPercent, bare.nominalRatePercent);
        EXPECT_EQ(bare.legalTaegPercent, bare.actuarialRatePercent);
        EXPECT_EQ(bare.taegWithoutInsurancePercent, bare.actuarialRatePercent);
        EXPECT_EQ(bare.taeaPoints, 0);
    }
}

// The insurance of offers: 0,36 % a year of 200 000 borrowed is 60 a month.
TEST(AnswerLoan, InsuranceAsAYearlyRateOfTheCapital)
{
    LoanQuestion q = Question(Unknown::Payment, 200'000, 0, 240, 3.5);
    q.insuranceRatePercent = 0.36;
    const LoanAnswer a = AnswerLoan(q, true);
    ASSERT_EQ(a.status, AnswerStatus::Found);
    EXPECT_EQ(a.insuranceCents, 6'000);
    EXPECT_EQ(a.costOfCreditCents, a.interestCents + 240 * 6'000);
}

// An interest-free loan has the rate 0; its fees alone make its TAEG.
TEST(AnswerLoan, ZeroRateLoans)
{
    LoanQuestion q = Question(Unknown::Rate, 150'000, 625, 240, 0);
    const LoanAnswer bare = AnswerLoan(q, false);
    ASSERT_EQ(bare.status, AnswerStatus::Found);
    EXPECT_EQ(bare.monthlyRate, 0);
    EXPECT_EQ(bare.actuarialRatePercent, 0);
    EXPECT_EQ(bare.interestCents, 0);
    EXPECT_EQ(bare.lastPaymentCents, 62'500);

    q.fees = 1'000;
    const LoanAnswer withFees = AnswerLoan(q, true);
    ASSERT_EQ(withFees.status, AnswerStatus::Found);
    const long double global = FlowsRate(149'000, 240, 625, 625, 0);
    EXPECT_NEAR(withFees.legalTaegPercent, static_cast<double>(Taeg(global)), 1e-9);
    EXPECT_GT(withFees.legalTaegPercent, 0);

    const LoanAnswer contract = AnswerLoan(Question(Unknown::Payment, 150'000, 0, 240, 0), false);
    ASSERT_EQ(contract.status, AnswerStatus::Found);
    EXPECT_EQ(contract.payment, 625);
    EXPECT_EQ(contract.interestCents, 0);
}

struct GivenCase {
    const char* name;
    double capital;
    double payment;
    double months;
    double fees;
    double insurance;
    std::int64_t interestCents;
    std::int64_t costOfCreditCents;
    std::int64_t owedCents;
};

class GivenInstalments : public testing::TestWithParam<GivenCase> { };

// Instalments given are what the borrower pays: the cost of the interest is
// n P − C, the cost of the credit n P − C + F + n A and the total owed
// n P + F + n A, to the cent, whatever the rounding of a schedule's interest.
TEST_P(GivenInstalments, CostWhatTheyPay)
{
    const GivenCase& c = GetParam();
    LoanQuestion q = Question(Unknown::Rate, c.capital, c.payment, c.months, 0);
    q.fees = c.fees;
    q.insurance = c.insurance;
    const LoanAnswer a = AnswerLoan(q, true);
    ASSERT_EQ(a.status, AnswerStatus::Found);
    EXPECT_EQ(a.interestCents, c.interestCents);
    EXPECT_EQ(a.costOfCreditCents, c.costOfCreditCents);
    EXPECT_EQ(a.owedCents, c.owedCents);
    if (WholeMonths(c.months))
        EXPECT_EQ(a.lastPaymentCents, ToCents(c.payment));
    else
        EXPECT_FALSE(a.lastPaymentCents);
}

INSTANTIATE_TEST_SUITE_P(Loans, GivenInstalments,
    testing::Values(
        // The README's loan: its schedule at the exact rate made it 7 600,05.
        GivenCase{"ReadmeLoan", 50'000, 480, 120, 0, 0, 760'000, 760'000, 5'760'000},
        GivenCase{"ReadmeLoanWithCosts", 50'000, 480, 120, 500, 10, 760'000, 930'000, 5'930'000},
        // comparatif.fr's example of a personal loan: 10 000 over 60 months,
        // 60 of fees, 60 instalments of 180,80, « un remboursement total de
        // 10 848,00 ».
        GivenCase{"ComparatifFrPersonalLoan", 10'000, 180.80, 60, 60, 0, 84'800, 90'800, 1'090'800},
        // 50 years at 2,38 % a month: the schedule at the exact rate put
        // 25 013,06 of rounding on the last instalment.
        GivenCase{"LongHighRate", 484'605.97, 11'543.54, 600, 0, 0, 644'151'803, 644'151'803, 692'612'400},
        // « En 3 fois sans frais »: 3 × 3 275,79 is 9 827,37 in cents, not in
        // binary, and 3 × 1 349,26 is 4 047,78.
        GivenCase{"ThreeTimesInterestFree", 9'827.37, 3'275.79, 3, 0, 0, 0, 0, 982'737},
        GivenCase{"ThreeTimesAtTheInstalment", 4'047.78, 1'349.26, 3, 0, 0, 0, 0, 404'778},
        GivenCase{"TenTimesWithFees", 1'049.90, 104.99, 10, 15, 0, 0, 1'500, 106'490},
        GivenCase{"FractionalMonths", 50'000, 480, 120.5, 0, 2, 784'000, 808'100, 5'808'100}),
    [](const auto& info) { return info.param.name; });

// Interest-free loans to the cent: n instalments of P cents for a capital of
// exactly n P cents have the rate 0, and one cent more of capital is not
// repaid, with the bounds one cent and one month above.
TEST(AnswerLoan, ExactZeroRateLoansInCents)
{
    std::mt19937_64 random(20'261'225);
    std::uniform_int_distribution<std::int64_t> payments(1, 5'000'000);
    std::uniform_int_distribution<int> months(1, 120);
    for (int i = 0; i < 3'000; ++i) {
        const std::int64_t payment = payments(random);
        const int n = months(random);
        const double capital = static_cast<double>(n * payment) / 100;
        const double instalment = static_cast<double>(payment) / 100;
        const LoanAnswer a = AnswerLoan(Question(Unknown::Rate, capital, instalment, n, 0), false);
        ASSERT_EQ(a.status, AnswerStatus::Found) << capital << " " << instalment << " " << n;
        EXPECT_EQ(a.monthlyRate, 0);
        EXPECT_EQ(a.interestCents, 0);
        const double more = static_cast<double>(n * payment + 1) / 100;
        const LoanAnswer shortOne = AnswerLoan(Question(Unknown::Rate, more, instalment, n, 0), false);
        ASSERT_EQ(shortOne.status, AnswerStatus::PaymentsBelowCapital) << more << " " << instalment;
        EXPECT_EQ(shortOne.minPaymentCents, payment + 1);
        EXPECT_EQ(shortOne.minMonths, n + 1);
    }
}

// A schedule that ends before the months asked has the months it has: the
// instalment of 609,03 at 22,93 % over 287 months, 11,69 rounded up, repays
// it in 286, and the insurance is paid 286 times.
TEST(AnswerLoan, MonthsAreThoseOfTheScheduleDrawn)
{
    LoanQuestion q = Question(Unknown::Payment, 609.03, 0, 287, 22.93);
    q.insurance = 0.48;
    const LoanAnswer a = AnswerLoan(q, true);
    ASSERT_EQ(a.status, AnswerStatus::Found);
    EXPECT_EQ(a.payment, 11.69);
    EXPECT_EQ(a.months, 286);
    EXPECT_EQ(a.lastPaymentCents, 898);
    EXPECT_EQ(a.costOfCreditCents, a.interestCents + 286 * 48);
}

// One rule for an instalment that never repays: not above the first month's
// interest, 941 319 × 30 / 1200 = 23 532,975, rounded to 23 532,98, whether
// the instalment is found over 3 727 months or given; the smallest that
// would repay is one cent more.
TEST(AnswerLoan, InstalmentOfTheFirstInterestIsNeverRepaid)
{
    const LoanAnswer found = AnswerLoan(Question(Unknown::Payment, 941'319, 0, 3'727, 30), false);
    const LoanAnswer given = AnswerLoan(Question(Unknown::Duration, 941'319, 23'532.98, 0, 30), false);
    for (const LoanAnswer& a : {found, given}) {
        EXPECT_EQ(a.status, AnswerStatus::NeverRepaid);
        EXPECT_EQ(a.payment, 23'532.98);
        EXPECT_EQ(a.minPaymentCents, 2'353'299);
    }
}

// Payments that add up to less than the capital: the smallest payment over
// the months and the smallest number of months of the payment that would do.
TEST(AnswerLoan, ShortPaymentsGiveTheBoundsThatWouldDo)
{
    const LoanAnswer a = AnswerLoan(Question(Unknown::Rate, 50'000, 400, 120, 0), false);
    EXPECT_EQ(a.status, AnswerStatus::PaymentsBelowCapital);
    EXPECT_EQ(a.minPaymentCents, 41'667);
    EXPECT_EQ(a.minMonths, 125);
    const LoanAnswer exact = AnswerLoan(Question(Unknown::Rate, 48'000, 400, 119, 0), false);
    EXPECT_EQ(exact.minPaymentCents, 40'337);
    EXPECT_EQ(exact.minMonths, 120) << "120 payments of 400 repay 48 000 at 0 %";
}

// Months that are not whole have no schedule: the cost is n P − C.
TEST(AnswerLoan, FractionalMonthsCostAllThePaymentsLessTheCapital)
{
    const LoanAnswer a = AnswerLoan(Question(Unknown::Rate, 50'000, 480, 120.5, 0), false);
    ASSERT_EQ(a.status, AnswerStatus::Found);
    EXPECT_FALSE(a.lastPaymentCents);
    EXPECT_EQ(a.interestCents, 784'000);
    EXPECT_DOUBLE_EQ(a.interestPercent, 15.68);
}

struct RefusalCase {
    const char* name;
    LoanQuestion question;
    bool withCosts;
    AnswerStatus status;
};

class AnswerRefusals : public testing::TestWithParam<RefusalCase> { };

TEST_P(AnswerRefusals, NameTheirCause)
{
    EXPECT_EQ(AnswerLoan(GetParam().question, GetParam().withCosts).status, GetParam().status);
}

LoanQuestion WithCosts(LoanQuestion q, double fees, double insurance = 0)
{
    q.fees = fees;
    q.insurance = insurance;
    return q;
}

INSTANTIATE_TEST_SUITE_P(Questions, AnswerRefusals,
    testing::Values(RefusalCase{"BelowOneMonth", Question(Unknown::Rate, 1'000, 3'000, 0.5, 0), false,
                        AnswerStatus::DurationBelowOneMonth},
        RefusalCase{"InstalmentBeyondTheCents", Question(Unknown::Rate, 1'000, 1e300, 2, 0), false,
            AnswerStatus::AmountTooLarge},
        RefusalCase{"CapitalInfinite",
            Question(Unknown::Rate, std::numeric_limits<double>::infinity(), 1'000, 2, 0), false,
            AnswerStatus::NotFinite},
        RefusalCase{"CapitalBelowHalfACent", Question(Unknown::Rate, 0.004, 1'000, 2, 0), false,
            AnswerStatus::BelowOneCent},
        RefusalCase{"FeesReachTheCapital", WithCosts(Question(Unknown::Rate, 50'000, 480, 120, 0), 50'000),
            true, AnswerStatus::FeesNotBelowCapital},
        RefusalCase{"ContractTotalsBeyondTheLargestAmount",
            WithCosts(Question(Unknown::Payment, 50'000, 0, 120, 3), 0, 1e12), true,
            AnswerStatus::AmountTooLarge},
        RefusalCase{"ContractMonthsNotWhole", Question(Unknown::Payment, 10'000, 0, 12.5, 5), false,
            AnswerStatus::MonthsNotWhole},
        RefusalCase{
            "NeverRepaid", Question(Unknown::Duration, 10'000, 41, 0, 5), false, AnswerStatus::NeverRepaid},
        RefusalCase{"DurationBeyondTheLongestTable", Question(Unknown::Duration, 1'000'000, 8.34, 0, 0.01),
            false, AnswerStatus::DurationTooLong},
        RefusalCase{"CapitalBelowOneCent", Question(Unknown::Capital, 0, 0.01, 1, 1'000), false,
            AnswerStatus::BelowOneCent}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace morvanel
