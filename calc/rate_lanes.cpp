// SPDX-License-Identifier: GPL-3.0-or-later
// Interleaving the window's rate searches: each pass waits for the power of
// the pass before it, but the passes of other loans do not, so lanes of
// independent searches keep the processor busy while one power is computed.
#include "calc/rate_lanes.h"

#include "calc/rate_search.h"

#include <array>

namespace morvanel {

void ComputeRates(std::span<LoanFigures* const> loans, std::span<RateStatus> statuses)
{
    std::array<RateSearch, rateLanes> searches{};
    std::array<std::size_t, rateLanes> loanOf{};
    std::array<std::size_t, rateLanes> active{}; // the lanes with a search, first activeCount of them
    std::size_t activeCount = 0;
    std::size_t next = 0;

    // Gives the lane the next loan whose search starts; false when none is left.
    const auto load = [&](std::size_t lane) {
        while (next < loans.size()) {
            const std::size_t loan = next++;
            if (const auto failed = StartRateSearch(*loans[loan], searches[lane])) {
                statuses[loan] = *failed;
                continue;
            }
            loanOf[lane] = loan;
            return true;
        }
        return false;
    };
    for (std::size_t lane = 0; lane < rateLanes && load(lane); ++lane)
        active[activeCount++] = lane;

    while (activeCount > 0) {
        for (std::size_t i = 0; i < activeCount;) {
            const std::size_t lane = active[i];
            const auto ended = RatePass(searches[lane]);
            if (!ended) {
                ++i;
                continue;
            }
            const std::size_t loan = loanOf[lane];
            statuses[loan] = EndRateSearch(*loans[loan], searches[lane], *ended);
            if (load(lane))
                ++i;
            else
                active[i] = active[--activeCount];
        }
    }
}

} // namespace morvanel
