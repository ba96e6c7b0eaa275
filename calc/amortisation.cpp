// SPDX-License-Identifier: GPL-3.0-or-later
//
// A bank's amortisation schedule, exact to the cent.
//
// A capital C, in cents, is repaid by monthly instalments P at the monthly
// rate r over n months. With R_0 = C, month k of the schedule is
//
//     I_k = [R_(k−1) × r]      the interest, to the nearest cent           (1)
//     A_k = P − I_k            the capital repaid                          (2)
//     R_k = R_(k−1) − A_k      the capital still owed, exactly in cents    (3)
//
// where [x] rounds to the nearest whole cent, half away from zero (a product
// within a few units in the last place of a half cent, as a decimal rate
// gives, counts as that half cent). The last month m repays what remains:
//
//     A_m = R_(m−1),  P_m = R_(m−1) + I_m,  R_m = 0,                       (4)
//
// its instalment P_m adjusted up or down to it. m is n, or the first month
// whose instalment covers all that is owed, R_(k−1) + I_k ≤ P, when P is more
// than the n months need: a bank's schedule ends when the loan is repaid, it
// has no rows of 0. When the borrower gives P (and the rate is the one at
// which n instalments P repay C), P is what is paid, every month the last
// included, and the residue of the rounding goes to the last interest:
//
//     A_n = R_(n−1),  P_n = P,  I_n = P − R_(n−1),                        (4')
//
// so that the instalments add up to n P and the interest to n P − C. The
// residue may be a few cents below 0 (at a rate near 0, where most months'
// interest rounds down) and the last interest with it. Over very many months
// at a high rate, the cents of the rounding, carried with their interest,
// may outweigh the instalments: a residue of more than an instalment, R_(n−1)
// above 2 P, or R_k below 0 before the end, is refused rather than drawn with
// rows no bank would write.
// The totals are the sums of the rows:
//
//     paid = Σ P_k,  interest = Σ I_k,  capital repaid = Σ A_k = C.       (5)
//
// When P > I_1, R falls every month: each interest is at most I_1, each
// capital repaid is above 0, each instalment at most P or C + I_1, and the
// instalments add up to C + Σ I_k ≤ C + n I_1 (n P when paid as given). With
// the insurance and the fees, that bound of every total is checked before the
// first row. When P ≤ I_1 nothing would ever be repaid (the capital would
// stay or grow), and the schedule is refused.
//
// The insurance, a constant amount, is paid every month of the schedule beside
// the instalment; the fees are paid at signing, in no row. The cost of the
// credit adds them to the interest, and the total owed to the instalments.

#include "calc/amortisation.h"

#include <cmath>
#include <limits>

namespace morvanel {

namespace {

// A few units in the last place above 1: the rounding of a decimal rate or
// amount to binary, and of the product, is below 2 of them.
constexpr double halfCentAllowance = 1 + 4 * std::numeric_limits<double>::epsilon();

// Below 2^46, x × halfCentAllowance is less than 1/16 above x, so that a
// whole number stays whole; beyond, a double holds x to 1/64 or coarser, and x
// is rounded as it is.
constexpr double allowanceLimit = 0x1p46;

// [x] of (1) for x from 0 to maxCents, given x and x × halfCentAllowance: the
// nearest whole number, half up, the fractions within a few units in the last
// place below a half counting as the half. The interest of every month is on
// the critical path of the schedule: an addition and a truncation.
std::int64_t NearestCents(double cents, double allowed)
{
    if (allowed < allowanceLimit)
        return static_cast<std::int64_t>(allowed + 0.5);
    return static_cast<std::int64_t>(std::round(cents));
}

bool InRange(std::int64_t amount)
{
    return amount >= 0 && amount <= maxCents;
}

// Why the terms have no schedule, or Drawn; the first interest when they have one.
ScheduleStatus CheckTerms(const ScheduleTerms& t, std::int64_t& firstInterest)
{
    if (!(t.capital >= 1))
        return ScheduleStatus::CapitalNotPositive;
    if (!(t.payment >= 1))
        return ScheduleStatus::PaymentNotPositive;
    if (t.insurance < 0 || t.fees < 0)
        return ScheduleStatus::CostsNegative;
    if (!(std::isfinite(t.monthlyRate) && t.monthlyRate >= 0))
        return ScheduleStatus::RateNotValid;
    if (t.months < 1 || t.months > maxLoanMonths)
        return ScheduleStatus::MonthsOutOfRange;
    if (!InRange(t.capital) || !InRange(t.payment) || !InRange(t.insurance) || !InRange(t.fees))
        return ScheduleStatus::AmountTooLarge;
    const std::optional<std::int64_t> interestOfMonth1 = InterestCents(t.capital, t.monthlyRate);
    if (!interestOfMonth1)
        return ScheduleStatus::AmountTooLarge;
    firstInterest = *interestOfMonth1;
    const auto interest = static_cast<double>(firstInterest);
    if (t.payment <= firstInterest)
        return ScheduleStatus::NeverRepaid;
    // The bound of every total; in doubles, whose rounding here is far below
    // the margin of one cent in 2^53.
    const auto months = static_cast<double>(t.months);
    const double paid = t.paidAsGiven ? months * static_cast<double>(t.payment)
                                      : static_cast<double>(t.capital) + months * interest;
    const double owed = paid + months * static_cast<double>(t.insurance) + static_cast<double>(t.fees);
    if (!(owed < largestCents))
        return ScheduleStatus::AmountTooLarge;
    return ScheduleStatus::Drawn;
}

AmortisationTotals Refused(ScheduleStatus status)
{
    AmortisationTotals totals;
    totals.status = status;
    return totals;
}

template <typename Sink> AmortisationTotals Draw(const ScheduleTerms& t, Sink&& row)
{
    AmortisationTotals totals;
    std::int64_t firstInterest = 0;
    totals.status = CheckTerms(t, firstInterest);
    if (totals.status != ScheduleStatus::Drawn)
        return totals;

    const double rate = t.monthlyRate;
    const double allowedRate = rate * halfCentAllowance;
    std::int64_t owed = t.capital;
    AmortisationRow line;
    line.insurance = t.insurance;
    for (std::int64_t month = 1;; ++month) {
        line.month = month;
        // (1): owed, and so the product, stay below the first month's.
        const auto owedNow = static_cast<double>(owed);
        line.interest = month == 1 ? firstInterest : NearestCents(owedNow * rate, owedNow * allowedRate);
        const bool last = month == t.months || (!t.paidAsGiven && owed + line.interest <= t.payment);
        if (last && t.paidAsGiven) {
            // (4')
            if (owed - t.payment > t.payment)
                return Refused(ScheduleStatus::RoundingDrift);
            line.payment = t.payment;
            line.interest = t.payment - owed;
            line.capitalRepaid = owed;
        } else if (last) {
            // (4)
            line.payment = owed + line.interest;
            line.capitalRepaid = owed;
        } else {
            // (2)
            line.payment = t.payment;
            line.capitalRepaid = t.payment - line.interest;
        }
        // (3)
        owed -= line.capitalRepaid;
        if (owed < 0)
            return Refused(ScheduleStatus::RoundingDrift);
        line.capitalOwed = owed;
        // (5)
        totals.paid += line.payment;
        totals.interest += line.interest;
        totals.capitalRepaid += line.capitalRepaid;
        row(line);
        if (last) {
            totals.months = month;
            totals.lastPayment = line.payment;
            break;
        }
    }
    totals.insurance = totals.months * t.insurance;
    totals.fees = t.fees;
    totals.costOfCredit = totals.interest + totals.insurance + totals.fees;
    totals.owed = totals.paid + totals.insurance + totals.fees;
    return totals;
}

} // namespace

std::optional<std::int64_t> RoundToCents(double cents)
{
    const double magnitude = std::fabs(cents);
    if (!(magnitude <= largestCents))
        return {};
    const std::int64_t rounded = NearestCents(magnitude, magnitude * halfCentAllowance);
    return cents < 0 ? -rounded : rounded;
}

std::optional<std::int64_t> ToCents(double amount)
{
    return RoundToCents(amount * 100);
}

std::optional<std::int64_t> InterestCents(std::int64_t owed, double monthlyRate)
{
    const auto capital = static_cast<double>(owed);
    const double product = capital * monthlyRate;
    if (!(product >= 0 && product <= largestCents))
        return {};
    return NearestCents(product, capital * (monthlyRate * halfCentAllowance));
}

AmortisationTotals Amortise(
    const ScheduleTerms& terms, const std::function<void(const AmortisationRow&)>& row)
{
    // Paid as given, a schedule may be refused at its last row: no row
    // goes out before it is known to close.
    if (terms.paidAsGiven) {
        const AmortisationTotals totals = AmortiseTotals(terms);
        if (totals.status != ScheduleStatus::Drawn)
            return totals;
    }
    return Draw(terms, row);
}

AmortisationTotals AmortiseTotals(const ScheduleTerms& terms)
{
    return Draw(terms, [](const AmortisationRow&) {});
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
