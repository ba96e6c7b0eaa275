// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of a bank's table held against the offer's, and of the diagnosis of
// its interest. The figures are worked by hand in the comments.
#include "calc/bank_table.h"
#include "calc/interest_diagnosis.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

namespace morvanel {
namespace {

using test::PrintTo;

// 1 000,00 at 12 % a year over 3 months, r = 1 % a month, first instalment
// one month after the funds: P = 1000 × 0,01 / (1 − 1,01^−3) = 340,0221…,
// so 340,02, and the bank's table by the offer's rule:
//   1  340,02  10,00 (1000 × 0,01)     330,02  669,98
//   2  340,02   6,70 (669,98 × 0,01)   333,32  336,66
//   3  340,03   3,37 (336,66 × 0,01)   336,66    0,00
LoanOffer SmallOffer()
{
    LoanOffer offer;
    OfferLoan loan;
    loan.capitalCents = 100000;
    loan.ratePercent = 12;
    loan.periods = 3;
    offer.loans.push_back(loan);
    offer.dates.disbursement = CalendarDate{2025, 1, 10};
    return offer;
}

std::vector<BankRow> SmallBankTable()
{
    return {
        {2, 1, {}, CalendarDate{2025, 2, 10}, 34002, 1000, 33002, 66998, {}},
        {3, 2, {}, CalendarDate{2025, 3, 10}, 34002, 670, 33332, 33666, {}},
        {4, 3, {}, CalendarDate{2025, 4, 10}, 34003, 337, 33666, 0, {}},
    };
}

class SmallTable : public testing::Test {
protected:
    LoanOffer offer = SmallOffer();
    OfferSchedule schedule = DrawOffer(offer);
    OfferLoanTable table = LoanTableOf(offer, schedule, 0);
};

TEST_F(SmallTable, TheOffersOwnTableIsIdentical)
{
    ASSERT_EQ(schedule.status, OfferStatus::Drawn);
    const BankComparison comparison = CompareBankTable(table, SmallBankTable());
    EXPECT_TRUE(comparison.Identical());
    EXPECT_EQ(comparison.bankInterest, 2007);
    EXPECT_EQ(comparison.offerInterest, 2007);
}

// Truncated, the second month's interest is 6,69 (669,98 × 0,01 = 6,6998):
// 333,33 repaid, 336,65 owed; the third 3,36 (3,3665), 336,65 repaid and an
// instalment of 340,01, nothing owed after it on either side.
std::vector<BankRow> TruncatedBankTable()
{
    return {
        {2, 1, {}, CalendarDate{2025, 2, 10}, 34002, 1000, 33002, 66998, {}},
        {3, 2, {}, CalendarDate{2025, 3, 10}, 34002, 669, 33333, 33665, {}},
        {4, 3, {}, CalendarDate{2025, 4, 10}, 34001, 336, 33665, 0, {}},
    };
}

TEST_F(SmallTable, ATruncatedTableDiffersFromItsSecondLine)
{
    const std::vector<BankRow> bank = TruncatedBankTable();
    const BankComparison comparison = CompareBankTable(table, bank);
    EXPECT_FALSE(comparison.Identical());
    EXPECT_EQ(comparison.differingLines, 2U);
    ASSERT_EQ(comparison.firstDiffering, 1U);
    EXPECT_EQ(comparison.lines[1].differing,
        (std::vector{BankAmount::Interest, BankAmount::CapitalRepaid, BankAmount::CapitalOwed}));
    EXPECT_EQ(comparison.lines[2].differing,
        (std::vector{BankAmount::Payment, BankAmount::Interest, BankAmount::CapitalRepaid}));
    EXPECT_EQ(comparison.bankInterest - comparison.offerInterest, -2);
}

TEST_F(SmallTable, ATruncatedTableIsDiagnosed)
{
    const std::vector<BankRow> bank = TruncatedBankTable();
    const std::vector<InterestLine> lines = InterestLinesOf(table, bank, CompareBankTable(table, bank));
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[1].owedBefore, 66998);
    EXPECT_EQ(lines[2].owedBefore, 33665); // the bank's own, not the offer's 336,66
    EXPECT_EQ(lines[1].days, 28);          // February 2025
    const InterestDiagnosis diagnosis = DiagnoseInterest(lines, table.periodRate, table.periodsPerYear);
    EXPECT_TRUE(diagnosis.diagnosed);
    EXPECT_EQ(
        diagnosis.best, (InterestRule{YearBasis::Days365, CentRounding::Truncated, FirstPeriod::RealDays}));
    EXPECT_EQ(diagnosis.byBest, 3U);
    // [336,65 × 0,01] = 3,37 (half up) where the bank has 3,36.
    EXPECT_EQ(diagnosis.byOffer, 1U);
}

TEST_F(SmallTable, MatchesByDateByNumberOrByPlace)
{
    std::vector<BankRow> bank = SmallBankTable();
    std::swap(bank[0], bank[2]);
    // Numbered in months from the funds' release plus one, as some exports do.
    for (BankRow& row : bank)
        *row.number += 1;
    EXPECT_TRUE(CompareBankTable(table, bank).Identical());
    // 10 March 2025 moved to the 11th: the same instalment, on another day.
    bank[1].date = CalendarDate{2025, 3, 11};
    const BankComparison moved = CompareBankTable(table, bank);
    EXPECT_EQ(moved.differingLines, 1U);
    EXPECT_EQ(moved.lines[1].offerRow, 1U);
    EXPECT_EQ(moved.lines[1].differing, std::vector{BankAmount::Date});
    EXPECT_EQ(moved.movedDates, 1U);
    EXPECT_TRUE(moved.SameAmounts());
    EXPECT_FALSE(moved.Identical());
    for (BankRow& row : bank) {
        row.date.reset();
        *row.number -= 1;
    }
    EXPECT_TRUE(CompareBankTable(table, bank).Identical());
    for (BankRow& row : bank)
        row.number.reset();
    // By their place, the lines swapped differ.
    const BankComparison byPlace = CompareBankTable(table, bank);
    EXPECT_EQ(byPlace.differingLines, 2U);
    EXPECT_EQ(byPlace.firstDiffering, 0U);
}

TEST_F(SmallTable, NamesTheLinesEitherSideLacks)
{
    std::vector<BankRow> bank = SmallBankTable();
    bank.pop_back();
    bank.push_back({5, 4, {}, {}, 100, 1, 99, 0, {}});
    const BankComparison comparison = CompareBankTable(table, bank);
    EXPECT_EQ(comparison.differingLines, 1U);
    EXPECT_EQ(comparison.firstDiffering, 2U);
    EXPECT_FALSE(comparison.lines[2].offerRow);
    EXPECT_EQ(comparison.missingRows, 1U);
    EXPECT_EQ(comparison.firstMissing, 2U);
}

TEST_F(SmallTable, AnInstalmentWithItsInsuranceIsReadApart)
{
    std::vector<BankRow> bank = SmallBankTable();
    // The offer has no insurance: a bank's 5,00 a month differs, however written.
    bank[0].insurance = 500;
    bank[0].payment += 500;
    const BankComparison comparison = CompareBankTable(table, bank);
    EXPECT_EQ(comparison.lines[0].differing, std::vector{BankAmount::Insurance});
}

// « Échéance assurance comprise » without an insurance column: the offer's
// 5,00 a month, then a bank's instalment that is not the sum.
TEST(PaymentApart, TakesTheOffersInsuranceWhenTheBankGivesNone)
{
    const BankRow row{2, 1, {}, {}, 34502, 1000, 33002, 66998, {}};
    EXPECT_EQ(PaymentApart(row, 500), 34002);
    EXPECT_EQ(PaymentApart(row, 0), 34502);
    EXPECT_EQ(PaymentApart(row, 400), 34502);
    BankRow own = row;
    own.insurance = 400;
    EXPECT_EQ(PaymentApart(own, 500), 34502);
}

TEST(BankTableLoan, IsTheLoanOfTheFirstLinesCapital)
{
    LoanOffer offer = SmallOffer();
    OfferLoan second = offer.loans.front();
    second.capitalCents = 50000;
    offer.loans.push_back(second);
    const OfferSchedule schedule = DrawOffer(offer);
    // 330,02 repaid and 669,98 owed: 1 000,00 before, the first loan.
    EXPECT_EQ(BankTableLoan(offer, schedule, SmallBankTable()), 0U);
    std::vector<BankRow> other = SmallBankTable();
    other[0].capitalOwed = 16998;
    EXPECT_EQ(BankTableLoan(offer, schedule, other), 1U);
    other[0].capitalOwed = 1;
    EXPECT_FALSE(BankTableLoan(offer, schedule, other));
}

// One line's interest by each rule: 100 000,00 owed at 3,5 % a year.
struct RuleCase {
    const char* name;
    InterestRule rule;
    bool brokenFirst;
    std::int64_t days;
    std::int64_t interest;
};

class Rule : public testing::TestWithParam<RuleCase> { };

TEST_P(Rule, GivesTheInterest)
{
    InterestLine line;
    line.owedBefore = 10'000'000;
    line.brokenFirst = GetParam().brokenFirst;
    line.days = GetParam().days;
    EXPECT_EQ(RuleInterest(GetParam().rule, line, 0.035 / 12, 12), GetParam().interest);
}

constexpr InterestRule ratio{YearBasis::Ratio365To360, CentRounding::Nearest, FirstPeriod::RealDays};
constexpr InterestRule days360{YearBasis::Days360, CentRounding::Nearest, FirstPeriod::RealDays};
constexpr InterestRule truncated{YearBasis::Days365, CentRounding::Truncated, FirstPeriod::RealDays};
constexpr InterestRule whole{YearBasis::Days365, CentRounding::Nearest, FirstPeriod::WholePeriod};

INSTANTIATE_TEST_SUITE_P(OnTheSameCapital, Rule,
    testing::Values(
        // 10 000 000 × 0,035 / 12 = 29 166,67 cents.
        RuleCase{"Offers", offerRule, false, 31, 29167},
        // × 365/360 = 29 571,76.
        RuleCase{"Ratio365To360", ratio, false, 31, 29572},
        // × 12 × 31/360 = 30 138,89.
        RuleCase{"Days360", days360, false, 31, 30139},
        // × 12 × 30/360 is the offer's month.
        RuleCase{"Days360OfThirtyDays", days360, false, 30, 29167},
        RuleCase{"Truncated", truncated, false, 31, 29166},
        // A first period of 45 days: × 12 × 45/365 = 43 150,68, × 12 × 45/360 = 43 750.
        RuleCase{"BrokenFirstOffers", offerRule, true, 45, 43151},
        RuleCase{"BrokenFirstRatio", ratio, true, 45, 43750},
        RuleCase{"BrokenFirstWhole", whole, true, 45, 29167},
        RuleCase{"BrokenFirstWholeRatio",
            InterestRule{YearBasis::Ratio365To360, CentRounding::Nearest, FirstPeriod::WholePeriod}, true, 45,
            29572}),
    [](const auto& info) { return info.param.name; });

// Lines owing k × 100,00 + 0,50 at 1 % a month: the interest is k + 0,005
// euros, k,01 rounded and k,00 truncated; `corrected` of them have a cent
// more or less than either, as a hand-corrected export would.
std::vector<InterestLine> HalfCentLines(std::size_t count, std::size_t corrected, bool truncate)
{
    std::vector<InterestLine> lines;
    for (std::size_t k = 1; k <= count; ++k) {
        InterestLine line;
        line.bankRow = k - 1;
        line.owedBefore = static_cast<std::int64_t>(k) * 10000 + 50;
        line.interest = static_cast<std::int64_t>(k) * 100 + (truncate ? 0 : 1) + (k <= corrected ? 5 : 0);
        lines.push_back(line);
    }
    return lines;
}

struct DiagnosisCase {
    const char* name;
    std::size_t lines;
    std::size_t corrected;
    bool truncated;
    bool diagnosed;
};

class Diagnosis : public testing::TestWithParam<DiagnosisCase> { };

TEST_P(Diagnosis, HoldsOnAllButOneLineInFifty)
{
    const DiagnosisCase& c = GetParam();
    const InterestDiagnosis diagnosis
        = DiagnoseInterest(HalfCentLines(c.lines, c.corrected, c.truncated), 0.01, 12);
    EXPECT_EQ(diagnosis.checked, c.lines);
    EXPECT_EQ(diagnosis.diagnosed, c.diagnosed);
    EXPECT_EQ(diagnosis.byBest, c.lines - c.corrected);
    EXPECT_EQ(diagnosis.byOffer, c.truncated ? 0 : c.lines - c.corrected);
    EXPECT_EQ(diagnosis.best.rounding, c.truncated ? CentRounding::Truncated : CentRounding::Nearest);
}

INSTANTIATE_TEST_SUITE_P(HalfCents, Diagnosis,
    testing::Values(DiagnosisCase{"Truncated", 100, 0, true, true},
        DiagnosisCase{"TwoCorrectedInAHundred", 100, 2, true, true},
        DiagnosisCase{"ThreeCorrectedInAHundred", 100, 3, true, false},
        DiagnosisCase{"OneCorrectedInTwelve", 12, 1, true, false},
        DiagnosisCase{"OffersRuleIsNoDiagnosis", 100, 0, false, false}),
    [](const auto& info) { return info.param.name; });

// A bank's 12,5 % where the offer has 12 %: 12 000,00, 6 000,00 and
// 2 400,00 owed give 125,00, 62,50 and 25,00 a month (120,00, 60,00 and
// 24,00 at 12 %); the first line shows 12500 × 12 / 1 200 000 = 12,5 %.
TEST(Diagnosis, NamesAnotherRateWhenNoRuleHolds)
{
    std::vector<InterestLine> lines;
    for (const auto& [owed, interest] : {std::pair{1'200'000, 12'500}, {600'000, 6'250}, {240'000, 2'500}}) {
        InterestLine line;
        line.owedBefore = owed;
        line.interest = interest;
        lines.push_back(line);
    }
    const InterestDiagnosis diagnosis = DiagnoseInterest(lines, 0.01, 12);
    EXPECT_TRUE(diagnosis.diagnosed);
    EXPECT_EQ(diagnosis.byOffer, 0U);
    EXPECT_EQ(diagnosis.byBest, 3U);
    ASSERT_TRUE(diagnosis.bankRate);
    EXPECT_DOUBLE_EQ(diagnosis.bankRate->percent, 12.5);
    EXPECT_EQ(diagnosis.bankRate->decimals, 2);
    // A line off by 5 cents in three: no rate holds.
    lines[1].interest += 5;
    EXPECT_FALSE(DiagnoseInterest(lines, 0.01, 12).diagnosed);
}

TEST(RulesToTry, DaysOver360NeedDatesAndTheFirstPeriodABrokenOne)
{
    InterestLine line;
    line.owedBefore = 100;
    EXPECT_EQ(RulesToTry(std::vector{line}).size(), 4U); // the offer's, 365/360, truncated, both
    line.days = 31;
    EXPECT_EQ(RulesToTry(std::vector{line}).size(), 6U);
    line.brokenFirst = true;
    const std::vector<InterestRule> rules = RulesToTry(std::vector{line});
    EXPECT_EQ(rules.size(), 10U);
    EXPECT_EQ(rules.front(), offerRule);
}

} // namespace
} // namespace morvanel
