// SPDX-License-Identifier: GPL-3.0-or-later
// lot on the files that once broke its bounds: a million lines that each get
// the « 50.000 » note beside the same million loans without it (« 50 »), on one thread
// and on every core (the messages must cost no more than the rows); a line
// of 10⁸ characters, refused; and an endless line, as /dev/zero gives.
#include "cli/batch.h"
#include "cli/usable_processors.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <streambuf>
#include <string>

namespace morvanel {
namespace {

// A stream that keeps nothing, so that the rows are written but not stored.
class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// NUL bytes without end.
class Zeros : public std::streambuf {
public:
    Zeros() { setg(zeros.data(), zeros.data(), zeros.data() + zeros.size()); }

protected:
    int_type underflow() override
    {
        setg(zeros.data(), zeros.data(), zeros.data() + zeros.size());
        return 0;
    }

private:
    std::string zeros = std::string(1 << 16, '\0');
};

constexpr int noteLines = 1'000'000;

const std::string& Lines(bool noted)
{
    static const std::string clean = [] {
        std::string text = "capital;mensualite;duree\n";
        for (int i = 0; i < noteLines; ++i)
            text += "50;480;120\n";
        return text;
    }();
    static const std::string notes = [] {
        std::string text = "capital;mensualite;duree\n";
        for (int i = 0; i < noteLines; ++i)
            text += "50.000;480;120\n";
        return text;
    }();
    return noted ? notes : clean;
}

void RunOn(benchmark::State& state, const std::string& text, std::size_t threads)
{
    Discard discard;
    std::ostream out(&discard);
    std::ostream err(&discard);
    BatchOptions options;
    options.threads = threads;
    for (auto _ : state) {
        std::istringstream in(text);
        benchmark::DoNotOptimize(RunBatch(in, out, err, options));
    }
}

// Threads 0: one per processor.
void Notes(benchmark::State& state, bool noted)
{
    const std::size_t threads
        = state.range(0) == 0 ? UsableProcessors() : static_cast<std::size_t>(state.range(0));
    RunOn(state, Lines(noted), threads);
    state.SetItemsProcessed(state.iterations() * noteLines);
}

void LongLine(benchmark::State& state)
{
    const std::string text
        = "capital;mensualite;duree\n" + std::string(100'000'000, '9') + "\n50000;480;120\n";
    RunOn(state, text, 1);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void EndlessLine(benchmark::State& state)
{
    Discard discard;
    std::ostream out(&discard);
    for (auto _ : state) {
        Zeros zeros;
        std::istream in(&zeros);
        benchmark::DoNotOptimize(RunBatch(in, out, out));
    }
}

BENCHMARK_CAPTURE(Notes, clean, false)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Notes, noted, true)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(LongLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EndlessLine)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace morvanel
