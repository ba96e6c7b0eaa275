// SPDX-License-Identifier: GPL-3.0-or-later
//
// The monthly outgoings of a loan offer.
//
// A loan whose period is k months (1, 3, 6 or 12) pays in each month of a
// period 1 / k of that period's instalment P and compulsory insurance A, so
// that a month m asks
//
//     O(m) = Σ (P + A) / k,                                                (1)
//
// over the instalments whose period holds m. Each term is counted in
// twelfths of a cent, (P + A) × 12 / k, so that the sum is exact; the largest
// O(m) is rounded up to the cent, to be within the rule when it says so. The
// months are those of the instalments' dates when the offer is dated, so that
// loans of different periods meet in the same months, else those from the
// disbursement, a period's instalment at its end.
#include "calc/offer_outgoings.h"

#include <algorithm>
#include <map>

namespace morvanel {

namespace {

// The instalment counted for a row: the loan's standard one for the first
// instalment of a broken first period.
std::int64_t CountedPayment(const OfferRow& row, const OfferLoan& loan, const OfferLoanTerms& terms)
{
    if (row.period != 1 || !terms.brokenPeriodDays)
        return row.payment;
    return loan.deferralPeriods > 0 ? terms.deferralPayment : terms.payment;
}

} // namespace

MonthlyOutgoing LargestMonthlyOutgoing(const LoanOffer& offer, const OfferSchedule& schedule)
{
    constexpr std::int64_t twelfths = 12;
    std::map<std::int64_t, std::int64_t> months; // twelfths of a cent, by month
    for (const OfferRow& row : schedule.rows) {
        const OfferLoan& loan = offer.loans[row.loan];
        const std::int64_t periodMonths = MonthsPerPeriod(loan.periodicity);
        std::int64_t paid = CountedPayment(row, loan, schedule.loans[row.loan]);
        for (std::size_t i = 0; i < offer.insurances.size(); ++i)
            paid += offer.insurances[i].compulsory ? row.insurance[i] : 0;
        const std::int64_t end = row.date
            ? static_cast<std::int64_t>(row.date->year) * 12 + row.date->month - 1
            : row.period * periodMonths;
        for (std::int64_t month = end - periodMonths + 1; month <= end; ++month)
            months[month] += paid * (twelfths / periodMonths);
    }
    MonthlyOutgoing largest;
    largest.dated = !schedule.rows.empty() && schedule.rows.front().date.has_value();
    std::int64_t most = -1;
    for (const auto& [month, amount] : months) {
        if (amount > most) {
            most = amount;
            largest.month = month;
        }
    }
    largest.cents = most < 0 ? 0 : (most + twelfths - 1) / twelfths;
    return largest;
}

std::int64_t OfferMonths(const LoanOffer& offer)
{
    std::int64_t longest = 0;
    for (const OfferLoan& loan : offer.loans)
        longest = std::max(longest, loan.periods * MonthsPerPeriod(loan.periodicity));
    return longest;
}

bool HasDeferral(const LoanOffer& offer)
{
    return std::ranges::any_of(offer.loans, [](const OfferLoan& loan) { return loan.deferralPeriods > 0; });
}

} // namespace morvanel
