// SPDX-License-Identifier: GPL-3.0-or-later
// The Calculer button's path: the entries' range, the feasibility test, then the rate or the bounds.
#include "calc/rate_outcome.h"

#include "calc/failure_texts.h"

namespace morvanel {

RateOutcome CalculateRate(LoanFigures& figures)
{
    if (const std::string_view message = EntryRangeMessage(figures); !message.empty())
        return {message, {}};
    if (!PaymentsExceedCapital(figures))
        return {{}, WarningBounds(figures)};
    return {RateFailureMessage(ComputeRate(figures)), {}};
}

} // namespace morvanel
