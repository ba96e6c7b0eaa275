// SPDX-License-Identifier: GPL-3.0-or-later
// A table of usury thresholds of any bytes: it is read, or refused by one
// message that names the file and a line of it, safe for a terminal. A table
// read has periods in order, none overlapping, each with its source and
// thresholds above 0 % and below 100 %; a TAEG of any value judged at each
// period's days finds that period, and its verdict's text is safe too, with
// no "inf" or "nan".

#include "cli/usury_table.h"
#include "cli/usury_texts.h"
#include "fuzz/text_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace morvanel::fuzz {
namespace {

constexpr std::string_view fileName = "seuils.csv";

void RequireTable(const UsuryTable& table, double taegPercent)
{
    Require(!table.empty());
    for (std::size_t index = 0; index < table.size(); ++index) {
        const UsuryPeriod& period = table[index];
        Require(period.first <= period.last && !period.source.empty());
        Require(index == 0 || table[index - 1].last < period.first);
        for (const auto& threshold : period.thresholdHundredths)
            Require(!threshold || (*threshold > 0 && *threshold < 10'000));
        for (std::size_t category = 0; category < usuryCategoryCount; ++category) {
            for (const CalendarDate& date : {period.first, period.last}) {
                const UsuryVerdict verdict
                    = JudgeUsury(table, static_cast<UsuryCategory>(category), date, taegPercent);
                Require(verdict.period == &period);
                const std::string text = UsuryVerdictText(verdict, ",");
                RequireTerminalSafe(text, 1000);
                Require(!NamesInfOrNan(text));
            }
        }
    }
    const UsuryVerdict after = JudgeUsury(table, UsuryCategory::Bridging, AddMonths(table.back().last, 1), 5);
    Require(after.status == UsuryVerdict::Status::AfterTable && after.period == &table.back());
}

} // namespace
} // namespace morvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvanel;
    using namespace morvanel::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const UsuryTableReading reading = ReadUsuryTable(text, fileName);
    Require(reading.table.has_value() == reading.error.empty());
    if (!reading.table) {
        const std::string start = "« " + std::string(fileName) + " », ligne ";
        Require(reading.error.starts_with(start));
        const std::size_t line = std::stoul(reading.error.substr(start.size()));
        Require(line >= 1 && line <= static_cast<std::size_t>(std::ranges::count(text, '\n')) + 1);
        // The message quotes what it refuses as a terminal shows it.
        RequireTerminalSafe(reading.error, 4000);
        return 0;
    }
    // A TAEG from the first bytes: any double, infinities and NaN included.
    double taegPercent = 4;
    if (size >= sizeof taegPercent)
        std::memcpy(&taegPercent, data, sizeof taegPercent);
    RequireTable(*reading.table, taegPercent);
    return 0;
}
