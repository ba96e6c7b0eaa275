// SPDX-License-Identifier: GPL-3.0-or-later
// The Calculer button's path: the entries' range, the feasibility test, then the rate or the bounds.
#include "calc/rate_outcome.h"

#include "calc/failure_texts.h"
#include "calc/rate_lanes.h"

#include <optional>
#include <vector>

namespace morvanel {

namespace {

// The outcome known before the rate search: an entry out of range, or the
// bounds of payments that do not exceed the capital. Nothing when the search
// must run.
std::optional<RateOutcome> OutcomeBeforeSearch(LoanFigures& figures)
{
    if (const std::string_view message = EntryRangeMessage(figures); !message.empty())
        return RateOutcome{message, {}};
    if (!PaymentsExceedCapital(figures))
        return RateOutcome{{}, WarningBounds(figures)};
    return {};
}

} // namespace

RateOutcome CalculateRate(LoanFigures& figures)
{
    if (const auto outcome = OutcomeBeforeSearch(figures))
        return *outcome;
    return {RateFailureMessage(ComputeRate(figures)), {}};
}

void CalculateRates(std::span<LoanFigures> figures, std::span<RateOutcome> outcomes)
{
    std::vector<LoanFigures*> searched;
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (const auto outcome = OutcomeBeforeSearch(figures[i])) {
            outcomes[i] = *outcome;
        } else {
            searched.push_back(&figures[i]);
            positions.push_back(i);
        }
    }
    std::vector<RateStatus> statuses(searched.size());
    ComputeRates(searched, statuses);
    for (std::size_t i = 0; i < searched.size(); ++i)
        outcomes[positions[i]] = {RateFailureMessage(statuses[i]), {}};
}

} // namespace morvanel
