// SPDX-License-Identifier: GPL-3.0-or-later
// The rate search beside its floors, on the same loans. A pass costs one power
// and a few operations, and needs the rate of the pass before, so the passes
// cannot overlap:
// - PowChain makes as many powers as the search makes passes, on the base and
//   exponent of its final rate, each base taken from the power before by one
//   exact operation: each power waits for the one before, as in the search;
// - LocalSearch is the search's own arithmetic, the same operations in the same
//   grouping, with the figures in local variables and without the failure
//   checks: the floor that ComputeRate can reach while keeping its results. It
//   must make the same passes and end on the same figures, or it reports an error;
// - BarePow makes the same powers with nothing chaining them, so the processor
//   overlaps them: the throughput of pow, not what a pass waits for.
// ExactRate is the command line's own rate search on the same loans.
#include "calc/exact_rate.h"
#include "calc/loan_figures.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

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

// The loan's figures after the search.
LoanFigures Searched(const Loan& loan)
{
    LoanFigures figures;
    figures.capital = loan.capital;
    figures.payment = loan.payment;
    figures.months = loan.months;
    ComputeRate(figures);
    return figures;
}

void Count(benchmark::State& state, int passes)
{
    state.SetItemsProcessed(state.iterations() * passes);
    state.counters["passes"] = passes;
}

void ComputeRateBench(benchmark::State& state, const Loan& loan)
{
    LoanFigures figures = Searched(loan);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeRate(figures));
        benchmark::ClobberMemory();
    }
    Count(state, figures.iterations);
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

struct LocalFigures {
    double totalCost;
    double costPercent;
    double monthlyRate;
    double checkPayment;
    double annualRate;
    int passes;
};

// ComputeRate's operations, grouped as there, on local variables only.
LocalFigures LocalSearch(double capital, double payment, double months)
{
    LocalFigures f{};
    f.totalCost = (months * payment) - capital;
    f.costPercent = (100.0 * f.totalCost) / capital;
    double monthlyRate = f.totalCost / (capital * months);
    double checkPayment = 0;
    double shortfall = 0;
    int passes = 0;
    do {
        if (passes == 32'767)
            break;
        ++passes;
        const double power = std::pow(1.0 + monthlyRate, months);
        const double annuity = 1.0 - 1.0 / power;
        checkPayment = (capital * monthlyRate) / annuity;
        shortfall = payment - checkPayment;
        const double step = (monthlyRate * shortfall) / payment;
        monthlyRate = monthlyRate + step;
    } while (shortfall > 0.0001);
    f.monthlyRate = monthlyRate;
    f.checkPayment = checkPayment;
    f.annualRate = monthlyRate * 1200.0;
    f.passes = passes;
    return f;
}

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Whether the local search made the passes of ComputeRate and ended on its
// figures, bit for bit (after the pass limit, ComputeRate leaves annualRate).
bool SameSearch(const LocalFigures& local, const LoanFigures& figures)
{
    return local.passes == figures.iterations && SameBits(local.totalCost, figures.totalCost)
        && SameBits(local.costPercent, figures.costPercent)
        && SameBits(local.monthlyRate, figures.monthlyRate)
        && SameBits(local.checkPayment, figures.checkPayment)
        && (figures.iterations == 32'767 || SameBits(local.annualRate, figures.annualRate));
}

void LocalSearchBench(benchmark::State& state, const Loan& loan)
{
    const LoanFigures figures = Searched(loan);
    if (!SameSearch(LocalSearch(loan.capital, loan.payment, loan.months), figures)) {
        state.SkipWithError("the local search does not make ComputeRate's passes");
        return;
    }
    double capital = loan.capital;
    for (auto _ : state) {
        // Hidden from the compiler, so that nothing is computed once for all.
        benchmark::DoNotOptimize(capital);
        benchmark::DoNotOptimize(LocalSearch(capital, loan.payment, loan.months));
    }
    Count(state, figures.iterations);
}

void PowChainBench(benchmark::State& state, const Loan& loan)
{
    const LoanFigures figures = Searched(loan);
    const int passes = figures.iterations;
    const double start = 1.0 + figures.monthlyRate;
    const double exponent = figures.months;
    double base = start;
    for (auto _ : state) {
        for (int pass = 0; pass < passes; ++pass) {
            const double power = std::pow(base, exponent);
            // With base and exponent above 1 the power is above the base: the
            // smaller of the two is the base again, exactly, once the power is known.
            base = power < base ? power : base;
        }
    }
    benchmark::DoNotOptimize(base);
    if (base != start)
        state.SkipWithError("the chain changed the base");
    Count(state, passes);
}

void BarePowBench(benchmark::State& state, const Loan& loan)
{
    const LoanFigures figures = Searched(loan);
    const int passes = figures.iterations;
    double base = 1.0 + figures.monthlyRate;
    const double exponent = figures.months;
    for (auto _ : state) {
        for (int pass = 0; pass < passes; ++pass) {
            benchmark::DoNotOptimize(base);
            double power = std::pow(base, exponent);
            benchmark::DoNotOptimize(power);
        }
    }
    Count(state, passes);
}

const bool registered = [] {
    for (const Loan& loan : loans) {
        benchmark::RegisterBenchmark(
            (std::string("ComputeRate/") + loan.name).c_str(), ComputeRateBench, loan);
        benchmark::RegisterBenchmark((std::string("ExactRate/") + loan.name).c_str(), ExactRateBench, loan);
        benchmark::RegisterBenchmark(
            (std::string("LocalSearch/") + loan.name).c_str(), LocalSearchBench, loan);
        benchmark::RegisterBenchmark((std::string("PowChain/") + loan.name).c_str(), PowChainBench, loan);
        benchmark::RegisterBenchmark((std::string("BarePow/") + loan.name).c_str(), BarePowBench, loan);
    }
    return true;
}();

} // namespace
} // namespace morvanel
