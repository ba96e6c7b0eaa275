// SPDX-License-Identifier: GPL-3.0-or-later
// Answering many questions at once: the terms of the searches that each rate
// question asks for are gathered first (AskRateSearches), these are searched
// side by side, and the answer of each question takes the rates found. The
// searches a question asks for depend on its terms alone, never on the rates
// found, so that the answer asks for no search that was not gathered (one that
// was not would be searched on its own), and its figures are AnswerLoan's.
#include "calc/loan_answers.h"

#include "calc/amortisation_lanes.h"
#include "calc/exact_rate_lanes.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <vector>

namespace morvanel {

namespace {

// The distinct searches of one question: their terms, then their rates.
struct QuestionRates {
    std::array<RateTerms, 3> terms{};
    std::array<ExactRate, 3> found{};
    std::size_t count = 0;

    // Where the terms are among those gathered, or count.
    std::size_t Find(double capital, double payment, double months) const
    {
        std::size_t i = 0;
        while (i < count
            && !(terms[i].capital == capital && terms[i].payment == payment && terms[i].months == months))
            ++i;
        return i;
    }
};

// Gathers the terms of the searches asked for; the rate it gives is a
// placeholder.
class Gathering final : public RateSource {
public:
    explicit Gathering(QuestionRates& rates) : rates(rates) { }
    ExactRate Rate(double capital, double payment, double months) override
    {
        if (rates.Find(capital, payment, months) == rates.count) {
            assert(rates.count < rates.terms.size());
            rates.terms[rates.count++] = {capital, payment, months};
        }
        return {ExactRateStatus::Found, 0.01, 1};
    }

private:
    QuestionRates& rates;
};

// Gives back the rates found for the terms gathered, and searches any other.
class Found final : public RateSource {
public:
    explicit Found(const QuestionRates& rates) : rates(rates) { }
    ExactRate Rate(double capital, double payment, double months) override
    {
        const std::size_t i = rates.Find(capital, payment, months);
        return i < rates.count ? rates.found[i] : SolveExactRate(capital, payment, months);
    }

private:
    const QuestionRates& rates;
};

// A contract loan whose instalment or duration is asked: one schedule.
bool DrawsOneSchedule(const LoanQuestion& q)
{
    return q.unknown == Unknown::Payment || q.unknown == Unknown::Duration;
}

// The terms of those loans, in the questions' order, and the totals of their
// schedules drawn side by side (none for a loan refused before its schedule).
struct ContractSchedules {
    std::vector<ContractTerms> terms;
    std::vector<AmortisationTotals> totals;
};

ContractSchedules DrawContractSchedules(std::span<const LoanQuestion> questions)
{
    ContractSchedules schedules;
    std::vector<ScheduleTerms> drawn;
    for (const LoanQuestion& q : questions) {
        if (!DrawsOneSchedule(q))
            continue;
        schedules.terms.push_back(ContractTermsOf(q));
        if (schedules.terms.back().schedule)
            drawn.push_back(*schedules.terms.back().schedule);
    }
    std::vector<AmortisationTotals> totals(drawn.size());
    AmortiseTotalsInLanes(drawn, totals);
    schedules.totals.resize(schedules.terms.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < schedules.terms.size(); ++i) {
        if (schedules.terms[i].schedule)
            schedules.totals[i] = totals[next++];
    }
    return schedules;
}

} // namespace

void AnswerLoans(std::span<const LoanQuestion> questions, bool withCosts, std::span<LoanAnswer> answers)
{
    assert(answers.size() == questions.size());
    std::vector<QuestionRates> rates(questions.size());
    std::vector<RateTerms> terms;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        if (questions[i].unknown != Unknown::Rate)
            continue;
        Gathering gathering(rates[i]);
        AskRateSearches(questions[i], withCosts, gathering);
        terms.insert(terms.end(), rates[i].terms.begin(), rates[i].terms.begin() + rates[i].count);
    }
    std::vector<ExactRate> found(terms.size());
    SolveExactRates(terms, found);
    const ContractSchedules contracts = DrawContractSchedules(questions);
    std::size_t next = 0;
    std::size_t nextSchedule = 0;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        if (DrawsOneSchedule(questions[i])) {
            const ContractTerms& loan = contracts.terms[nextSchedule];
            answers[i] = AnswerContract(questions[i], withCosts, loan, contracts.totals[nextSchedule++]);
            continue;
        }
        if (questions[i].unknown != Unknown::Rate) {
            answers[i] = AnswerLoan(questions[i], withCosts);
            continue;
        }
        for (std::size_t k = 0; k < rates[i].count; ++k)
            rates[i].found[k] = found[next++];
        Found given(rates[i]);
        answers[i] = AnswerLoan(questions[i], withCosts, given);
    }
}

} // namespace morvanel
