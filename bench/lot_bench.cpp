// SPDX-License-Identifier: GPL-3.0-or-later
// lot on a million loans held in memory, on one thread and on every core,
// with and without the window's figures, beside its floors on the same
// loans: the computation alone (AnswerLoan on the loans as numbers, and with
// the window's figures their searches side by side, on one thread) and the
// input and output alone (reading the same CSV into lines, writing the same
// bytes that lot writes). WindowSearches compares the window's rate search one
// loan after another with the searches side by side.
#include "bench/discard_stream.h"
#include "bench/generated_loans.h"
#include "calc/loan_answer.h"
#include "calc/rate_lanes.h"
#include "calc/rate_outcome.h"
#include "cli/batch.h"
#include "cli/line_blocks.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace morvanel {
namespace {

// What lot writes for the loans, with and without the window's figures.
std::string LotOutput(bool window)
{
    std::istringstream in(BenchLoans().csv);
    std::ostringstream out;
    std::ostringstream err;
    BatchOptions options;
    options.window = window;
    options.threads = std::thread::hardware_concurrency();
    RunBatch(in, out, err, options);
    return out.str();
}

void Lot(benchmark::State& state, bool window)
{
    Discard discard;
    std::ostream out(&discard);
    std::ostream err(&discard);
    BatchOptions options;
    options.window = window;
    options.threads = state.range(0) == 0 ? std::thread::hardware_concurrency() : state.range(0);
    const std::string& csv = BenchLoans().csv; // made before the clock starts
    for (auto _ : state) {
        std::istringstream in(csv);
        benchmark::DoNotOptimize(RunBatch(in, out, err, options));
    }
    state.SetItemsProcessed(state.iterations() * benchLoanCount);
    state.counters["threads"] = static_cast<double>(options.threads);
}

void ComputationAlone(benchmark::State& state, bool window)
{
    std::vector<LoanQuestion> questions;
    for (const GeneratedLoan& loan : BenchLoans().values) {
        LoanQuestion q;
        q.capital = loan.capital;
        q.payment = loan.payment;
        q.months = loan.months;
        q.fees = loan.fees;
        q.insurance = loan.insurance;
        questions.push_back(q);
    }
    std::vector<LoanFigures> figures(window ? questions.size() : 0);
    std::vector<RateOutcome> outcomes(figures.size());
    for (auto _ : state) {
        for (const LoanQuestion& q : questions)
            benchmark::DoNotOptimize(AnswerLoan(q, true));
        if (!window)
            continue;
        for (std::size_t i = 0; i < questions.size(); ++i)
            figures[i] = {.capital = questions[i].capital,
                .payment = questions[i].payment,
                .months = questions[i].months};
        CalculateRates(figures, outcomes);
        benchmark::DoNotOptimize(outcomes.data());
    }
    state.SetItemsProcessed(state.iterations() * benchLoanCount);
}

// Reading the file's lines as lot reads them, and writing what it writes.
void InputAndOutputAlone(benchmark::State& state, bool window)
{
    const std::string written = LotOutput(window);
    Discard discard;
    std::ostream out(&discard);
    for (auto _ : state) {
        std::istringstream in(BenchLoans().csv);
        LineBlocks blocks(in, "l'entrée");
        std::string line;
        std::string note;
        blocks.NextLine(line, note);
        std::size_t lines = 0;
        while (const auto block = blocks.NextBlock()) {
            std::string converted;
            lines += BlockLines(*block, converted).size();
        }
        benchmark::DoNotOptimize(lines);
        for (std::size_t at = 0; at < written.size();) {
            const std::size_t end = written.find('\n', at) + 1;
            out.write(written.data() + at, static_cast<std::streamsize>(end - at));
            at = end;
        }
    }
    state.SetItemsProcessed(state.iterations() * benchLoanCount);
}

void WindowSearches(benchmark::State& state, bool sideBySide)
{
    std::vector<LoanFigures> loans;
    for (const GeneratedLoan& loan : BenchLoans().values)
        loans.push_back({.capital = loan.capital, .payment = loan.payment, .months = loan.months});
    std::vector<LoanFigures*> pointers;
    for (LoanFigures& loan : loans)
        pointers.push_back(&loan);
    std::vector<RateStatus> statuses(loans.size());
    std::int64_t passes = 0;
    for (auto _ : state) {
        if (sideBySide) {
            ComputeRates(pointers, statuses);
        } else {
            for (std::size_t i = 0; i < loans.size(); ++i)
                statuses[i] = ComputeRate(loans[i]);
        }
        benchmark::DoNotOptimize(statuses.data());
    }
    for (const LoanFigures& loan : loans)
        passes += loan.iterations;
    state.SetItemsProcessed(state.iterations() * benchLoanCount);
    state.counters["passes"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(passes), benchmark::Counter::kIsRate);
}

// Threads 0: one per core.
BENCHMARK_CAPTURE(Lot, exact, false)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Lot, window, true)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ComputationAlone, exact, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ComputationAlone, window, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(InputAndOutputAlone, exact, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(InputAndOutputAlone, window, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WindowSearches, oneByOne, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WindowSearches, sideBySide, true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace morvanel
