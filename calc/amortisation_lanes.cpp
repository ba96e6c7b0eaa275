// SPDX-License-Identifier: GPL-3.0-or-later
// Interleaving bank schedules: each month's interest waits for what the month
// before left owed, a chain of a product, a rounding and a subtraction, but
// the months of other schedules do not, so lanes of independent schedules
// keep the processor busy. A lane whose schedule ends takes the next one.
// Each month is that of calc/amortisation.cpp, equations (1) to (5): the
// first month's interest too, which is InterestCents of the capital. The
// schedules of instalments paid as given, (4'), are drawn one by one.
#include "calc/amortisation_lanes.h"

#include "calc/schedule_month.h"

#include <array>
#include <cassert>
#include <cstdint>

namespace morvanel {

namespace {

// A schedule being drawn: what is owed before the month. The sums need no
// adding up month by month: every month but the last pays the instalment, and
// the interest is what is paid beyond the capital, by (2) and (5).
struct ScheduleLane {
    std::size_t index = 0; // of its terms
    double rate = 0;
    double allowedRate = 0;
    std::int64_t payment = 0;
    std::int64_t lastMonth = 0;
    std::int64_t owed = 0;
    std::int64_t month = 1;
};

// The sums of a schedule that ended at the lane's month with the interest of
// that month.
void Close(const ScheduleLane& lane, const ScheduleTerms& t, std::int64_t interest, AmortisationTotals& sums)
{
    sums.lastPayment = lane.owed + interest;
    sums.months = lane.month;
    sums.paid = (lane.month - 1) * lane.payment + sums.lastPayment;
    sums.interest = sums.paid - t.capital;
    sums.capitalRepaid = t.capital;
    AddCosts(t, sums);
}

} // namespace

void AmortiseTotalsInLanes(std::span<const ScheduleTerms> terms, std::span<AmortisationTotals> totals)
{
    assert(totals.size() == terms.size());
    std::array<ScheduleLane, scheduleLanes> lanes{}; // the first count of them have a schedule
    std::size_t count = 0;
    std::size_t next = 0;

    // Gives the lane the next terms that have a schedule; false when none is left.
    const auto load = [&](ScheduleLane& lane) {
        for (; next < terms.size(); ++next) {
            const ScheduleTerms& t = terms[next];
            // Instalments paid as given end otherwise: drawn alone.
            if (t.paidAsGiven) {
                totals[next] = AmortiseTotals(t);
                continue;
            }
            totals[next] = {};
            std::int64_t firstInterest = 0;
            totals[next].status = CheckTerms(t, firstInterest);
            if (totals[next].status != ScheduleStatus::Drawn)
                continue;
            lane = {.index = next++,
                .rate = t.monthlyRate,
                .allowedRate = t.monthlyRate * halfCentAllowance,
                .payment = t.payment,
                .lastMonth = t.months,
                .owed = t.capital};
            return true;
        }
        return false;
    };
    while (count < scheduleLanes && load(lanes[count]))
        ++count;

    while (count > 0) {
        for (std::size_t i = 0; i < count;) {
            ScheduleLane& lane = lanes[i];
            const auto owedNow = static_cast<double>(lane.owed);
            const std::int64_t interest = NearestCents(owedNow * lane.rate, owedNow * lane.allowedRate);
            if (lane.month < lane.lastMonth && lane.owed + interest > lane.payment) {
                lane.owed -= lane.payment - interest;
                ++lane.month;
                ++i;
                continue;
            }
            // The last month repays what remains.
            Close(lane, terms[lane.index], interest, totals[lane.index]);
            if (load(lane))
                ++i;
            else
                lane = lanes[--count];
        }
    }
}

} // namespace morvanel
