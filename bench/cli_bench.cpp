// SPDX-License-Identifier: GPL-3.0-or-later
// The calculations behind the command line, on a million loans held in
// memory (lot itself is in lot_bench). BareCalculation is the window's
// feasibility test and ComputeRate, then SolveExactRate and the TAEG;
// BareCalculationAndWindowTexts adds the window's five result texts, which
// lot --fenetre writes as the window does. On the same loans, BankSchedule is
// the bank's schedule to the cent at the exact rate, its totals alone (the
// cost of the interest), ExactRateAlone the exact rate search it needs, and
// ContractLoan the instalment, its schedule and the TAEG of its flows from
// the contract rate. ExactRateLanes and BankScheduleLanes are the exact rate
// and the schedule's totals of the same loans, side by side. On the first
// ten thousand, LargestCapital is capacite's largest capital within what the
// debt-ratio rule leaves, each loan's instalment with an insurance of 0,36 %
// a year, beside CapitalFromRate, capital's largest capital of that
// instalment.
#include "bench/generated_loans.h"
#include "calc/amortisation.h"
#include "calc/amortisation_lanes.h"
#include "calc/contract_loan.h"
#include "calc/debt_ratio.h"
#include "calc/exact_rate.h"
#include "calc/exact_rate_lanes.h"
#include "calc/flows_rate.h"
#include "calc/loan_figures.h"
#include "calc/window_texts.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvanel {
namespace {

// The calculation of one loan, and with texts the window's five result texts.
template <bool texts> void BareCalculation(benchmark::State& state)
{
    const GeneratedLoans& loans = BenchLoans();
    for (auto _ : state) {
        for (const GeneratedLoan& loan : loans.values) {
            LoanFigures figures;
            figures.capital = loan.capital;
            figures.payment = loan.payment;
            figures.months = loan.months;
            if (PaymentsExceedCapital(figures))
                benchmark::DoNotOptimize(ComputeRate(figures));
            const ExactRate exact = SolveExactRate(loan.capital, loan.payment, loan.months);
            benchmark::DoNotOptimize(EquivalentAnnualRate(exact.monthlyRate));
            benchmark::DoNotOptimize(figures);
            if constexpr (texts)
                benchmark::DoNotOptimize(ResultTexts(figures, ","));
        }
    }
    state.SetItemsProcessed(state.iterations() * benchLoanCount);
}

void ExactRateAlone(benchmark::State& state)
{
    const GeneratedLoans& loans = BenchLoans();
    for (auto _ : state) {
        for (const GeneratedLoan& loan : loans.values)
            benchmark::DoNotOptimize(SolveExactRate(loan.capital, loan.payment, loan.months));
    }
    state.SetItemsProcessed(state.iterations() * benchLoanCount);
}

// The same searches, exactRateLanes side by side.
void ExactRateLanes(benchmark::State& state)
{
    std::vector<RateTerms> terms;
    for (const GeneratedLoan& loan : BenchLoans().values)
        terms.push_back({loan.capital, loan.payment, loan.months});
    std::vector<ExactRate> rates(terms.size());
    for (auto _ : state) {
        SolveExactRates(terms, rates);
        benchmark::DoNotOptimize(rates.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * benchLoanCount);
}

// The schedules of the loans at their exact rates, and their count of rows.
std::vector<ScheduleTerms> BankTerms(std::int64_t& rows)
{
    std::vector<ScheduleTerms> terms;
    rows = 0;
    for (const GeneratedLoan& loan : BenchLoans().values) {
        ScheduleTerms t;
        t.capital = *ToCents(loan.capital);
        t.payment = *ToCents(loan.payment);
        t.months = static_cast<std::int64_t>(loan.months);
        t.monthlyRate = SolveExactRate(loan.capital, loan.payment, loan.months).monthlyRate;
        terms.push_back(t);
        rows += t.months;
    }
    return terms;
}

void CountRows(benchmark::State& state, std::int64_t rows)
{
    state.SetItemsProcessed(state.iterations() * benchLoanCount);
    state.counters["rows"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(rows), benchmark::Counter::kIsRate);
}

void BankSchedule(benchmark::State& state)
{
    std::int64_t rows = 0;
    const std::vector<ScheduleTerms> terms = BankTerms(rows);
    for (auto _ : state) {
        for (const ScheduleTerms& t : terms)
            benchmark::DoNotOptimize(AmortiseTotals(t));
    }
    CountRows(state, rows);
}

// The same schedules, scheduleLanes side by side.
void BankScheduleLanes(benchmark::State& state)
{
    std::int64_t rows = 0;
    const std::vector<ScheduleTerms> terms = BankTerms(rows);
    std::vector<AmortisationTotals> totals(terms.size());
    for (auto _ : state) {
        AmortiseTotalsInLanes(terms, totals);
        benchmark::DoNotOptimize(totals.data());
        benchmark::ClobberMemory();
    }
    CountRows(state, rows);
}

void ContractLoan(benchmark::State& state)
{
    const GeneratedLoans& loans = BenchLoans();
    for (auto _ : state) {
        for (const GeneratedLoan& loan : loans.values) {
            const morvanel::ContractLoan found = PaymentFromRate(loan.capital, loan.ratePercent, loan.months);
            const ScheduleTerms terms = TermsOf(found, 1'000, 50'000);
            benchmark::DoNotOptimize(SolveFlowsRate(FlowsOf(terms, AmortiseTotals(terms))));
        }
    }
    state.SetItemsProcessed(state.iterations() * benchLoanCount);
}

constexpr std::size_t capacityLoans = 10'000;

// The first loans' whole months, their instalments, in cents, and their rates.
template <typename Find> void OnCapacityLoans(benchmark::State& state, Find find)
{
    const GeneratedLoans& loans = BenchLoans();
    for (auto _ : state) {
        for (std::size_t i = 0; i < capacityLoans; ++i) {
            const GeneratedLoan& loan = loans.values[i];
            const double months = std::max(1.0, std::round(loan.months));
            benchmark::DoNotOptimize(find(ToCents(loan.payment).value_or(1), loan.ratePercent, months));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(capacityLoans));
}

void LargestCapitalWithinTheRule(benchmark::State& state)
{
    OnCapacityLoans(state, [](std::int64_t payment, double ratePercent, double months) {
        return LargestCapital(payment, ratePercent, months, {0, 0.36}).loan.capital;
    });
}

void CapitalOfTheInstalment(benchmark::State& state)
{
    OnCapacityLoans(state, [](std::int64_t payment, double ratePercent, double months) {
        return CapitalFromRate(static_cast<double>(payment) / 100, ratePercent, months).capital;
    });
}

BENCHMARK(LargestCapitalWithinTheRule)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CapitalOfTheInstalment)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareCalculation<false>)
    ->Name("BareCalculation")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(BareCalculation<true>)
    ->Name("BareCalculationAndWindowTexts")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(ExactRateAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(ExactRateLanes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BankSchedule)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BankScheduleLanes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(ContractLoan)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace
} // namespace morvanel
