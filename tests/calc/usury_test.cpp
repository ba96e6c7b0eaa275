// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the usury rules: the category of a loan at the bounds of the
// categories (L314-6 and the Banque de France's series: consumer credit up
// to 3 000 €, to 6 000 €, above; home loans at a fixed rate under 10 years,
// under 20, 20 and more; variable; bridging), the purpose by default, and the
// verdict against a small table of this test's own, its margins worked out
// by hand in hundredths of a point.
#include "calc/usury.h"

#include "calc/loan_offer.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

namespace morvanel {
namespace {

using test::PrintTo;
using Category = UsuryCategory;

struct CategoryCase {
    const char* name;
    LoanPurpose purpose;
    std::int64_t capitalCents;
    std::int64_t months;
    RateKind rate;
    Category expected;
};

class Categories : public testing::TestWithParam<CategoryCase> { };

TEST_P(Categories, FollowTheBoundsOfTheSeries)
{
    const CategoryCase& c = GetParam();
    EXPECT_EQ(UsuryCategoryOf(c.purpose, c.capitalCents, c.months, c.rate), c.expected);
}

constexpr auto consumer = LoanPurpose::Consumer;
constexpr auto home = LoanPurpose::Home;
constexpr auto fixed = RateKind::Fixed;
constexpr auto variable = RateKind::Variable;

INSTANTIATE_TEST_SUITE_P(Usury, Categories,
    testing::Values(
        CategoryCase{"consumer_3000_exactly", consumer, 300'000, 12, fixed, Category::ConsumerUpTo3000},
        CategoryCase{
            "consumer_one_cent_above_3000", consumer, 300'001, 12, fixed, Category::Consumer3000To6000},
        CategoryCase{"consumer_6000_exactly", consumer, 600'000, 60, variable, Category::Consumer3000To6000},
        CategoryCase{
            "consumer_one_cent_above_6000", consumer, 600'001, 60, fixed, Category::ConsumerAbove6000},
        CategoryCase{"consumer_long_and_large", consumer, 7'500'000, 300, fixed, Category::ConsumerAbove6000},
        CategoryCase{"home_119_months", home, 10'000'000, 119, fixed, Category::HomeFixedUnder10Years},
        CategoryCase{"home_10_years", home, 10'000'000, 120, fixed, Category::HomeFixed10To20Years},
        CategoryCase{"home_239_months", home, 10'000'000, 239, fixed, Category::HomeFixed10To20Years},
        CategoryCase{"home_20_years", home, 10'000'000, 240, fixed, Category::HomeFixed20YearsAndMore},
        CategoryCase{"home_small_and_short", home, 100'000, 24, fixed, Category::HomeFixedUnder10Years},
        CategoryCase{"home_variable_any_duration", home, 10'000'000, 300, variable, Category::HomeVariable},
        CategoryCase{"bridging", LoanPurpose::Bridging, 10'000'000, 24, variable, Category::Bridging}),
    [](const auto& info) { return std::string(info.param.name); });

// Without objet, a loan above 75 000 € is a home loan, up to it consumer credit.
TEST(Usury, PurposeByDefaultFollowsTheCeilingOfConsumerCredit)
{
    EXPECT_EQ(DefaultPurpose(7'500'000), LoanPurpose::Consumer);
    EXPECT_EQ(DefaultPurpose(7'500'001), LoanPurpose::Home);
}

// A business loan has no threshold (Code monétaire et financier L313-5-1).
TEST(Usury, ABusinessLoanHasNoCategory)
{
    EXPECT_FALSE(UsuryCategoryOf(LoanPurpose::Business, 20'000'000, 120, RateKind::Fixed));
}

// The offer as a whole: its capitals added up (40 000 + 50 000 > 75 000),
// its longest loan (240 months), variable when one loan is.
TEST(Usury, AnOfferIsClassedByAllItsLoans)
{
    LoanOffer offer;
    offer.loans.resize(2);
    offer.loans[0].capitalCents = 4'000'000;
    offer.loans[0].periods = 120;
    offer.loans[1].capitalCents = 5'000'000;
    offer.loans[1].periods = 20;
    offer.loans[1].periodicity = Periodicity::Yearly;
    EXPECT_EQ(UsuryCategoryOf(offer), Category::HomeFixed20YearsAndMore);
    offer.loans[0].rateKind = RateKind::Variable;
    EXPECT_EQ(UsuryCategoryOf(offer), Category::HomeVariable);
    offer.purpose = LoanPurpose::Consumer;
    EXPECT_EQ(UsuryCategoryOf(offer), Category::ConsumerAbove6000);
    EXPECT_FALSE(UsuryDateOf(offer));
    offer.dates.disbursement = CalendarDate{2025, 3, 10};
    EXPECT_EQ(UsuryDateOf(offer), (CalendarDate{2025, 3, 10}));
    offer.date = CalendarDate{2025, 2, 20};
    EXPECT_EQ(UsuryDateOf(offer), (CalendarDate{2025, 2, 20}));
}

// Two periods of this test, with a gap between them, and no bridging
// threshold in the first.
UsuryTable TestTable()
{
    UsuryPeriod january;
    january.first = {2023, 1, 1};
    january.last = {2023, 1, 31};
    january.thresholdHundredths[static_cast<std::size_t>(Category::HomeFixed20YearsAndMore)] = 357;
    january.source = "janvier";
    UsuryPeriod quarter;
    quarter.first = {2026, 1, 1};
    quarter.last = {2026, 3, 31};
    quarter.thresholdHundredths[static_cast<std::size_t>(Category::HomeFixed20YearsAndMore)] = 513;
    quarter.thresholdHundredths[static_cast<std::size_t>(Category::Bridging)] = 615;
    quarter.source = "trimestre";
    return {january, quarter};
}

struct VerdictCase {
    const char* name;
    Category category;
    CalendarDate date;
    double taegPercent;
    UsuryVerdict::Status status;
    std::int64_t marginHundredths;
    const char* period; // the source of the period named, or "" for none
};

class Verdicts : public testing::TestWithParam<VerdictCase> { };

TEST_P(Verdicts, JudgeTheTaegAgainstTheThresholdOfItsDate)
{
    const VerdictCase& c = GetParam();
    const UsuryTable table = TestTable();
    const UsuryVerdict verdict = JudgeUsury(table, c.category, c.date, c.taegPercent);
    EXPECT_EQ(verdict.status, c.status);
    EXPECT_EQ(verdict.period ? verdict.period->source : "", c.period);
    using Status = UsuryVerdict::Status;
    if (c.status == Status::Below || c.status == Status::Above) {
        EXPECT_EQ(verdict.marginHundredths, c.marginHundredths);
    }
}

using Status = UsuryVerdict::Status;
constexpr auto longHome = Category::HomeFixed20YearsAndMore;

INSTANTIATE_TEST_SUITE_P(Usury, Verdicts,
    testing::Values(
        // 513 − 408,12 = 104,88 hundredths: 1,04 point, rounded down.
        VerdictCase{"below_rounded_down", longHome, {2026, 2, 15}, 4.0812, Status::Below, 104, "trimestre"},
        // 4,08 % is not exactly a double: 105 hundredths all the same.
        VerdictCase{"below_by_a_round_margin", longHome, {2026, 1, 1}, 4.08, Status::Below, 105, "trimestre"},
        // Equal to the threshold does not exceed it.
        VerdictCase{"at_the_threshold", longHome, {2026, 3, 31}, 5.13, Status::Below, 0, "trimestre"},
        // 513 − 513,001 = −0,001: an excess, shown as one hundredth.
        VerdictCase{"just_above", longHome, {2026, 3, 31}, 5.13001, Status::Above, -1, "trimestre"},
        // 357 − 412,5 = −55,5: 0,56 point above.
        VerdictCase{"above_in_a_month", longHome, {2023, 1, 31}, 4.125, Status::Above, -56, "janvier"},
        VerdictCase{"no_threshold_for_the_category", Category::Bridging, {2023, 1, 10}, 3,
            Status::NoThreshold, 0, "janvier"},
        VerdictCase{"in_the_gap", longHome, {2024, 6, 1}, 3, Status::NoThreshold, 0, ""},
        VerdictCase{"after_the_table", longHome, {2026, 4, 1}, 3, Status::AfterTable, 0, "trimestre"},
        VerdictCase{"before_the_table", longHome, {2022, 12, 31}, 3, Status::BeforeTable, 0, "janvier"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvanel
