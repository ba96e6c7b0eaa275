// SPDX-License-Identifier: GPL-3.0-or-later
// ReadNumber on entries from a kilobyte to eight megabytes, in each of the
// shapes that its reading scans in its own way. Its time must grow in
// proportion to the length: the fit of the complexity should say N.
#include "calc/number_reading.h"

#include <benchmark/benchmark.h>

#include <string>

namespace morvanel {
namespace {

// An entry: a head, then a piece repeated up to the length.
struct Shape {
    const char* name;
    const char* head;
    const char* piece;
};

// Decimals stay in range, so that all their digits are converted; the groups
// run out of range and are only scanned.
constexpr Shape shapes[] = {
    {"Decimals", "0,", "1234567890"},
    {"DotGroups", "1", ".234"},
    {"BlankGroups", "1", "\u202f234"},
    {"FullWidthDecimals", "0,", "\uff11\uff12\uff13"},
    {"InvisibleBetweenDecimals", "0,", "1\u200b"},
};

void ReadNumberBench(benchmark::State& state, const Shape& shape)
{
    std::string text(shape.head);
    while (text.size() < static_cast<std::size_t>(state.range(0)))
        text += shape.piece;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadNumber(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}

const bool registered = [] {
    for (const Shape& shape : shapes) {
        benchmark::RegisterBenchmark(
            (std::string("ReadNumber/") + shape.name).c_str(), ReadNumberBench, shape)
            ->RangeMultiplier(8)
            ->Range(1 << 10, 1 << 23)
            ->Complexity();
    }
    return true;
}();

} // namespace
} // namespace morvanel
