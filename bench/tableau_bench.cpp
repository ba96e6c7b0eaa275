// SPDX-License-Identifier: GPL-3.0-or-later
// tableau on the longest schedule: 12,000 months of a loan with insurance
// and fees, written as aligned text and as CSV to a stream that keeps
// nothing, beside the schedule drawn alone.
#include "bench/discard_stream.h"
#include "calc/amortisation.h"
#include "cli/table_writer.h"

#include <benchmark/benchmark.h>

#include <ostream>

namespace morvanel {
namespace {

// 500,000 at 3 % a year over 12,000 months, with an insurance and fees.
ScheduleTerms LongestTerms()
{
    ScheduleTerms terms;
    terms.capital = 50'000'000;
    terms.payment = 125'010;
    terms.months = maxLoanMonths;
    terms.monthlyRate = 0.0025;
    terms.insurance = 4'500;
    terms.fees = 150'000;
    return terms;
}

template <bool csv> void Tableau(benchmark::State& state)
{
    const ScheduleTerms terms = LongestTerms();
    Discard discard;
    std::ostream out(&discard);
    for (auto _ : state) {
        if constexpr (csv)
            benchmark::DoNotOptimize(WriteAmortisationCsv(out, terms));
        else
            benchmark::DoNotOptimize(WriteAmortisationText(out, terms, ","));
    }
    state.SetItemsProcessed(state.iterations() * terms.months);
}

void ScheduleAlone(benchmark::State& state)
{
    const ScheduleTerms terms = LongestTerms();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Amortise(terms, [](const AmortisationRow& row) { benchmark::DoNotOptimize(row); }));
    state.SetItemsProcessed(state.iterations() * terms.months);
}

BENCHMARK(Tableau<false>)->Name("TableauText")->Unit(benchmark::kMillisecond);
BENCHMARK(Tableau<true>)->Name("TableauCsv")->Unit(benchmark::kMillisecond);
BENCHMARK(ScheduleAlone)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace morvanel
