// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of a loan offer's table and figures: worked examples of each kind
// checked line by line, their TAEG by the annex's equation with exact dates,
// round trips to the contract rate, the monthly loan of the other commands,
// and refusals. The reference figures come from an independent route: the
// tables drawn in Python's decimal module (rounding half up to the cent), the
// annex's times from Python's datetime, and the rates by bisection at 60
// digits.
#include "calc/offer_figures.h"

#include "calc/contract_loan.h"
#include "calc/flows_rate.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvanel {
namespace {

using test::PrintTo;

OfferLoan Loan(std::int64_t capitalCents, double ratePercent, std::int64_t periods,
    Periodicity periodicity = Periodicity::Monthly)
{
    OfferLoan loan;
    loan.capitalCents = capitalCents;
    loan.ratePercent = ratePercent;
    loan.periods = periods;
    loan.periodicity = periodicity;
    return loan;
}

OfferLoan Deferred(OfferLoan loan, std::int64_t periods, DeferralKind kind)
{
    loan.deferralPeriods = periods;
    loan.deferralKind = kind;
    return loan;
}

OfferInsurance OnRemaining(const char* borrower, double ratePercent, double coveragePercent)
{
    OfferInsurance insurance;
    insurance.borrower = borrower;
    insurance.base = InsuranceBase::RemainingCapital;
    insurance.ratePercent = ratePercent;
    insurance.coveragePercent = coveragePercent;
    return insurance;
}

// A row as the reference writes it: period, instalment, interest, capital
// repaid, capital owed after it, and each insurance.
struct ExpectedRow {
    std::size_t loan;
    std::int64_t period;
    std::int64_t payment;
    std::int64_t interest;
    std::int64_t capitalRepaid;
    std::int64_t capitalOwed;
    std::vector<std::int64_t> insurance;
};

void ExpectRows(const OfferFigures& figures, const std::vector<ExpectedRow>& expected)
{
    for (const ExpectedRow& e : expected) {
        const auto found = std::find_if(figures.schedule.rows.begin(), figures.schedule.rows.end(),
            [&](const OfferRow& row) { return row.loan == e.loan && row.period == e.period; });
        ASSERT_NE(found, figures.schedule.rows.end()) << "loan " << e.loan << " period " << e.period;
        EXPECT_EQ(found->payment, e.payment) << "period " << e.period;
        EXPECT_EQ(found->interest, e.interest) << "period " << e.period;
        EXPECT_EQ(found->capitalRepaid, e.capitalRepaid) << "period " << e.period;
        EXPECT_EQ(found->capitalOwed, e.capitalOwed) << "period " << e.period;
        EXPECT_EQ(found->insurance, e.insurance) << "period " << e.period;
    }
}

struct WorkedCase {
    const char* name;
    LoanOffer offer;
    std::size_t rows;
    std::vector<ExpectedRow> expected;
    std::int64_t paid; // every loan's instalments
    double taegPercent;
};

class WorkedOffers : public testing::TestWithParam<WorkedCase> { };

TEST_P(WorkedOffers, HaveTheReferenceTableAndTaeg)
{
    const WorkedCase& c = GetParam();
    const OfferFigures figures = FigureOffer(c.offer);
    ASSERT_EQ(figures.status, OfferStatus::Drawn);
    ASSERT_EQ(figures.rateStatus, DatedRateStatus::Found);
    EXPECT_EQ(figures.schedule.rows.size(), c.rows);
    ExpectRows(figures, c.expected);
    std::int64_t paid = 0;
    for (const OfferLoanFigures& loan : figures.loans)
        paid += loan.paid;
    EXPECT_EQ(paid, c.paid);
    EXPECT_NEAR(figures.taegPercent, c.taegPercent, 1e-9);
}

LoanOffer QuarterlyWithFee()
{
    LoanOffer offer;
    offer.loans = {Loan(20'000'000, 5, 40, Periodicity::Quarterly)};
    offer.fees = {{"dossier", 100'000, {}}};
    return offer;
}

LoanOffer MortgageWithPtz()
{
    LoanOffer offer;
    offer.loans = {Loan(18'000'000, 3.45, 240), Deferred(Loan(4'000'000, 0, 240), 180, DeferralKind::Total)};
    offer.dates = {CalendarDate{2025, 3, 10}, CalendarDate{2025, 4, 10}};
    offer.fees = {{"dossier", 150'000, {}}, {"garantie", 250'000, {}}};
    offer.insurances = {OnRemaining("A", 0.30, 100), OnRemaining("B", 0.30, 50)};
    return offer;
}

LoanOffer ConsumerWith45Days()
{
    LoanOffer offer;
    offer.loans = {Loan(1'000'000, 6.9, 48)};
    offer.dates = {CalendarDate{2025, 1, 15}, CalendarDate{2025, 3, 1}};
    offer.fees = {{"dossier", 15'000, {}}};
    OfferInsurance optional;
    optional.borrower = "A";
    optional.base = InsuranceBase::MonthlyAmount;
    optional.monthlyCents = 1'200;
    optional.compulsory = false;
    offer.insurances = {optional};
    return offer;
}

LoanOffer DeferredOffer(DeferralKind kind)
{
    LoanOffer offer;
    offer.loans = {Deferred(Loan(10'000'000, 4, 120), 12, kind)};
    return offer;
}

INSTANTIATE_TEST_SUITE_P(Offers, WorkedOffers,
    testing::Values(
        WorkedCase{"partial_deferral_12_months", DeferredOffer(DeferralKind::Partial), 120,
            {{0, 1, 33'333, 33'333, 0, 10'000'000, {}}, {0, 12, 33'333, 33'333, 0, 10'000'000, {}},
                {0, 13, 110'410, 33'333, 77'077, 9'922'923, {}},
                {0, 14, 110'410, 33'076, 77'334, 9'845'589, {}}, {0, 119, 110'410, 732, 109'678, 110'001, {}},
                {0, 120, 110'368, 367, 110'001, 0, {}}},
            12'324'234, 4.074144013535274},
        WorkedCase{"total_deferral_12_months", DeferredOffer(DeferralKind::Total), 120,
            {{0, 1, 0, 33'333, 0, 10'033'333, {}}, {0, 12, 0, 34'576, 0, 10'407'416, {}},
                {0, 13, 114'908, 34'691, 80'217, 10'327'199, {}},
                {0, 14, 114'908, 34'424, 80'484, 10'246'715, {}},
                {0, 119, 114'908, 762, 114'146, 114'524, {}}, {0, 120, 114'906, 382, 114'524, 0, {}}},
            12'410'062, 4.074160213065287},
        WorkedCase{"quarterly_with_fee", QuarterlyWithFee(), 40,
            {{0, 1, 638'428, 250'000, 388'428, 19'611'572, {}},
                {0, 2, 638'428, 245'145, 393'283, 19'218'289, {}},
                {0, 39, 638'428, 15'667, 622'761, 630'562, {}}, {0, 40, 638'444, 7'882, 630'562, 0, {}}},
            25'537'136, 5.206475360828810},
        WorkedCase{"two_loans_two_borrowers_on_remaining_capital", MortgageWithPtz(), 480,
            {{0, 1, 103'931, 51'750, 52'181, 17'947'819, {4'500, 2'250}},
                {0, 2, 103'931, 51'600, 52'331, 17'895'488, {4'487, 2'243}},
                {0, 239, 103'931, 595, 103'336, 103'587, {52, 26}},
                {0, 240, 103'885, 298, 103'587, 0, {26, 13}}, {1, 1, 0, 0, 0, 4'000'000, {1'000, 500}},
                {1, 180, 0, 0, 0, 4'000'000, {1'000, 500}},
                {1, 181, 66'667, 0, 66'667, 3'933'333, {1'000, 500}},
                {1, 240, 66'647, 0, 66'647, 0, {17, 8}}},
            24'943'394 + 4'000'000, 3.278257229753374},
        WorkedCase{"first_period_of_45_days", ConsumerWith45Days(), 48,
            {{0, 1, 26'657, 8'507, 18'150, 981'850, {1'200}}, {0, 2, 23'900, 5'646, 18'254, 963'596, {1'200}},
                {0, 47, 23'900, 272, 23'628, 23'758, {1'200}}, {0, 48, 23'895, 137, 23'758, 0, {1'200}}},
            1'149'952, 7.915738184122068}),
    [](const testing::TestParamInfo<WorkedCase>& info) { return std::string(info.param.name); });

TEST(OfferFigures, TwoBorrowersHaveTheirInsuranceAndTaea)
{
    const OfferFigures figures = FigureOffer(MortgageWithPtz());
    ASSERT_EQ(figures.borrowers.size(), 2U);
    EXPECT_EQ(figures.borrowers[0].insurance, 603'770 + 210'500);
    EXPECT_EQ(figures.borrowers[1].insurance, 301'892 + 105'250);
    EXPECT_NEAR(figures.borrowers[0].taeaPoints, 0.315436078493948, 1e-9);
    EXPECT_NEAR(figures.borrowers[1].taeaPoints, 0.157609525953448, 1e-9);
    EXPECT_NEAR(figures.taegWithoutInsurancePercent, 2.804767170791731, 1e-9);
    // Every instalment falls on the 10th, whole months after the funds.
    ASSERT_TRUE(figures.taegEqualMonthsPercent);
    EXPECT_NEAR(*figures.taegEqualMonthsPercent, 3.278257229753374, 1e-9);
    EXPECT_EQ(figures.fees, 400'000);
    EXPECT_EQ(figures.interest, 24'943'394 - 18'000'000);
    EXPECT_EQ(figures.costOfCredit, figures.interest + 400'000 + 603'770 + 210'500 + 301'892 + 105'250);
    EXPECT_EQ(figures.owed, 22'000'000 + figures.costOfCredit);
}

TEST(OfferFigures, OptionalInsuranceStaysOutOfTheTaeg)
{
    const OfferFigures figures = FigureOffer(ConsumerWith45Days());
    ASSERT_EQ(figures.rateStatus, DatedRateStatus::Found);
    EXPECT_NEAR(figures.taegPercent, figures.taegWithoutInsurancePercent, 1e-12);
    ASSERT_TRUE(figures.taegEqualMonthsPercent);
    EXPECT_NEAR(*figures.taegEqualMonthsPercent, 7.942773267431567, 1e-9);
    ASSERT_TRUE(figures.taegAllInsurancePercent);
    EXPECT_NEAR(*figures.taegAllInsurancePercent, 10.632141611904960, 1e-9);
    EXPECT_NEAR(figures.taeaPoints, 10.632141611904960 - 7.915738184122068, 1e-9);
    EXPECT_EQ(figures.compulsoryInsurance, 0);
    EXPECT_EQ(figures.optionalInsurance, 48 * 1'200);
    ASSERT_TRUE(figures.schedule.loans[0].brokenPeriodDays);
    EXPECT_EQ(*figures.schedule.loans[0].brokenPeriodDays, 45);
}

// The rate of a loan's own instalments, in standard periods, gives back its
// contract rate to the four decimals printed.
struct RoundTripCase {
    const char* name;
    OfferLoan loan;
};

class RoundTrips : public testing::TestWithParam<RoundTripCase> { };

TEST_P(RoundTrips, GiveBackTheContractRate)
{
    LoanOffer offer;
    offer.loans = {GetParam().loan};
    const OfferFigures figures = FigureOffer(offer);
    ASSERT_EQ(figures.rateStatus, DatedRateStatus::Found);
    EXPECT_NEAR(figures.loans[0].nominalPercent, *GetParam().loan.ratePercent, 5e-5);
    EXPECT_NEAR(figures.tegPercent, *GetParam().loan.ratePercent, 5e-5);
}

INSTANTIATE_TEST_SUITE_P(Offers, RoundTrips,
    testing::Values(RoundTripCase{"monthly", Loan(20'000'000, 3.5, 240)},
        RoundTripCase{"quarterly", Loan(20'000'000, 5, 40, Periodicity::Quarterly)},
        RoundTripCase{"half_yearly", Loan(5'000'000, 7.25, 14, Periodicity::HalfYearly)},
        RoundTripCase{"yearly", Loan(30'000'000, 2.1, 15, Periodicity::Yearly)},
        RoundTripCase{"partial_deferral", Deferred(Loan(10'000'000, 4, 120), 24, DeferralKind::Partial)},
        RoundTripCase{"total_deferral", Deferred(Loan(10'000'000, 4, 120), 24, DeferralKind::Total)}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// One monthly loan with fees at signing and a monthly insurance is the loan
// of the other commands: the same table and the same TAEG.
TEST(OfferFigures, MonthlyLoanIsTheOtherCommandsLoan)
{
    LoanOffer offer;
    offer.loans = {Loan(20'000'000, 3.5, 240)};
    offer.fees = {{"frais", 150'000, {}}};
    OfferInsurance insurance;
    insurance.borrower = "A";
    insurance.ratePercent = 0.36;
    offer.insurances = {insurance};
    const OfferFigures figures = FigureOffer(offer);
    const ContractLoan contract = PaymentFromRate(200'000, 3.5, 240);
    const MonthlyInsurance monthly = InsuranceFromRate(contract.capital, 0.36);
    const ScheduleTerms terms = TermsOf(contract, monthly.insurance, 150'000);
    const FlowsRate flows = SolveFlowsRate(FlowsOf(terms, AmortiseTotals(terms)));
    ASSERT_EQ(flows.status, FlowsRateStatus::Found);
    EXPECT_EQ(figures.loans[0].paid, AmortiseTotals(terms).paid);
    EXPECT_EQ(figures.compulsoryInsurance, AmortiseTotals(terms).insurance);
    EXPECT_NEAR(figures.taegPercent / flows.taegPercent, 1, 1e-12);
    EXPECT_NEAR(figures.tegPercent / (1200 * flows.monthlyRate), 1, 1e-12);
}

// The instalment given instead of the rate, 856,07 on 10 000 over 12 months:
// its exact rate (Python: 4,998948662322 % a year) draws the table, each
// instalment paid as given, the last one's interest 3,54 taking the residue
// of the rounding (tableau --mensualite 856,07 gives the same).
TEST(OfferFigures, GivenInstalmentIsPaidAtItsRate)
{
    OfferLoan loan = Loan(1'000'000, 0, 12);
    loan.ratePercent.reset();
    loan.paymentCents = 85'607;
    LoanOffer offer;
    offer.loans = {loan};
    const OfferFigures figures = FigureOffer(offer);
    ASSERT_EQ(figures.rateStatus, DatedRateStatus::Found);
    ExpectRows(figures, {{0, 1, 85'607, 4'166, 81'441, 918'559, {}}, {0, 12, 85'607, 354, 85'253, 0, {}}});
    EXPECT_NEAR(figures.schedule.loans[0].periodRate * 1200, 4.998948662321641, 1e-9);
}

// A fee paid on a date of its own, 25 June 2025 for funds of 10 March: at
// 3 / 12 + 15 / 365 years (Python: 9,050049366770 %, and 9,153774365916 %
// paid with the funds).
TEST(OfferFigures, DatedFeeIsPaidAtItsDate)
{
    LoanOffer offer;
    offer.loans = {Loan(1'000'000, 5, 12)};
    offer.dates.disbursement = CalendarDate{2025, 3, 10};
    offer.fees = {{"courtier", 20'000, CalendarDate{2025, 6, 25}}};
    EXPECT_NEAR(FigureOffer(offer).taegPercent, 9.050049366769860, 1e-9);
    offer.fees[0].date.reset();
    EXPECT_NEAR(FigureOffer(offer).taegPercent, 9.153774365915660, 1e-9);
}

// Insurance on one loan only, and a disbursement one period before the
// first instalment when only that is given.
TEST(OfferFigures, InsuranceOfOneLoanAndTheDisbursementBeforeTheFirstInstalment)
{
    LoanOffer offer;
    offer.loans = {Loan(1'000'000, 5, 12), Loan(500'000, 0, 6)};
    offer.dates.firstInstalment = CalendarDate{2025, 4, 5};
    OfferInsurance insurance = OnRemaining("A", 0.36, 100);
    insurance.loan = 1;
    offer.insurances = {insurance};
    const OfferFigures figures = FigureOffer(offer);
    ASSERT_EQ(figures.rateStatus, DatedRateStatus::Found);
    EXPECT_EQ(figures.schedule.disbursement, (CalendarDate{2025, 3, 5}));
    ExpectRows(figures,
        {{0, 1, 85'607, 4'167, 81'440, 918'560, {0}}, {1, 1, 83'333, 0, 83'333, 416'667, {150}},
            {1, 6, 83'335, 0, 83'335, 0, {25}}});
    EXPECT_EQ(figures.loans[0].insurance, 0);
}

struct RefusedCase {
    const char* name;
    LoanOffer offer;
    OfferStatus status;
};

class RefusedOffers : public testing::TestWithParam<RefusedCase> { };

TEST_P(RefusedOffers, HaveNoTable)
{
    const OfferFigures figures = FigureOffer(GetParam().offer);
    EXPECT_EQ(figures.status, GetParam().status);
    EXPECT_TRUE(figures.schedule.rows.empty());
}

LoanOffer With(OfferLoan loan)
{
    LoanOffer offer;
    offer.loans = {loan};
    return offer;
}

LoanOffer PaymentAndDeferral()
{
    OfferLoan loan = Deferred(Loan(1'000'000, 0, 12), 2, DeferralKind::Partial);
    loan.ratePercent.reset();
    loan.paymentCents = 90'000;
    return With(loan);
}

LoanOffer FirstInstalmentBeforeFunds()
{
    LoanOffer offer = With(Loan(1'000'000, 5, 12));
    offer.dates = {CalendarDate{2025, 3, 1}, CalendarDate{2025, 2, 1}};
    return offer;
}

LoanOffer CoverageAbove100()
{
    LoanOffer offer = With(Loan(1'000'000, 5, 12));
    offer.insurances = {OnRemaining("A", 0.3, 101)};
    return offer;
}

INSTANTIATE_TEST_SUITE_P(Offers, RefusedOffers,
    testing::Values(RefusedCase{"no_loan", LoanOffer{}, OfferStatus::NoLoan},
        RefusedCase{"no_capital", With(Loan(0, 5, 12)), OfferStatus::CapitalNotPositive},
        RefusedCase{"negative_rate", With(Loan(1'000'000, -1, 12)), OfferStatus::RateNegative},
        RefusedCase{"deferral_of_every_period",
            With(Deferred(Loan(1'000'000, 5, 12), 12, DeferralKind::Partial)), OfferStatus::DeferralTooLong},
        RefusedCase{"payment_with_deferral", PaymentAndDeferral(), OfferStatus::PaymentWithDeferral},
        RefusedCase{
            "first_instalment_before_funds", FirstInstalmentBeforeFunds(), OfferStatus::DatesOutOfOrder},
        RefusedCase{"coverage_above_100", CoverageAbove100(), OfferStatus::InsuranceNotValid},
        RefusedCase{"too_many_periods", With(Loan(1'000'000, 5, 12'001)), OfferStatus::PeriodsOutOfRange}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(LegalRatePercent, RoundsTheSecondDecimalHalfUp)
{
    EXPECT_EQ(LegalRatePercent(3.25), 3.3);
    EXPECT_EQ(LegalRatePercent(3.2499), 3.2);
    EXPECT_EQ(LegalRatePercent(7.9157), 7.9);
    EXPECT_EQ(LegalRatePercent(7.95), 8.0);
}

} // namespace
} // namespace morvanel
