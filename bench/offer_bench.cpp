// SPDX-License-Identifier: GPL-3.0-or-later
// offre on the example offers shipped: the whole command (the file read,
// drawn, its rates solved and its text written), its figures alone, and its
// table written, on the largest example, a mortgage with a PTZ (480 rows);
// and verifier --tableau-banque on that table as offre --tableau --csv writes
// it: read, compared, and compared with every interest a cent off, which
// the diagnosis tries every rule and rate on.
#include "calc/offer_figures.h"
#include "cli/bank_table_file.h"
#include "cli/bank_table_report.h"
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

struct BankTable {
    LoanOffer offer = *ReadOffer(ExampleOffer("immobilier_ptz.toml"), "immobilier_ptz.toml").offer;
    OfferFigures figures = FigureOffer(offer);
    std::string csv = OfferTableCsv(offer, figures);
    std::vector<BankRow> Rows() const
    {
        std::istringstream in(csv);
        return ReadBankTable(in, "banque.csv").rows;
    }
};

void BankTableRead(benchmark::State& state)
{
    const BankTable table;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.Rows().size());
}
BENCHMARK(BankTableRead)->Unit(benchmark::kMicrosecond);

void BankTableCompared(benchmark::State& state, bool centOff)
{
    const BankTable table;
    std::vector<BankRow> rows = table.Rows();
    for (BankRow& row : rows)
        row.interest += centOff ? 1 : 0;
    for (auto _ : state) {
        std::string text;
        benchmark::DoNotOptimize(
            AppendBankTableCheck(table.offer, table.figures.schedule, rows, "banque.csv", ",", text));
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK_CAPTURE(BankTableCompared, same, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BankTableCompared, diagnosed, true)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace morvanel
