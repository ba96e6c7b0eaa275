// SPDX-License-Identifier: GPL-3.0-or-later
// The amortisation schedule of a loan, month by month.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace morvanel {

struct AmortisationRow {
    std::int64_t month; // from 1
    double payment;
    double interest;      // on the capital owed before the payment
    double capitalRepaid; // the rest of the payment
    double capitalOwed;   // after the payment
};

// Sums of the rows' amounts.
struct AmortisationTotals {
    double paid = 0;
    double interest = 0;
    double capitalRepaid = 0;
};

// Gives the rows of a loan repaid by whole months of payment at the monthly
// rate, unrounded, to row in order, as long as row answers true, and returns
// their sums. Every month the
// interest is the capital owed times the rate; the last payment repays all
// that is still owed, and its interest is the rest of it. The capital repaid
// then adds up to the capital, and the interest to months × payment − capital,
// whatever the rate, but for the rounding of the sums.
AmortisationTotals Amortise(double capital, double payment, std::int64_t months, double monthlyRate,
    const std::function<bool(const AmortisationRow&)>& row);

// The months as a whole count from 1 up, or nothing when they are not one.
std::optional<std::int64_t> WholeMonths(double months);

} // namespace morvanel
