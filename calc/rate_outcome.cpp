// SPDX-License-Identifier: GPL-3.0-or-later
// The Calculer button's path: the entries' range, the feasibility test, then the rate or the bounds.
#include "calc/rate_outcome.h"

#include "calc/failure_texts.h"
#include "calc/rate_lanes.h"

#include <vector>

namespace morvanel {

RateOutcome CalculateRate(LoanFigures& figures)
{
    if (const std::string_view message = EntryRangeMessage(figures); !message.empty())
        return {message, {}};
    if (!PaymentsExceedCapital(figures))
        return {{}, WarningBounds(figures)};
    return {RateFailureMessage(ComputeRate(figures)), {}};
}

void CalculateRates(std::span<LoanFigures> figures, std::span<RateOutcome> outcomes)
{
    std::vector<LoanFigures*> searched;
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        LoanFigures& f = figures[i];
        if (const std::string_view message = EntryRangeMessage(f); !message.empty())
            outcomes[i] = {message, {}};
        else if (!PaymentsExceedCapital(f))
            outcomes[i] = {{}, WarningBounds(f)};
        else {
            searched.push_back(&f);
            positions.push_back(i);
        }
    }
    std::vector<RateStatus> statuses(searched.size());
    ComputeRates(searched, statuses);
    for (std::size_t i = 0; i < searched.size(); ++i)
        outcomes[positions[i]] = {RateFailureMessage(statuses[i]), {}};
}

} // namespace morvanel
