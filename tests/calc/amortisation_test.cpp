// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the bank's schedule: a worked schedule, the rules of every row over
// a table of loans, the early end, instalments paid as given, the refusals,
// the cents, whole months.
#include "calc/amortisation.h"

#include "calc/exact_rate.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace morvanel {
namespace {

using test::PrintTo;

ScheduleTerms Terms(std::int64_t capital, std::int64_t payment, std::int64_t months, double monthlyRate,
    std::int64_t insurance = 0, std::int64_t fees = 0)
{
    ScheduleTerms terms;
    terms.capital = capital;
    terms.payment = payment;
    terms.months = months;
    terms.monthlyRate = monthlyRate;
    terms.insurance = insurance;
    terms.fees = fees;
    return terms;
}

ScheduleTerms Given(ScheduleTerms terms)
{
    terms.paidAsGiven = true;
    return terms;
}

std::vector<AmortisationRow> Rows(const ScheduleTerms& terms, AmortisationTotals& totals)
{
    std::vector<AmortisationRow> rows;
    totals = Amortise(terms, [&rows](const AmortisationRow& row) { rows.push_back(row); });
    return rows;
}

struct Line {
    std::int64_t month, payment, interest, capitalRepaid, capitalOwed;
};

// 10 000 at 5 % a year over 12 months, instalment 856,07 (the annuity
// 856,0748… rounded): each month's interest is the capital owed × 5 / 1200 to
// the cent, half up; the last instalment repays the 852,57 left and its 3,55
// of interest. Computed by hand, checked with Python's decimal module at 60
// digits.
constexpr Line workedSchedule[] = {
    {1, 85607, 4167, 81440, 918560},
    {2, 85607, 3827, 81780, 836780},
    {3, 85607, 3487, 82120, 754660},
    {4, 85607, 3144, 82463, 672197},
    {5, 85607, 2801, 82806, 589391},
    {6, 85607, 2456, 83151, 506240},
    {7, 85607, 2109, 83498, 422742},
    {8, 85607, 1761, 83846, 338896},
    {9, 85607, 1412, 84195, 254701},
    {10, 85607, 1061, 84546, 170155},
    {11, 85607, 709, 84898, 85257},
    {12, 85612, 355, 85257, 0},
};

TEST(Amortise, DrawsTheWorkedBankSchedule)
{
    AmortisationTotals totals;
    const std::vector<AmortisationRow> rows = Rows(Terms(1'000'000, 85'607, 12, 5.0 / 1200), totals);
    ASSERT_EQ(rows.size(), std::size(workedSchedule));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "month " << i + 1);
        const Line& expected = workedSchedule[i];
        EXPECT_EQ(rows[i].month, expected.month);
        EXPECT_EQ(rows[i].payment, expected.payment);
        EXPECT_EQ(rows[i].interest, expected.interest);
        EXPECT_EQ(rows[i].capitalRepaid, expected.capitalRepaid);
        EXPECT_EQ(rows[i].capitalOwed, expected.capitalOwed);
        EXPECT_EQ(rows[i].insurance, 0);
    }
    EXPECT_EQ(totals.status, ScheduleStatus::Drawn);
    EXPECT_EQ(totals.months, 12);
    EXPECT_EQ(totals.lastPayment, 85'612);
    EXPECT_EQ(totals.paid, 1'027'289);
    EXPECT_EQ(totals.interest, 27'289);
    EXPECT_EQ(totals.capitalRepaid, 1'000'000);
    EXPECT_EQ(totals.costOfCredit, 27'289);
    EXPECT_EQ(totals.owed, 1'027'289);
}

// The same loan with 5,00 of insurance a month and 150,00 of fees: the
// insurance is a column of its own, the fees are in no row, and both are in
// the cost of the credit and the total owed.
TEST(Amortise, AddsTheInsuranceAndTheFees)
{
    AmortisationTotals totals;
    const std::vector<AmortisationRow> rows
        = Rows(Terms(1'000'000, 85'607, 12, 5.0 / 1200, 500, 15'000), totals);
    ASSERT_EQ(rows.size(), 12U);
    for (const AmortisationRow& row : rows) {
        EXPECT_EQ(row.insurance, 500);
        EXPECT_EQ(row.interest, workedSchedule[row.month - 1].interest);
    }
    EXPECT_EQ(totals.interest, 27'289);
    EXPECT_EQ(totals.insurance, 6'000);
    EXPECT_EQ(totals.fees, 15'000);
    EXPECT_EQ(totals.costOfCredit, 27'289 + 6'000 + 15'000);
    EXPECT_EQ(totals.owed, 1'027'289 + 6'000 + 15'000);
}

struct LoanCase {
    const char* name;
    double capital; // as typed
    double payment; // as typed
    std::int64_t months;
    double contractRatePercent; // the rate of the schedule; below 0: the exact rate of the payment
};

class BankRows : public testing::TestWithParam<LoanCase> { };

// Every row follows the bank's rules exactly, in cents, and the totals are the
// sums of the rows. The last instalment differs from the others by the
// rounding residue only: each month's interest, and the instalment (the
// annuity payment to the cent), are off by half a cent at most, which
// compounds to at most Σ (1 + r)^k cents by the end.
TEST_P(BankRows, FollowTheRulesToTheCent)
{
    const LoanCase& c = GetParam();
    double rate = c.contractRatePercent / 1200;
    if (c.contractRatePercent < 0) {
        const ExactRate exact = SolveExactRate(c.capital, c.payment, static_cast<double>(c.months));
        ASSERT_EQ(exact.status, ExactRateStatus::Found);
        rate = exact.monthlyRate;
    }
    const ScheduleTerms terms = Terms(*ToCents(c.capital), *ToCents(c.payment), c.months, rate, 1'234, 9'900);
    AmortisationTotals totals;
    const std::vector<AmortisationRow> rows = Rows(terms, totals);
    ASSERT_EQ(totals.status, ScheduleStatus::Drawn);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.months));

    std::int64_t owed = terms.capital;
    AmortisationTotals sums;
    for (const AmortisationRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "month " << row.month);
        EXPECT_EQ(row.month, &row - rows.data() + 1);
        const long double interest = static_cast<long double>(owed) * rate;
        EXPECT_LE(std::fabs(static_cast<long double>(row.interest) - interest), 0.5L + 1e-6L);
        EXPECT_EQ(row.interest + row.capitalRepaid, row.payment);
        EXPECT_GE(row.capitalRepaid, 0);
        EXPECT_EQ(row.capitalOwed, owed - row.capitalRepaid);
        EXPECT_EQ(row.insurance, 1'234);
        if (row.month < c.months) {
            EXPECT_EQ(row.payment, terms.payment);
        }
        owed = row.capitalOwed;
        sums.paid += row.payment;
        sums.interest += row.interest;
        sums.capitalRepaid += row.capitalRepaid;
        sums.insurance += row.insurance;
    }
    EXPECT_EQ(owed, 0);
    EXPECT_EQ(totals.months, c.months);
    EXPECT_EQ(totals.lastPayment, rows.back().payment);
    EXPECT_EQ(totals.paid, sums.paid);
    EXPECT_EQ(totals.interest, sums.interest);
    EXPECT_EQ(totals.capitalRepaid, terms.capital);
    EXPECT_EQ(totals.capitalRepaid, sums.capitalRepaid);
    EXPECT_EQ(totals.insurance, sums.insurance);
    EXPECT_EQ(totals.costOfCredit, sums.interest + sums.insurance + 9'900);
    EXPECT_EQ(totals.owed, sums.paid + sums.insurance + 9'900);

    const long double growth
        = std::pow(1 + static_cast<long double>(rate), static_cast<long double>(c.months));
    const long double residueBound = rate == 0 ? 0.5L * c.months : (growth - 1) / rate + 1;
    EXPECT_LE(std::fabs(static_cast<long double>(totals.lastPayment - terms.payment)), residueBound);

    const AmortisationTotals alone = AmortiseTotals(terms);
    EXPECT_EQ(alone.paid, totals.paid);
    EXPECT_EQ(alone.interest, totals.interest);
    EXPECT_EQ(alone.lastPayment, totals.lastPayment);
    EXPECT_EQ(alone.months, totals.months);

    // Paid as given at their exact rate, the same rows but the last, whose
    // interest and not its instalment takes the residue: n P in all.
    if (c.contractRatePercent >= 0)
        return;
    AmortisationTotals given;
    const std::vector<AmortisationRow> givenRows = Rows(Given(terms), given);
    ASSERT_EQ(given.status, ScheduleStatus::Drawn);
    ASSERT_EQ(givenRows.size(), rows.size());
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        EXPECT_EQ(givenRows[i].capitalOwed, rows[i].capitalOwed);
    const AmortisationRow& last = givenRows.back();
    EXPECT_EQ(last.payment, terms.payment);
    EXPECT_EQ(last.interest, terms.payment - rows.back().capitalRepaid);
    EXPECT_EQ(last.capitalOwed, 0);
    EXPECT_EQ(given.paid, c.months * terms.payment);
    EXPECT_EQ(given.interest, given.paid - terms.capital);
    EXPECT_EQ(given.owed, given.paid + given.insurance + 9'900);
}

constexpr double exactRate = -1;

INSTANTIATE_TEST_SUITE_P(Loans, BankRows,
    testing::Values(LoanCase{"StartValues", 50'000, 480, 120, exactRate},
        LoanCase{"ThirtyYears", 10'000, 59.96, 360, exactRate},
        LoanCase{"OneYear", 10'000, 860.66, 12, exactRate}, LoanCase{"TwoMonths", 1'000, 510, 2, exactRate},
        LoanCase{"SmallCharges", 50'000, 417, 120, exactRate},
        LoanCase{"Large", 50'000'000, 480'000, 120, exactRate},
        LoanCase{"HighRate", 1'000, 500, 12, exactRate},
        LoanCase{"CentsInPayment", 12'345.67, 123.45, 180, exactRate},
        LoanCase{"MortgageAtItsContractRate", 200'000, 1'039.18, 300, 3.85},
        LoanCase{"FiftyYearsAtItsContractRate", 300'000, 1'002.92, 600, 3.2},
        LoanCase{"ZeroRateInterestFree", 150'000, 625, 240, 0},
        LoanCase{"ZeroRateResidue", 1'000, 333.33, 3, 0},
        LoanCase{"RevolvingCreditRate", 3'000, 152.54, 24, 19.9}),
    [](const auto& info) { return info.param.name; });

// An instalment larger than the months need: the schedule ends at the first
// month whose instalment covers all that is owed, as a bank's would, with no
// rows of 0 after it. 1 000 at 1 % a month, 600 a month: 10,00 of interest
// the first month, then 410,00 owed and 4,10 of interest.
TEST(Amortise, EndsWhenTheCapitalIsRepaid)
{
    AmortisationTotals totals;
    const std::vector<AmortisationRow> rows = Rows(Terms(100'000, 60'000, 12, 0.01), totals);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].interest, 1'000);
    EXPECT_EQ(rows[0].capitalOwed, 41'000);
    EXPECT_EQ(rows[1].payment, 41'410);
    EXPECT_EQ(rows[1].interest, 410);
    EXPECT_EQ(rows[1].capitalOwed, 0);
    EXPECT_EQ(totals.months, 2);
    EXPECT_EQ(totals.lastPayment, 41'410);
    EXPECT_EQ(totals.interest, 1'410);
}

// The README's loan, 50 000 repaid by 120 instalments of 480 given by the
// borrower, at their exact rate 0,2398584707983712… % a month: every row
// pays 480,00, the last interest takes the residue of the rounding, and the
// interest adds up to 120 × 480 − 50 000. Rows from an exact integer schedule
// at the 60-digit rate.
TEST(Amortise, PaysGivenInstalmentsAsGiven)
{
    const ExactRate exact = SolveExactRate(50'000, 480, 120);
    ASSERT_EQ(exact.status, ExactRateStatus::Found);
    ScheduleTerms terms = Terms(5'000'000, 48'000, 120, exact.monthlyRate, 1'000, 50'000);
    terms.paidAsGiven = true;
    AmortisationTotals totals;
    const std::vector<AmortisationRow> rows = Rows(terms, totals);
    ASSERT_EQ(rows.size(), 120U);
    for (const AmortisationRow& row : rows)
        EXPECT_EQ(row.payment, 48'000);
    EXPECT_EQ(rows[0].interest, 11'993);
    EXPECT_EQ(rows[1].capitalOwed, 4'927'900);
    EXPECT_EQ(rows[118].capitalOwed, 47'890);
    EXPECT_EQ(rows[119].interest, 110);
    EXPECT_EQ(rows[119].capitalRepaid, 47'890);
    EXPECT_EQ(rows[119].capitalOwed, 0);
    EXPECT_EQ(totals.lastPayment, 48'000);
    EXPECT_EQ(totals.paid, 5'760'000);
    EXPECT_EQ(totals.interest, 760'000);
    EXPECT_EQ(totals.costOfCredit, 760'000 + 120'000 + 50'000);
    EXPECT_EQ(totals.owed, 5'760'000 + 120'000 + 50'000);
}

// At a rate near 0, most months' interest rounds down, and the residue of
// 399 instalments of 1 201,65 at their exact rate of 4,75 × 10^-7 a month is
// a cent below 0: the last row repays 1 201,66 with −0,01 of interest, and
// the instalments still add up to 399 × 1 201,65. From an exact integer
// schedule at the 60-digit rate.
TEST(Amortise, GivenInstalmentsNearRateZeroTakeAResidueBelowZero)
{
    const ExactRate exact = SolveExactRate(479'412.76, 1'201.65, 399);
    ASSERT_EQ(exact.status, ExactRateStatus::Found);
    AmortisationTotals totals;
    const std::vector<AmortisationRow> rows
        = Rows(Given(Terms(47'941'276, 120'165, 399, exact.monthlyRate)), totals);
    ASSERT_EQ(rows.size(), 399U);
    EXPECT_EQ(rows.back().payment, 120'165);
    EXPECT_EQ(rows.back().interest, -1);
    EXPECT_EQ(rows.back().capitalRepaid, 120'166);
    EXPECT_EQ(totals.paid, 399 * 120'165);
    EXPECT_EQ(totals.interest, 399 * 120'165 - 47'941'276);
}

// 2 760 owed at 4,35 % a year: the month's interest is 2 760 × 4,35 / 1200 =
// 10,005 exactly, which a bank rounds up to 10,01; in binary the product comes
// out a hair below, at 1000,4999999999999 cents.
TEST(Amortise, RoundsTheHalfCentOfADecimalRateUp)
{
    const double rate = 4.35 / 1200;
    ASSERT_LT(276'000 * rate, 1'000.5);
    AmortisationTotals totals;
    const std::vector<AmortisationRow> rows = Rows(Terms(276'000, 50'000, 6, rate), totals);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].interest, 1'001);
}

struct RefusalCase {
    const char* name;
    ScheduleTerms terms;
    ScheduleStatus status;
};

class ScheduleRefusals : public testing::TestWithParam<RefusalCase> { };

TEST_P(ScheduleRefusals, NameTheirCauseAndGiveNoRow)
{
    const RefusalCase& c = GetParam();
    int rows = 0;
    const AmortisationTotals totals = Amortise(c.terms, [&rows](const AmortisationRow&) { ++rows; });
    EXPECT_EQ(totals.status, c.status);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(totals.months, 0);
    EXPECT_EQ(AmortiseTotals(c.terms).status, c.status);
}

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Terms, ScheduleRefusals,
    testing::Values(RefusalCase{"NoCapital", Terms(0, 100, 12, 0.01), ScheduleStatus::CapitalNotPositive},
        RefusalCase{"NegativeCapital", Terms(-100, 100, 12, 0.01), ScheduleStatus::CapitalNotPositive},
        RefusalCase{"NoInstalment", Terms(100'000, 0, 12, 0.01), ScheduleStatus::PaymentNotPositive},
        RefusalCase{"NegativeInsurance", Terms(100'000, 9'000, 12, 0.01, -1), ScheduleStatus::CostsNegative},
        RefusalCase{"NegativeFees", Terms(100'000, 9'000, 12, 0.01, 0, -1), ScheduleStatus::CostsNegative},
        RefusalCase{"NegativeRate", Terms(100'000, 9'000, 12, -0.01), ScheduleStatus::RateNotValid},
        RefusalCase{"InfiniteRate", Terms(100'000, 9'000, 12, infinity), ScheduleStatus::RateNotValid},
        RefusalCase{"NotANumberRate", Terms(100'000, 9'000, 12, nan), ScheduleStatus::RateNotValid},
        RefusalCase{"NoMonth", Terms(100'000, 9'000, 0, 0.01), ScheduleStatus::MonthsOutOfRange},
        RefusalCase{"BeyondTheLongestLoan", Terms(100'000, 9'000, maxLoanMonths + 1, 0.01),
            ScheduleStatus::MonthsOutOfRange},
        RefusalCase{
            "CapitalBeyondTheCents", Terms(maxCents + 1, maxCents, 12, 0), ScheduleStatus::AmountTooLarge},
        RefusalCase{
            "InterestBeyondTheCents", Terms(maxCents, maxCents, 12, 2), ScheduleStatus::AmountTooLarge},
        RefusalCase{"HugeRate", Terms(100, 100, 12, 1e300), ScheduleStatus::AmountTooLarge},
        // 2^52 cents at 1 % a month over 360 months: the instalments add up to 3,7 × 2^52.
        RefusalCase{"TotalBeyondTheCents", Terms(maxCents / 2, 46'325'000'000'000, 360, 0.01),
            ScheduleStatus::AmountTooLarge},
        RefusalCase{"InsuranceTotalBeyondTheCents", Terms(100'000, 8'885, 12, 0.01, maxCents / 8),
            ScheduleStatus::AmountTooLarge},
        RefusalCase{"CapitalWouldGrow", Terms(100'000, 999, 12, 0.01), ScheduleStatus::NeverRepaid},
        // An instalment equal to the first interest would repay nothing until
        // a last instalment of all the capital: refused as never repaid.
        RefusalCase{"InstalmentIsTheInterest", Terms(100'000, 1'000, 3, 0.01), ScheduleStatus::NeverRepaid},
        // Paid as given at a rate that is not theirs: 12 × 20 repay 1 000 at
        // 1 % a month only in part, and 12 × 600 would repay it by month 2.
        RefusalCase{"GivenInstalmentsLeaveCapital", Given(Terms(100'000, 2'000, 12, 0.01)),
            ScheduleStatus::RoundingDrift},
        RefusalCase{"GivenInstalmentsRepayTooEarly", Given(Terms(100'000, 60'000, 12, 0.01)),
            ScheduleStatus::RoundingDrift}),
    [](const auto& info) { return info.param.name; });

struct CentsCase {
    const char* name;
    double amount;
    std::optional<std::int64_t> cents;
};

class AmountsInCents : public testing::TestWithParam<CentsCase> { };

TEST_P(AmountsInCents, RoundToTheNearestCentHalfAwayFromZero)
{
    const CentsCase& c = GetParam();
    EXPECT_EQ(ToCents(c.amount), c.cents);
}

INSTANTIATE_TEST_SUITE_P(Amounts, AmountsInCents,
    testing::Values(CentsCase{"Whole", 856.07, 85'607}, CentsCase{"ManyDecimalsDown", 416.6667, 41'667},
        CentsCase{"ManyDecimalsUp", 0.126, 13}, CentsCase{"HalfCentUp", 856.075, 85'608},
        // 0,285 is 0.28499999999999998… in binary: a bank still reads 28,5 cents.
        CentsCase{"HalfCentJustBelowInBinary", 0.285, 29}, CentsCase{"NegativeHalfCent", -0.285, -29},
        CentsCase{"BelowHalfACent", 0.004, 0}, CentsCase{"Zero", 0, 0}, CentsCase{"MinusZero", -0.0, 0},
        CentsCase{"LargestCents", 90'071'992'547'409.92, maxCents},
        CentsCase{"BeyondTheLargestCents", 90'071'992'547'410.0, std::nullopt},
        CentsCase{"NegativeBeyondTheLargestCents", -1e14, std::nullopt},
        CentsCase{"Huge", 1e300, std::nullopt}, CentsCase{"Infinite", infinity, std::nullopt},
        CentsCase{"NotANumber", nan, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(WholeMonths, TakesOnlyWholeCountsFromOne)
{
    EXPECT_EQ(WholeMonths(120), 120);
    EXPECT_EQ(WholeMonths(1), 1);
    EXPECT_EQ(WholeMonths(120.5), std::nullopt);
    EXPECT_EQ(WholeMonths(0.5), std::nullopt);
    EXPECT_EQ(WholeMonths(0), std::nullopt);
    EXPECT_EQ(WholeMonths(-12), std::nullopt);
    EXPECT_EQ(WholeMonths(1e300), std::nullopt);
    EXPECT_EQ(WholeMonths(std::nan("")), std::nullopt);
}

} // namespace
} // namespace morvanel
