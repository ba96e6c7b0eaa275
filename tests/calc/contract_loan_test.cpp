// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the unknowns from the contract rate: the instalment, the capital
// and the duration against the spreadsheets' PMT, PV and NPER and the bank's
// schedule, 0 % loans, the insurance rate, the refusals.
//
// The expected figures were computed with Python's decimal module at 60
// digits: the annuity formulas, and the bank's schedule with each month's
// interest rounded to the cent, half up, in decimal arithmetic.
#include "calc/contract_loan.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morvanel {
namespace {

using test::PrintTo;

// The spreadsheets' PMT, PV and NPER in long double, amounts in cents.
long double Growth(long double rate, long double months)
{
    return std::exp(months * std::log1p(rate));
}

long double SpreadsheetPayment(long double capital, long double ratePercent, long double months)
{
    const long double rate = ratePercent / 1200;
    return rate == 0 ? capital / months : capital * rate / (1 - 1 / Growth(rate, months));
}

long double SpreadsheetPresentValue(long double payment, long double ratePercent, long double months)
{
    const long double rate = ratePercent / 1200;
    return rate == 0 ? payment * months : payment * (1 - 1 / Growth(rate, months)) / rate;
}

long double SpreadsheetMonths(long double capital, long double payment, long double ratePercent)
{
    const long double rate = ratePercent / 1200;
    return rate == 0 ? capital / payment : -std::log1p(-capital * rate / payment) / std::log1p(rate);
}

struct PaymentCase {
    const char* name;
    double capital;
    double ratePercent;
    double months;
    std::int64_t payment;     // cents
    std::int64_t lastPayment; // cents
    std::int64_t interest;    // cents
};

class Payments : public testing::TestWithParam<PaymentCase> { };

TEST_P(Payments, AreTheAnnuityToTheCentAndTheScheduleTakesTheResidue)
{
    const PaymentCase& c = GetParam();
    const ContractLoan loan = PaymentFromRate(c.capital, c.ratePercent, c.months);
    ASSERT_EQ(loan.status, ContractStatus::Found);
    EXPECT_EQ(loan.capital, std::llround(c.capital * 100));
    EXPECT_EQ(loan.payment, c.payment);
    EXPECT_EQ(loan.lastPayment, c.lastPayment);
    EXPECT_EQ(loan.interest, c.interest);
    EXPECT_EQ(loan.months, static_cast<std::int64_t>(c.months));
    EXPECT_EQ(loan.monthlyRate, c.ratePercent / 1200);
    // The spreadsheet's PMT rounded to the nearest cent.
    const long double pmt = SpreadsheetPayment(c.capital * 100.0L, c.ratePercent, c.months);
    EXPECT_LE(std::fabs(static_cast<long double>(loan.payment) - pmt), 0.5L);
    // The table of the same loan shows the same cost of the interest.
    const AmortisationTotals table = AmortiseTotals(TermsOf(loan));
    EXPECT_EQ(table.interest, loan.interest);
    EXPECT_EQ(table.lastPayment, loan.lastPayment);
}

INSTANTIATE_TEST_SUITE_P(Loans, Payments,
    testing::Values(PaymentCase{"WorkedSchedule", 10'000, 5, 12, 85'607, 85'612, 27'289},
        PaymentCase{"Mortgage", 200'000, 3.85, 300, 103'918, 103'890, 11'175'372},
        PaymentCase{"InterestFreeLoan", 150'000, 0, 240, 62'500, 62'500, 0},
        PaymentCase{"ZeroRateLastTakesTheCentLeft", 1'000, 0, 3, 33'333, 33'334, 0},
        PaymentCase{"ZeroRateRoundedUpLastIsLess", 2'000, 0, 3, 66'667, 66'666, 0},
        PaymentCase{"CarLoan", 50'000, 12.5, 84, 89'606, 89'629, 2'526'927},
        PaymentCase{"ThirtyYearsLowRate", 300'000, 1.2, 360, 99'273, 99'096, 5'738'103},
        PaymentCase{"HalfCentInterestInTheFirstMonth", 2'760, 4.35, 24, 12'028, 12'035, 12'679},
        PaymentCase{"FortyYearsOfAMillion", 1'000'000, 7, 480, 621'431, 622'164, 198'287'613},
        PaymentCase{"ConsumerCredit", 12'345.67, 19.99, 36, 45'875, 45'857, 416'915},
        PaymentCase{"OneMonthTinyRate", 500, 0.01, 1, 50'000, 50'000, 0},
        PaymentCase{"HundredYears", 100'000, 2.5, 1'200, 22'702, 20'864, 17'240'562}),
    [](const auto& info) { return info.param.name; });

// IPMT(5 %/12; 1; 12; −10000) = 41,6667 and PPMT = PMT − IPMT: the bank's first
// month is the spreadsheet's, to the cent.
TEST(PaymentFromRate, FirstMonthIsTheSpreadsheetsInterestAndPrincipal)
{
    const ContractLoan loan = PaymentFromRate(10'000, 5, 12);
    ASSERT_EQ(loan.status, ContractStatus::Found);
    AmortisationRow first;
    Amortise(TermsOf(loan), [&first](const AmortisationRow& row) {
        if (row.month == 1)
            first = row;
    });
    const long double ipmt = 1'000'000.0L * 5 / 1200;
    EXPECT_EQ(first.interest, std::llround(ipmt));
    EXPECT_EQ(first.interest, 4'167);
    EXPECT_EQ(first.capitalRepaid, loan.payment - std::llround(ipmt));
}

// An instalment of a few cents rounded up repays the capital before the months
// asked: 10 at 0 % over 600 months is 0,0167 a month, so 0,02, and the 1 000
// cents are repaid in 500 months.
TEST(PaymentFromRate, CoarseInstalmentRepaysEarly)
{
    const ContractLoan loan = PaymentFromRate(10, 0, 600);
    ASSERT_EQ(loan.status, ContractStatus::Found);
    EXPECT_EQ(loan.payment, 2);
    EXPECT_EQ(loan.months, 500);
    EXPECT_EQ(loan.lastPayment, 2);
}

struct CapitalCase {
    const char* name;
    double payment;
    double ratePercent;
    double months;
    std::int64_t capital;     // cents
    std::int64_t lastPayment; // cents
    std::int64_t interest;    // cents
};

class Capitals : public testing::TestWithParam<CapitalCase> { };

// The capital is the largest whose schedule closes with a last instalment not
// above the others: searched from the present value floored to the cent, up
// where the rounding of the interest leaves room, down where it would leave
// the last instalment above the others. The figures are those of exact
// integer schedules, each capital tried cent by cent.
TEST_P(Capitals, AreTheLargestTheScheduleCloses)
{
    const CapitalCase& c = GetParam();
    const ContractLoan loan = CapitalFromRate(c.payment, c.ratePercent, c.months);
    ASSERT_EQ(loan.status, ContractStatus::Found);
    EXPECT_EQ(loan.capital, c.capital);
    EXPECT_EQ(loan.lastPayment, c.lastPayment);
    EXPECT_EQ(loan.interest, c.interest);
    EXPECT_EQ(loan.payment, std::llround(c.payment * 100));
    EXPECT_EQ(loan.months, static_cast<std::int64_t>(c.months));
    EXPECT_LE(loan.lastPayment, loan.payment);
    // The rounding of each month's interest moves it from the present value
    // by half a cent at most.
    const long double pv = SpreadsheetPresentValue(c.payment * 100.0L, c.ratePercent, c.months);
    EXPECT_LE(std::fabs(static_cast<long double>(loan.capital) - pv), 0.5L * c.months + 1);
    // One cent more would close above the instalment.
    ScheduleTerms more = TermsOf(loan);
    more.capital += 1;
    EXPECT_GT(AmortiseTotals(more).lastPayment, loan.payment);
}

INSTANTIATE_TEST_SUITE_P(Loans, Capitals,
    testing::Values(
        // PV 9 999,9437…: 9 999,95 still closes, at 856,07.
        CapitalCase{"InstalmentOfTheWorkedSchedule", 856.07, 5, 12, 999'995, 85'607, 27'289},
        // PV 192 459,5036…: the rounding of 300 months of interest would leave
        // a last instalment of 1 000,02 at 192 459,43; 7 cents less close at 999,99.
        CapitalCase{"MortgageLoweredBelowThePresentValue", 1'000, 3.85, 300, 19'245'943, 99'999, 10'754'056},
        CapitalCase{"InterestFreeLoan", 625, 0, 240, 15'000'000, 62'500, 0},
        CapitalCase{"TenYearsAtTwoPercent", 500, 2, 120, 5'433'984, 50'000, 566'016},
        CapitalCase{"FifteenYearsHalfCentRate", 1'234.56, 4.35, 180, 16'301'058, 123'455, 5'921'021},
        CapitalCase{"ConsumerCredit", 99.99, 19.99, 48, 328'642, 9'998, 151'309},
        // Raised above the present value floored: 7 cents and 2 cents more.
        CapitalCase{"ThirtyYearsLowRate", 2'500, 1.1, 360, 76'627'530, 249'999, 13'372'469},
        CapitalCase{"TwentyYearsAtSixPercent", 1'500, 6, 240, 20'937'117, 150'000, 15'062'883},
        // The loan: 136 568,78 was answered, 136 568,88 closes.
        CapitalCase{"RaisedTenCentsAtLowRate", 706.14, 0.95, 210, 13'656'888, 70'613, 1'172'051},
        CapitalCase{"ZeroRateWholeCents", 10, 0, 7, 7'000, 1'000, 0}),
    [](const auto& info) { return info.param.name; });

struct MonthsCase {
    const char* name;
    double capital;
    double payment;
    double ratePercent;
    std::int64_t months;
    std::int64_t lastPayment; // cents
    std::int64_t interest;    // cents
};

class Durations : public testing::TestWithParam<MonthsCase> { };

TEST_P(Durations, AreTheFirstMonthThatRepaysAll)
{
    const MonthsCase& c = GetParam();
    const ContractLoan loan = MonthsFromRate(c.capital, c.payment, c.ratePercent);
    ASSERT_EQ(loan.status, ContractStatus::Found);
    EXPECT_EQ(loan.months, c.months);
    EXPECT_EQ(loan.lastPayment, c.lastPayment);
    EXPECT_EQ(loan.interest, c.interest);
    EXPECT_LE(loan.lastPayment, loan.payment);
    // One month fewer would leave a last instalment above the others.
    if (loan.months > 1) {
        ScheduleTerms shorter = TermsOf(loan);
        shorter.months -= 1;
        EXPECT_GT(AmortiseTotals(shorter).lastPayment, loan.payment);
    }
}

// NPER, from the spreadsheets, in the comments: the schedule's count is NPER
// rounded up but where the rounding of the interest moves it.
INSTANTIATE_TEST_SUITE_P(Loans, Durations,
    testing::Values(
        // NPER 12,00007: the worked schedule's 12th instalment would be 856,12.
        MonthsCase{"InstalmentOfTheWorkedSchedule", 10'000, 856.07, 5, 13, 5, 27'289},
        // NPER 11,99993.
        MonthsCase{"ACentMoreEndsInTwelve", 10'000, 856.08, 5, 12, 85'601, 27'289},
        MonthsCase{"InterestFreeLoan", 150'000, 625, 0, 240, 62'500, 0},
        MonthsCase{"InterestFreeSmallerInstalment", 150'000, 600, 0, 250, 60'000, 0},
        // NPER 320,396.
        MonthsCase{"Mortgage", 200'000, 1'000, 3.85, 321, 39'628, 12'039'628},
        // NPER 1 935,4: the first interest, 41,67, rounds 41,6667 up, so the
        // schedule repays a cent a month where the annuity repays 1,33.
        MonthsCase{"OneCentAboveTheFirstInterest", 10'000, 41.68, 5, 1'944, 485, 7'098'909},
        // NPER 0,67.
        MonthsCase{"InstalmentAboveTheCapital", 1'000, 1'500, 10, 1, 100'833, 833},
        // NPER 120,011.
        MonthsCase{"StartValuesAtTheirRate", 50'000, 480, 2.88, 121, 539, 760'539},
        // NPER 287,826.
        MonthsCase{"LowRate", 300'000, 1'200, 1.2, 288, 99'119, 4'539'119}),
    [](const auto& info) { return info.param.name; });

// The spreadsheet's NPER in long double against the schedule's count.
TEST(MonthsFromRate, IsNperRoundedUpOnOrdinaryLoans)
{
    for (const double ratePercent : {0.0, 0.5, 2.0, 3.85, 7.0, 15.0}) {
        for (const double payment : {700.0, 1'000.0, 2'345.67, 5'000.0}) {
            const ContractLoan loan = MonthsFromRate(50'000, payment, ratePercent);
            SCOPED_TRACE(testing::Message() << ratePercent << " % " << payment);
            ASSERT_EQ(loan.status, ContractStatus::Found);
            const long double nper = SpreadsheetMonths(5'000'000, payment * 100, ratePercent);
            EXPECT_EQ(loan.months, static_cast<std::int64_t>(std::ceil(nper)));
        }
    }
}

enum class Unknown { Payment, Capital, Months };

struct RefusalCase {
    const char* name;
    Unknown unknown;
    double first;  // the capital, or the instalment when the capital is sought
    double second; // the rate, or the instalment when the months are sought
    double third;  // the months, or the rate when the months are sought
    ContractStatus status;
};

class ContractRefusals : public testing::TestWithParam<RefusalCase> { };

TEST_P(ContractRefusals, NameTheirCause)
{
    const RefusalCase& c = GetParam();
    const ContractLoan loan = c.unknown == Unknown::Payment ? PaymentFromRate(c.first, c.second, c.third)
        : c.unknown == Unknown::Capital                     ? CapitalFromRate(c.first, c.second, c.third)
                                                            : MonthsFromRate(c.first, c.second, c.third);
    EXPECT_EQ(loan.status, c.status);
    EXPECT_EQ(loan.capital, 0);
    EXPECT_EQ(loan.months, 0);
    // An instalment never repaid is kept, with the interest it does not exceed.
    if (c.status == ContractStatus::NeverRepaid) {
        EXPECT_GE(loan.firstInterest, loan.payment);
        EXPECT_GE(loan.payment, 1);
    } else {
        EXPECT_EQ(loan.payment, 0);
    }
}

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr auto payment = Unknown::Payment;
constexpr auto capital = Unknown::Capital;
constexpr auto months = Unknown::Months;

INSTANTIATE_TEST_SUITE_P(Loans, ContractRefusals,
    testing::Values(RefusalCase{"CapitalNotANumber", payment, nan, 5, 12, ContractStatus::NotFinite},
        RefusalCase{"RateInfinite", payment, 10'000, infinity, 12, ContractStatus::NotFinite},
        RefusalCase{"MonthsInfinite", payment, 10'000, 5, infinity, ContractStatus::NotFinite},
        RefusalCase{"CapitalBelowHalfACent", payment, 0.004, 5, 12, ContractStatus::CapitalNotPositive},
        RefusalCase{"CapitalNegative", payment, -10'000, 5, 12, ContractStatus::CapitalNotPositive},
        RefusalCase{"CapitalHugelyNegative", payment, -1e300, 5, 12, ContractStatus::CapitalNotPositive},
        RefusalCase{"CapitalBeyondTheCents", payment, 1e14, 5, 12, ContractStatus::AmountTooLarge},
        RefusalCase{"RateNegative", payment, 10'000, -0.5, 12, ContractStatus::RateNegative},
        RefusalCase{"MonthsFractional", payment, 10'000, 5, 12.5, ContractStatus::MonthsNotWhole},
        RefusalCase{"MonthsZero", payment, 10'000, 5, 0, ContractStatus::MonthsNotWhole},
        RefusalCase{
            "MonthsBeyondTheLimit", payment, 10'000, 5, maxLoanMonths + 1.0, ContractStatus::DurationTooLong},
        RefusalCase{"InstalmentBelowACent", payment, 0.01, 0, 600, ContractStatus::BelowOneCent},
        RefusalCase{"InstalmentOfAHugeRate", payment, 10'000, 1e300, 12, ContractStatus::AmountTooLarge},
        RefusalCase{"ScheduleBeyondTheCents", payment, 9e13, 5, 1'200, ContractStatus::AmountTooLarge},
        RefusalCase{"InstalmentZero", capital, 0, 5, 12, ContractStatus::PaymentNotPositive},
        RefusalCase{"InstalmentNotANumber", capital, nan, 5, 12, ContractStatus::NotFinite},
        RefusalCase{"PresentValueBeyondTheCents", capital, 1e13, 0, 12'000, ContractStatus::AmountTooLarge},
        RefusalCase{"PresentValueBelowACent", capital, 0.01, 1e6, 1, ContractStatus::BelowOneCent},
        RefusalCase{"CapitalMonthsFractional", capital, 500, 5, 0.5, ContractStatus::MonthsNotWhole},
        RefusalCase{"InstalmentIsTheFirstInterest", months, 10'000, 41.67, 5, ContractStatus::NeverRepaid},
        // The loan: over 3 727 months at 30 %, the annuity rounds to
        // 23 532,98, the first interest 941 319 × 30 / 1200 = 23 532,975.
        RefusalCase{
            "InstalmentFoundIsTheFirstInterest", payment, 941'319, 30, 3'727, ContractStatus::NeverRepaid},
        RefusalCase{"InstalmentBelowTheFirstInterest", months, 10'000, 30, 5, ContractStatus::NeverRepaid},
        // The first interest comes to a hair below 16,115 cents before the
        // allowance of a half cent: the schedule rounds it to the instalment.
        RefusalCase{"InstalmentIsTheScheduleFirstInterest", months, 373'950.32, 16.12, 0.051712751576198625,
            ContractStatus::NeverRepaid},
        RefusalCase{"DurationFarBeyondTheLimit", months, 1e6, 0.01, 0, ContractStatus::DurationTooLong},
        // 14 926 months at 0 %: between the limit and twice it, the schedule is drawn to tell.
        RefusalCase{"DurationJustBeyondTheLimit", months, 10'000, 0.67, 0, ContractStatus::DurationTooLong},
        RefusalCase{"DurationInstalmentZero", months, 10'000, 0, 5, ContractStatus::PaymentNotPositive},
        RefusalCase{"DurationCapitalZero", months, 0, 100, 5, ContractStatus::CapitalNotPositive},
        RefusalCase{"DurationRateNegative", months, 10'000, 100, -5, ContractStatus::RateNegative},
        RefusalCase{"DurationRateHuge", months, 10'000, 100, 1e300, ContractStatus::AmountTooLarge}),
    [](const auto& info) { return info.param.name; });

// −0 % is 0 %, and its rate is no −0.
TEST(ContractMonthlyRate, IsATwelfthOfTheYearlyPercent)
{
    EXPECT_EQ(ContractMonthlyRate(6), 0.005);
    EXPECT_EQ(ContractMonthlyRate(5), 5.0 / 1200);
    EXPECT_FALSE(std::signbit(ContractMonthlyRate(-0.0)));
    const ContractLoan loan = PaymentFromRate(1'200, -0.0, 12);
    ASSERT_EQ(loan.status, ContractStatus::Found);
    EXPECT_EQ(loan.payment, 10'000);
    EXPECT_FALSE(std::signbit(loan.monthlyRate));
}

struct InsuranceCase {
    const char* name;
    std::int64_t capital; // cents
    double ratePercent;
    ContractStatus status;
    std::int64_t insurance; // cents a month
};

class InsuranceRates : public testing::TestWithParam<InsuranceCase> { };

TEST_P(InsuranceRates, AreAMonthOfTheCapitalToTheCent)
{
    const InsuranceCase& c = GetParam();
    const MonthlyInsurance found = InsuranceFromRate(c.capital, c.ratePercent);
    EXPECT_EQ(found.status, c.status);
    EXPECT_EQ(found.insurance, c.insurance);
}

INSTANTIATE_TEST_SUITE_P(Offers, InsuranceRates,
    // 200 000 × 0,36 % / 12 = 60; 150 000 × 0,3 % / 12 = 37,50; 2 760 × 4,35 % / 12 = 10,005 → 10,01.
    testing::Values(InsuranceCase{"Mortgage", 20'000'000, 0.36, ContractStatus::Found, 6'000},
        InsuranceCase{"HalfEuro", 15'000'000, 0.3, ContractStatus::Found, 3'750},
        InsuranceCase{"HalfCent", 276'000, 4.35, ContractStatus::Found, 1'001},
        InsuranceCase{"NoInsurance", 20'000'000, 0, ContractStatus::Found, 0},
        InsuranceCase{"NegativeRate", 20'000'000, -0.36, ContractStatus::RateNegative, 0},
        InsuranceCase{"RateNotANumber", 20'000'000, nan, ContractStatus::NotFinite, 0},
        InsuranceCase{"NoCapital", 0, 0.36, ContractStatus::CapitalNotPositive, 0},
        InsuranceCase{"CapitalBeyondTheCents", maxCents + 1, 0.36, ContractStatus::AmountTooLarge, 0},
        InsuranceCase{"HugeRate", 20'000'000, 1e300, ContractStatus::AmountTooLarge, 0}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace morvanel
