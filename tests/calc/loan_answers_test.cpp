// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of many questions answered at once against AnswerLoan one by one,
// and of the searches that an answer asks for.
#include "calc/loan_answers.h"

#include "calc/exact_rate_lanes.h"
#include "tests/calc/loan_question.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace morvanel {
namespace {

using test::Question;

bool Same(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void ExpectSameAnswer(const LoanAnswer& a, const LoanAnswer& b)
{
    EXPECT_EQ(a.status, b.status);
    EXPECT_TRUE(Same(a.capital, b.capital));
    EXPECT_TRUE(Same(a.payment, b.payment));
    EXPECT_TRUE(Same(a.months, b.months));
    EXPECT_EQ(a.lastPaymentCents, b.lastPaymentCents);
    EXPECT_TRUE(Same(a.monthlyRate, b.monthlyRate));
    EXPECT_TRUE(Same(a.nominalRatePercent, b.nominalRatePercent));
    EXPECT_TRUE(Same(a.actuarialRatePercent, b.actuarialRatePercent));
    EXPECT_EQ(a.interestCents, b.interestCents);
    EXPECT_TRUE(Same(a.interestPercent, b.interestPercent));
    EXPECT_EQ(a.feesCents, b.feesCents);
    EXPECT_EQ(a.insuranceCents, b.insuranceCents);
    EXPECT_EQ(a.costOfCreditCents, b.costOfCreditCents);
    EXPECT_EQ(a.owedCents, b.owedCents);
    EXPECT_TRUE(Same(a.legalTegPercent, b.legalTegPercent));
    EXPECT_TRUE(Same(a.legalTaegPercent, b.legalTaegPercent));
    EXPECT_TRUE(Same(a.taegWithoutInsurancePercent, b.taegWithoutInsurancePercent));
    EXPECT_TRUE(Same(a.taeaPoints, b.taeaPoints));
    EXPECT_EQ(a.minPaymentCents, b.minPaymentCents);
    EXPECT_TRUE(Same(a.minMonths, b.minMonths));
}

void ExpectAsAnswerLoan(const std::vector<LoanQuestion>& questions)
{
    for (const bool withCosts : {false, true}) {
        std::vector<LoanAnswer> answers(questions.size());
        AnswerLoans(questions, withCosts, answers);
        for (std::size_t i = 0; i < questions.size(); ++i) {
            SCOPED_TRACE(testing::Message() << i << (withCosts ? " with costs" : ""));
            ExpectSameAnswer(answers[i], AnswerLoan(questions[i], withCosts));
        }
    }
}

LoanQuestion InsuranceRate(LoanQuestion q, double ratePercent)
{
    q.insuranceRatePercent = ratePercent;
    return q;
}

// Rate questions with and without fees and insurance, 0 % loans, loans that
// have no rate or no costs, and the questions at a contract rate among them.
TEST(AnswerLoans, GiveTheAnswersOfAnswerLoan)
{
    ExpectAsAnswerLoan({Question(Unknown::Rate, 50'000, 480, 120, 0, 500, 10),
        Question(Unknown::Rate, 50'000, 480, 120), Question(Unknown::Rate, 50'000, 480, 120, 0, 500),
        Question(Unknown::Rate, 50'000, 480, 120, 0, 0, 10),
        InsuranceRate(Question(Unknown::Rate, 200'000, 1'159.92, 240, 0, 1'500), 0.36),
        Question(Unknown::Rate, 150'000, 625, 240, 0, 1'000), Question(Unknown::Rate, 50'000, 400, 120),
        Question(Unknown::Rate, 50'000, 480, 120.5, 0, 100, 5), Question(Unknown::Rate, 1'000, 3'000, 0.5),
        Question(Unknown::Rate, 1'000, 1e300, 2), Question(Unknown::Rate, 50'000, 480, 120, 0, 50'000),
        Question(Unknown::Payment, 200'000, 0, 240, 3.5, 1'500, 60),
        Question(Unknown::Capital, 0, 1'000, 300, 3.5), Question(Unknown::Duration, 150'000, 900, 0, 3.2),
        Question(Unknown::Duration, 10'000, 41, 0, 5),
        Question(Unknown::Rate, 9'827.37, 3'275.79, 3, 0, 20)});
}

// Random loans as files have them, a third with fees, half with insurance.
TEST(AnswerLoans, GiveRandomLoansTheAnswersOfAnswerLoan)
{
    std::mt19937_64 random(28);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<LoanQuestion> questions;
    for (int i = 0; i < 3'000; ++i) {
        const double capital = std::round(5'000 + 500'000 * unit(random));
        const double months = std::floor(12 + 300 * unit(random));
        const double rate = (0.001 + 0.2 * unit(random)) / 12;
        const double payment
            = std::ceil(100 * capital * rate / -std::expm1(-months * std::log1p(rate))) / 100;
        questions.push_back(Question(
            Unknown::Rate, capital, payment, months, 0, i % 3 == 0 ? 800 : 0, i % 2 == 0 ? 25.5 : 0));
    }
    ExpectAsAnswerLoan(questions);
}

// Contract loans of every unknown, with and without costs, a few of them
// refused: the instalment too small, the duration too long, the fees too high.
TEST(AnswerLoans, GiveRandomContractLoansTheAnswersOfAnswerLoan)
{
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> unit(0, 1);
    const std::array unknowns{Unknown::Payment, Unknown::Capital, Unknown::Duration};
    std::vector<LoanQuestion> questions;
    for (int i = 0; i < 3'000; ++i) {
        const double capital = std::round(100 * (1'000 + 500'000 * unit(random))) / 100;
        const double payment = std::round(100 * (50 + 5'000 * unit(random))) / 100;
        const double months = std::floor(1 + 480 * unit(random));
        const double rate = i % 10 == 0 ? 0 : std::round(1'000 * 12 * unit(random)) / 1'000;
        const double fees = i % 4 == 0 ? 0 : std::round(capital * 1.02 * unit(random));
        const double insurance = i % 3 == 0 ? 0 : std::round(100 * 80 * unit(random)) / 100;
        questions.push_back(Question(
            unknowns[static_cast<std::size_t>(i) % 3], capital, payment, months, rate, fees, insurance));
    }
    ExpectAsAnswerLoan(questions);
}

// Counts the searches asked for, and the distinct ones.
class Counting final : public RateSource {
public:
    ExactRate Rate(double capital, double payment, double months) override
    {
        ++asked;
        const RateTerms terms{capital, payment, months};
        bool seen = false;
        for (const RateTerms& t : distinct)
            seen = seen || (t.capital == capital && t.payment == payment && t.months == months);
        if (!seen)
            distinct.push_back(terms);
        return SolveExactRate(capital, payment, months);
    }
    int asked = 0;
    std::vector<RateTerms> distinct;
};

// The fees' rate is the loan's own without fees, and the global rate the
// fees' without insurance: the same terms, which need one search.
TEST(AnswerLoan, AsksOnlyForTheSearchesItsCostsMake)
{
    const struct {
        double fees;
        double insurance;
        std::size_t searches;
    } cases[] = {{0, 0, 1}, {500, 0, 2}, {0, 10, 2}, {500, 10, 3}};
    for (const auto& c : cases) {
        Counting counting;
        AnswerLoan(Question(Unknown::Rate, 50'000, 480, 120, 0, c.fees, c.insurance), true, counting);
        EXPECT_EQ(counting.asked, 3);
        EXPECT_EQ(counting.distinct.size(), c.searches) << c.fees << " " << c.insurance;
    }
}

} // namespace
} // namespace morvanel
