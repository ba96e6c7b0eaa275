// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's costs. LotCommand runs lot on a million loans held in
// memory (reading the CSV, the window's rate search, the exact rate search,
// writing the CSV), BareCalculation the calculation alone on the same loans:
// the window's feasibility test and ComputeRate, then SolveExactRate and the
// TAEG. The ratio of their times is what reading and writing add;
// BareCalculationAndWindowTexts adds the window's five result texts, which
// the command writes as the window does. On the same loans, BankSchedule is
// the bank's schedule to the cent at the exact rate, its totals alone (the
// cost of the interest), ExactRateAlone the exact rate search it needs, and
// ContractLoan the instalment, its schedule and the TAEG of its flows from
// the contract rate.
#include "calc/amortisation.h"
#include "calc/contract_loan.h"
#include "calc/exact_rate.h"
#include "calc/flows_rate.h"
#include "calc/loan_figures.h"
#include "calc/window_texts.h"
#include "cli/batch.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace morvanel {
namespace {

constexpr int loanCount = 1'000'000;

struct GeneratedLoan {
    double capital;
    double payment;
    double months;
    double ratePercent; // the contract rate the payment comes from
};

// Loans as offers have them: 5,000 to 500,000 in hundreds, 1 to 25 years, 0.5
// to 12 % a year, the payment rounded up to the cent so that it repays the
// capital. One in three has its duration in years.
struct Loans {
    std::vector<GeneratedLoan> values;
    std::string csv;
};

const Loans& GeneratedLoans()
{
    static const Loans loans = [] {
        Loans made;
        std::mt19937_64 random(12);
        std::uniform_int_distribution<int> hundreds(50, 5'000);
        std::uniform_int_distribution<int> years(1, 25);
        std::uniform_real_distribution<double> annualRate(0.005, 0.12);
        made.csv = "capital;mensualite;duree;unite\n";
        for (int i = 0; i < loanCount; ++i) {
            const double capital = 100.0 * hundreds(random);
            const int duration = years(random);
            const double rate = annualRate(random) / 12;
            const bool inYears = i % 3 == 0;
            const double months = 12.0 * duration;
            const double payment
                = std::ceil(100 * capital * rate / -std::expm1(-months * std::log1p(rate))) / 100;
            made.values.push_back({capital, payment, months, 1200 * rate});
            std::ostringstream line;
            line.precision(17);
            line << capital << ';' << payment << ';' << (inYears ? duration : 12 * duration) << ';'
                 << (inYears ? "année" : "mois") << '\n';
            std::string text = line.str();
            if (i % 2 == 0) // half with the decimal comma
                for (char& c : text)
                    c = c == '.' ? ',' : c;
            made.csv += text;
        }
        return made;
    }();
    return loans;
}

// A stream that keeps nothing, so that the rows are written but not stored.
class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void LotCommand(benchmark::State& state)
{
    const Loans& loans = GeneratedLoans();
    Discard discard;
    std::ostream out(&discard);
    std::ostream err(&discard);
    for (auto _ : state) {
        std::istringstream in(loans.csv);
        benchmark::DoNotOptimize(RunBatch(in, out, err));
    }
    state.SetItemsProcessed(state.iterations() * loanCount);
}

// The calculation of one loan, and with texts the window's five result texts.
template <bool texts> void BareCalculation(benchmark::State& state)
{
    const Loans& loans = GeneratedLoans();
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
    state.SetItemsProcessed(state.iterations() * loanCount);
}

void ExactRateAlone(benchmark::State& state)
{
    const Loans& loans = GeneratedLoans();
    for (auto _ : state) {
        for (const GeneratedLoan& loan : loans.values)
            benchmark::DoNotOptimize(SolveExactRate(loan.capital, loan.payment, loan.months));
    }
    state.SetItemsProcessed(state.iterations() * loanCount);
}

void BankSchedule(benchmark::State& state)
{
    const Loans& loans = GeneratedLoans();
    std::vector<ScheduleTerms> terms;
    std::int64_t rows = 0;
    for (const GeneratedLoan& loan : loans.values) {
        ScheduleTerms t;
        t.capital = *ToCents(loan.capital);
        t.payment = *ToCents(loan.payment);
        t.months = static_cast<std::int64_t>(loan.months);
        t.monthlyRate = SolveExactRate(loan.capital, loan.payment, loan.months).monthlyRate;
        terms.push_back(t);
        rows += t.months;
    }
    for (auto _ : state) {
        for (const ScheduleTerms& t : terms)
            benchmark::DoNotOptimize(AmortiseTotals(t));
    }
    state.SetItemsProcessed(state.iterations() * loanCount);
    state.counters["rows"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(rows), benchmark::Counter::kIsRate);
}

void ContractLoan(benchmark::State& state)
{
    const Loans& loans = GeneratedLoans();
    for (auto _ : state) {
        for (const GeneratedLoan& loan : loans.values) {
            const morvanel::ContractLoan found = PaymentFromRate(loan.capital, loan.ratePercent, loan.months);
            const ScheduleTerms terms = TermsOf(found, 1'000, 50'000);
            benchmark::DoNotOptimize(SolveFlowsRate(FlowsOf(terms, AmortiseTotals(terms))));
        }
    }
    state.SetItemsProcessed(state.iterations() * loanCount);
}

BENCHMARK(LotCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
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
BENCHMARK(BankSchedule)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(ContractLoan)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace
} // namespace morvanel
