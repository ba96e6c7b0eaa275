// SPDX-License-Identifier: GPL-3.0-or-later
// The amortisation schedule at a monthly rate, and whole counts of months.
#include "calc/amortisation.h"

#include <cmath>

namespace morvanel {

AmortisationTotals Amortise(double capital, double payment, std::int64_t months, double monthlyRate,
    const std::function<bool(const AmortisationRow&)>& row)
{
    AmortisationTotals totals;
    double owed = capital;
    for (std::int64_t month = 1; month <= months; ++month) {
        const bool last = month == months;
        const double interest = last ? payment - owed : owed * monthlyRate;
        const double repaid = last ? owed : payment - interest;
        owed = last ? 0.0 : owed - repaid;
        totals.paid += payment;
        totals.interest += interest;
        totals.capitalRepaid += repaid;
        if (!row({month, payment, interest, repaid, owed}))
            break;
    }
    return totals;
}

std::optional<std::int64_t> WholeMonths(double months)
{
    // Up to 2^53, every whole double converts to the same integer.
    constexpr double largest = 9'007'199'254'740'992.0;
    if (!(months >= 1 && months <= largest) || std::floor(months) != months)
        return {};
    return static_cast<std::int64_t>(months);
}

} // namespace morvanel
