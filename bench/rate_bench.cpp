// SPDX-License-Identifier: GPL-3.0-or-later
// The rate search beside as many bare powers as it makes passes: a pass costs
// one power and a few operations. Each pass needs the rate of the one before,
// so the powers of the search cannot overlap; BarePowChained makes each bare
// power wait for the one before in the same way, BarePow lets them overlap.
// ExactRate is the command line's own rate search on the same loans.
#include "calc/loan_figures.h"
#include "cli/exact_rate.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace morvanel {
namespace {

struct Loan {
    const char* name;
    double capital;
    double payment;
    double months;
};

constexpr Loan loans[] = {
    {"10000/59.96/360", 10'000, 59.96, 360},
    {"50000/480/120", 50'000, 480, 120},
    {"50000000/480000/120", 50'000'000, 480'000, 120},
    {"10000/860.66/12", 10'000, 860.66, 12},
    {"1000/510/2", 1'000, 510, 2},
    {"50000/417/120", 50'000, 417, 120},
    {"50000/416.70/120 (pass limit)", 50'000, 416.70, 120},
};

LoanFigures Figures(const Loan& loan)
{
    LoanFigures figures;
    figures.capital = loan.capital;
    figures.payment = loan.payment;
    figures.months = loan.months;
    return figures;
}

void ComputeRateBench(benchmark::State& state, const Loan& loan)
{
    LoanFigures figures = Figures(loan);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeRate(figures));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * figures.iterations);
    state.counters["passes"] = figures.iterations;
}

void ExactRateBench(benchmark::State& state, const Loan& loan)
{
    ExactRate found{};
    for (auto _ : state) {
        found = SolveExactRate(loan.capital, loan.payment, loan.months);
        benchmark::DoNotOptimize(found);
    }
    state.counters["iterations"] = found.iterations;
}

// The same number of powers, on the base and exponent of the search's final rate.
template <bool chained> void BarePowBench(benchmark::State& state, const Loan& loan)
{
    LoanFigures figures = Figures(loan);
    ComputeRate(figures);
    const int passes = figures.iterations;
    double base = 1.0 + figures.monthlyRate;
    const double exponent = figures.months;
    for (auto _ : state) {
        for (int pass = 0; pass < passes; ++pass) {
            benchmark::DoNotOptimize(base);
            double power = std::pow(base, exponent);
            benchmark::DoNotOptimize(power);
            if constexpr (chained) {
                // Tells the compiler that the next base depends on this power,
                // without changing its value or adding an instruction.
                asm volatile("" : "+x"(base) : "x"(power));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * passes);
    state.counters["passes"] = passes;
}

const bool registered = [] {
    for (const Loan& loan : loans) {
        benchmark::RegisterBenchmark(
            (std::string("ComputeRate/") + loan.name).c_str(), ComputeRateBench, loan);
        benchmark::RegisterBenchmark((std::string("ExactRate/") + loan.name).c_str(), ExactRateBench, loan);
        benchmark::RegisterBenchmark(
            (std::string("BarePow/") + loan.name).c_str(), BarePowBench<false>, loan);
        benchmark::RegisterBenchmark(
            (std::string("BarePowChained/") + loan.name).c_str(), BarePowBench<true>, loan);
    }
    return true;
}();

} // namespace
} // namespace morvanel
