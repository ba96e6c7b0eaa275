// SPDX-License-Identifier: GPL-3.0-or-later
// A bank's amortisation schedule, exact to the cent, month by month; amounts
// in whole cents, and whole counts of months.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace morvanel {

// The largest amount, in cents, that a schedule takes or gives, totals
// included: 2^53, up to which every whole number of cents is a double.
inline constexpr std::int64_t maxCents = 9'007'199'254'740'992;
// The same as a double, for the bounds of products and sums of cents.
inline constexpr double largestCents = static_cast<double>(maxCents);

// The longest schedule: a thousand years of months, far beyond any loan,
// and a few tens of microseconds of arithmetic.
inline constexpr std::int64_t maxLoanMonths = 12'000;

// A number of cents, possibly fractional, rounded to the nearest whole cent,
// half away from zero. A value within a few units in the last place of a half
// cent counts as that half cent: 0,285 × 100 comes out a hair below 28,5 in
// binary, and a bank that reads 0,285 rounds it to 29 cents. Nothing when the
// value is not finite or the cents are beyond ±maxCents.
std::optional<std::int64_t> RoundToCents(double cents);

// An amount as read (in euros, say) in whole cents: RoundToCents(amount × 100).
std::optional<std::int64_t> ToCents(double amount);

// A month's interest on what is owed at the monthly rate, in cents, rounded
// as every row of a schedule rounds it: RoundToCents, the allowance taken on
// the rate. Nothing when it would be beyond maxCents or is not a number.
std::optional<std::int64_t> InterestCents(std::int64_t owed, double monthlyRate);

// What a schedule is drawn from. Amounts in cents.
struct ScheduleTerms {
    std::int64_t capital = 0;   // lent, from 1
    std::int64_t payment = 0;   // the instalment of every month but the last, from 1
    std::int64_t months = 0;    // from 1 to maxLoanMonths
    double monthlyRate = 0;     // as a fraction, 0 or above: 0.01 is 1 % a month
    std::int64_t insurance = 0; // paid every month beside the instalment, 0 or above
    std::int64_t fees = 0;      // paid at signing, 0 or above: no row, but in the totals
    // The instalment is the borrower's own, paid as given every month: the
    // last row's interest, not its instalment, takes the rounding residue.
    bool paidAsGiven = false;
};

// Why a schedule was drawn or not. A refused schedule gives no row.
enum class ScheduleStatus {
    Drawn,
    CapitalNotPositive, // the capital is below one cent
    PaymentNotPositive, // the instalment is below one cent
    CostsNegative,      // the fees or the insurance are below 0
    RateNotValid,       // the monthly rate is below 0, infinite or not a number
    MonthsOutOfRange,   // fewer than 1 or more than maxLoanMonths
    AmountTooLarge,     // an amount given, an interest or a total would be beyond maxCents
    NeverRepaid,        // the instalment does not exceed the first month's interest
    RoundingDrift,      // paid as given, the rounding leaves a residue of more than an instalment
};

// One month of the schedule, in cents.
struct AmortisationRow {
    std::int64_t month = 0;         // from 1
    std::int64_t payment = 0;       // the instalment, insurance apart: interest + capitalRepaid
    std::int64_t interest = 0;      // on the capital owed before the instalment
    std::int64_t capitalRepaid = 0; // the rest of the instalment
    std::int64_t capitalOwed = 0;   // after the instalment
    std::int64_t insurance = 0;     // the month's insurance
};

// The sums of the rows, in cents, and what the borrower pays in all.
struct AmortisationTotals {
    ScheduleStatus status = ScheduleStatus::Drawn;
    std::int64_t months = 0;        // rows given: fewer than the terms' when the capital is repaid early
    std::int64_t lastPayment = 0;   // the last row's instalment
    std::int64_t paid = 0;          // the instalments
    std::int64_t interest = 0;      // the cost of the interest
    std::int64_t capitalRepaid = 0; // the capital, always
    std::int64_t insurance = 0;     // the insurance of the rows
    std::int64_t fees = 0;          // the terms' fees
    std::int64_t costOfCredit = 0;  // interest + insurance + fees
    std::int64_t owed = 0;          // paid + insurance + fees
};

// Gives the rows of the bank's schedule of the terms to row in order, and
// returns their sums: each month the interest on the capital owed, rounded to
// the cent; the instalment less it repays capital; the last row repays what
// remains, its instalment adjusted to it. The schedule ends early, at the
// first month whose instalment covers all that is owed, when the instalment
// is more than the months need. Paid as given, every row has the instalment,
// the last row's interest is the instalment less what remains (a few cents
// below 0 when the rounding residue is), and the schedule has all its months. A schedule is refused (status,
// no row) when the terms are out of range or the instalment does not exceed the first month's interest. The
// sums are then 0 but for the status.
AmortisationTotals Amortise(
    const ScheduleTerms& terms, const std::function<void(const AmortisationRow&)>& row);

// The same sums without the rows, at the cost of the arithmetic alone.
AmortisationTotals AmortiseTotals(const ScheduleTerms& terms);

// The months as a whole count from 1 up, or nothing when they are not one.
std::optional<std::int64_t> WholeMonths(double months);

} // namespace morvanel
