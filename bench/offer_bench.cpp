// SPDX-License-Identifier: GPL-3.0-or-later
// offre on the example offers shipped: the whole command (the file read,
// drawn, its rates solved and its text written), its figures alone, and its
// table written, on the largest example, a mortgage with a PTZ (480 rows).
#include "calc/offer_figures.h"
#include "cli/offer_file.h"
#include "cli/offer_report.h"
#include "cli/offer_table.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace morvanel {
namespace {

std::string ExampleOffer(const char* name)
{
    std::ifstream in(std::string(OFFERS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WholeCommand(benchmark::State& state, const char* name)
{
    const std::string text = ExampleOffer(name);
    for (auto _ : state) {
        std::istringstream in(text);
        std::ostringstream out, err;
        benchmark::DoNotOptimize(RunOffer(in, name, OfferOptions{}, ",", out, err));
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK_CAPTURE(WholeCommand, immobilier_ptz, "immobilier_ptz.toml")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WholeCommand, consommation_45_jours, "consommation_45_jours.toml")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WholeCommand, professionnel_trimestriel, "professionnel_trimestriel.toml")
    ->Unit(benchmark::kMicrosecond);

void FiguresAlone(benchmark::State& state)
{
    const LoanOffer offer = *ReadOffer(ExampleOffer("immobilier_ptz.toml"), "immobilier_ptz.toml").offer;
    for (auto _ : state)
        benchmark::DoNotOptimize(FigureOffer(offer).taegPercent);
}
BENCHMARK(FiguresAlone)->Unit(benchmark::kMicrosecond);

void TableWritten(benchmark::State& state)
{
    const LoanOffer offer = *ReadOffer(ExampleOffer("immobilier_ptz.toml"), "immobilier_ptz.toml").offer;
    const OfferFigures figures = FigureOffer(offer);
    for (auto _ : state)
        benchmark::DoNotOptimize(OfferTableText(offer, figures, ",").size());
}
BENCHMARK(TableWritten)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace morvanel
