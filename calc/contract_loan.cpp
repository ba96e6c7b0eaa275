// SPDX-License-Identifier: GPL-3.0-or-later
//
// The unknowns of a loan from its contract rate.
//
// A French offer states the yearly contract rate t (taux débiteur) in percent;
// the monthly rate is a twelfth of it,
//
//     r = t / 1200.                                                        (1)
//
// A capital C repaid by n instalments P at r obeys C = P a(r), with the
// annuity factor a(r) = (1 − (1 + r)^−n) / r of calc/annuity (a(0) = n). Each
// unknown comes from the two others as the spreadsheets' PMT, PV and NPER
// give it, then from the bank's schedule of calc/amortisation, in cents:
//
//   - the instalment, rounded to the nearest cent (half away from zero),
//
//         P = [C / a(r)],   P = [C / n] at 0 %;                            (2)
//
//     its schedule's last instalment takes the residue of the rounding;
//
//   - the capital, floored to the cent,
//
//         C = ⌊P a(r)⌋,     C = n P at 0 %.                                (3)
//
//     Rounding the interest month by month may leave the last instalment
//     L(C) of its schedule a few cents above P, or below it by enough that a
//     few cents more would still be repaid. L grows with C, by about
//     (1 + r)^n cents a cent: each cent more owed at the start is owed with
//     its interest at the end, and the interest of each month is a
//     non-decreasing function of what is owed. So when L ≤ P the capital is
//     raised by 1, 2, 4… cents while L stays within P; when L > P it is
//     lowered by (L − P) / (1 + r)^n cents, then by twice as many while L is
//     still above P; and the largest capital of L ≤ P is found by bisection
//     in between;
//
//   - the duration: the schedule runs until the first month whose instalment
//     covers all that is owed, which the spreadsheets' NPER,
//
//         n = −ln(1 − C r / P) / ln(1 + r),   n = C / P at 0 %,            (4)
//
//     rounded up, gives but for the rounding of the interest. A schedule in
//     which P does not exceed the first month's interest I_1 would never
//     repay anything. Otherwise each month repays at least P − I_1 (what is
//     owed only falls, and the interest with it), so the schedule ends by
//     month ⌈C / (P − I_1)⌉; when that is beyond the limit, (4) tells a loan
//     far beyond it without drawing its schedule.
//
// The insurance stated as a yearly rate t_a of the capital borrowed costs
//
//     A = [C × t_a / 1200]  a month.                                       (5)
//
// Every double converted to an integer is first checked to be within
// ±maxCents, and no division has a divisor that can be 0.

#include "calc/contract_loan.h"

#include "calc/annuity.h"

#include <algorithm>
#include <cmath>

namespace morvanel {

namespace {

// The status of a contract loan's schedule, which has no costs.
ContractStatus FromSchedule(ScheduleStatus status)
{
    switch (status) {
    case ScheduleStatus::Drawn:
        return ContractStatus::Found;
    case ScheduleStatus::CapitalNotPositive:
        return ContractStatus::CapitalNotPositive;
    case ScheduleStatus::PaymentNotPositive:
        return ContractStatus::PaymentNotPositive;
    case ScheduleStatus::CostsNegative:
    case ScheduleStatus::RateNotValid:
        return ContractStatus::RateNegative;
    case ScheduleStatus::MonthsOutOfRange:
        return ContractStatus::DurationTooLong;
    case ScheduleStatus::AmountTooLarge:
        return ContractStatus::AmountTooLarge;
    case ScheduleStatus::NeverRepaid:
        return ContractStatus::NeverRepaid;
    case ScheduleStatus::RoundingDrift:
        break;
    }
    return ContractStatus::AmountTooLarge;
}

// An amount as read, in cents from 1 up.
ContractStatus ReadAmount(double amount, ContractStatus notPositive, std::int64_t& cents)
{
    if (!std::isfinite(amount))
        return ContractStatus::NotFinite;
    const std::optional<std::int64_t> read = ToCents(amount);
    if (!read)
        return amount > 0 ? ContractStatus::AmountTooLarge : notPositive;
    if (*read < 1)
        return notPositive;
    cents = *read;
    return ContractStatus::Found;
}

ContractStatus ReadRate(double ratePercent, double& monthlyRate)
{
    if (!std::isfinite(ratePercent))
        return ContractStatus::NotFinite;
    if (ratePercent < 0)
        return ContractStatus::RateNegative;
    monthlyRate = ContractMonthlyRate(ratePercent);
    return ContractStatus::Found;
}

ContractStatus ReadMonths(double months, std::int64_t& count)
{
    if (!std::isfinite(months))
        return ContractStatus::NotFinite;
    const std::optional<std::int64_t> whole = WholeMonths(months);
    if (!whole)
        return ContractStatus::MonthsNotWhole;
    if (*whole > maxLoanMonths)
        return ContractStatus::DurationTooLong;
    count = *whole;
    return ContractStatus::Found;
}

// The rate and the count of months of the terms, or the first refused.
ContractStatus ReadRateAndMonths(double ratePercent, double months, ScheduleTerms& terms)
{
    const ContractStatus status = ReadRate(ratePercent, terms.monthlyRate);
    return status == ContractStatus::Found ? ReadMonths(months, terms.months) : status;
}

ContractLoan Refused(ContractStatus status)
{
    ContractLoan loan;
    loan.status = status;
    return loan;
}

// An instalment that does not exceed the first month's interest, both kept
// for the message that says so.
ContractLoan NeverRepaid(std::int64_t payment, std::int64_t firstInterest)
{
    ContractLoan loan = Refused(ContractStatus::NeverRepaid);
    loan.payment = payment;
    loan.firstInterest = firstInterest;
    return loan;
}

// The loan with the figures of its schedule.
ContractLoan Scheduled(const ScheduleTerms& terms, const AmortisationTotals& totals)
{
    if (totals.status == ScheduleStatus::NeverRepaid)
        return NeverRepaid(terms.payment, InterestCents(terms.capital, terms.monthlyRate).value_or(0));
    if (totals.status != ScheduleStatus::Drawn)
        return Refused(FromSchedule(totals.status));
    ContractLoan loan;
    loan.monthlyRate = terms.monthlyRate;
    loan.capital = terms.capital;
    loan.payment = terms.payment;
    loan.lastPayment = totals.lastPayment;
    loan.months = totals.months;
    loan.interest = totals.interest;
    return loan;
}

// Whether the capital's schedule closes with a last instalment not above the
// instalment; a capital of 0 owes nothing.
struct Closing {
    std::int64_t capital;
    bool fits;
    AmortisationTotals totals;
};

Closing CloseAt(ScheduleTerms terms, std::int64_t capital)
{
    if (capital < 1)
        return {capital, true, {}};
    terms.capital = capital;
    const AmortisationTotals totals = AmortiseTotals(terms);
    return {capital, totals.status == ScheduleStatus::Drawn && totals.lastPayment <= terms.payment, totals};
}

// A capital that fits and one that does not, around the largest that fits.
struct Bracket {
    Closing low;
    Closing high;
};

// From the present value, by steps that double: up while the capital fits,
// down while it does not. The first step down is the excess of the last
// instalment brought back to the start, (L − P) (1 + r)^−n, which is at most
// L − P and vanishes rather than overflows. A capital of 0 fits, and one
// above maxCents does not.
Bracket BracketLargest(const ScheduleTerms& terms, Closing closing)
{
    std::int64_t step = 1;
    if (closing.fits) {
        for (;;) {
            const std::int64_t next = std::min(closing.capital + step, maxCents);
            if (next == closing.capital)
                return {closing, {next, false, {}}};
            const Closing above = CloseAt(terms, next);
            if (!above.fits)
                return {closing, above};
            closing = above;
            step *= 2;
        }
    }
    if (closing.totals.status == ScheduleStatus::Drawn) {
        const double excess = static_cast<double>(closing.totals.lastPayment - terms.payment);
        const double shrink = std::exp(-static_cast<double>(terms.months) * std::log1p(terms.monthlyRate));
        step = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(excess * shrink)));
    }
    for (;;) {
        const Closing below = CloseAt(terms, std::max<std::int64_t>(closing.capital - step, 0));
        if (below.fits)
            return {below, closing};
        closing = below;
        step *= 2;
    }
}

// The largest capital that fits, by bisection of the bracket: the schedule's
// last instalment grows with the capital.
Closing Bisect(const ScheduleTerms& terms, Bracket bracket)
{
    while (bracket.high.capital - bracket.low.capital > 1) {
        const std::int64_t middle = bracket.low.capital + (bracket.high.capital - bracket.low.capital) / 2;
        const Closing closing = CloseAt(terms, middle);
        (closing.fits ? bracket.low : bracket.high) = closing;
    }
    return bracket.low;
}

} // namespace

double ContractMonthlyRate(double ratePercent)
{
    // (1); + 0 makes a rate of −0 the rate 0.
    return ratePercent / 1200 + 0.0;
}

ContractTerms PaymentTermsFromRate(double capital, double ratePercent, double months)
{
    ScheduleTerms terms;
    ContractStatus status = ReadAmount(capital, ContractStatus::CapitalNotPositive, terms.capital);
    if (status == ContractStatus::Found)
        status = ReadRateAndMonths(ratePercent, months, terms);
    if (status != ContractStatus::Found)
        return {{}, Refused(status)};

    // (2)
    if (terms.monthlyRate == 0) {
        // C / n to the nearest cent, half away from zero, in whole numbers.
        terms.payment = (2 * terms.capital + terms.months) / (2 * terms.months);
    } else {
        const double annuity = AnnuityAt(terms.monthlyRate, static_cast<double>(terms.months)).value;
        const std::optional<std::int64_t> payment
            = RoundToCents(static_cast<double>(terms.capital) / annuity);
        if (!payment)
            return {{}, Refused(ContractStatus::AmountTooLarge)};
        terms.payment = *payment;
    }
    if (terms.payment < 1)
        return {{}, Refused(ContractStatus::BelowOneCent)};
    return {terms, {}, false};
}

ContractLoan PaymentFromRate(double capital, double ratePercent, double months)
{
    const ContractTerms terms = PaymentTermsFromRate(capital, ratePercent, months);
    return terms.schedule ? ScheduledLoan(terms, AmortiseTotals(*terms.schedule)) : terms.refused;
}

ContractLoan CapitalFromRate(double payment, double ratePercent, double months)
{
    ScheduleTerms terms;
    ContractStatus status = ReadAmount(payment, ContractStatus::PaymentNotPositive, terms.payment);
    if (status == ContractStatus::Found)
        status = ReadRateAndMonths(ratePercent, months, terms);
    if (status != ContractStatus::Found)
        return Refused(status);

    // (3)
    const auto count = static_cast<double>(terms.months);
    const auto instalment = static_cast<double>(terms.payment);
    const double presentValue = terms.monthlyRate == 0
        ? count * instalment
        : std::floor(instalment * AnnuityAt(terms.monthlyRate, count).value);
    if (!(presentValue <= largestCents))
        return Refused(ContractStatus::AmountTooLarge);
    const auto start = static_cast<std::int64_t>(presentValue);
    if (start < 1)
        return Refused(ContractStatus::BelowOneCent);
    const Closing first = CloseAt(terms, start);
    if (first.totals.status == ScheduleStatus::AmountTooLarge)
        return Refused(ContractStatus::AmountTooLarge);
    const Closing largest = Bisect(terms, BracketLargest(terms, first));
    if (largest.capital < 1)
        return Refused(ContractStatus::BelowOneCent);
    terms.capital = largest.capital;
    return Scheduled(terms, largest.totals);
}

ContractTerms MonthsTermsFromRate(double capital, double payment, double ratePercent)
{
    ScheduleTerms terms;
    ContractStatus status = ReadAmount(capital, ContractStatus::CapitalNotPositive, terms.capital);
    if (status == ContractStatus::Found)
        status = ReadAmount(payment, ContractStatus::PaymentNotPositive, terms.payment);
    if (status == ContractStatus::Found)
        status = ReadRate(ratePercent, terms.monthlyRate);
    if (status != ContractStatus::Found)
        return {{}, Refused(status)};

    const auto owed = static_cast<double>(terms.capital);
    const std::optional<std::int64_t> firstInterest = InterestCents(terms.capital, terms.monthlyRate);
    if (!firstInterest)
        return {{}, Refused(ContractStatus::AmountTooLarge)};
    if (terms.payment <= *firstInterest)
        return {{}, NeverRepaid(terms.payment, *firstInterest)};

    // Each month repays at least P − I_1: the schedule ends by ⌈C / (P − I_1)⌉.
    const std::int64_t leastRepaid = terms.payment - *firstInterest;
    const std::int64_t latestEnd = terms.capital / leastRepaid + (terms.capital % leastRepaid != 0);
    if (latestEnd > maxLoanMonths) {
        // (4), as −ln(1 − C r / P) > limit × ln(1 + r) to divide by nothing
        // that may be 0: C r < P, since P is above the rounding of C r.
        const double instalment = static_cast<double>(terms.payment);
        const double needed = terms.monthlyRate == 0 ? owed / instalment
                                                     : -std::log1p(-(owed * terms.monthlyRate) / instalment);
        const double limit = terms.monthlyRate == 0 ? 2.0 * maxLoanMonths
                                                    : 2.0 * maxLoanMonths * std::log1p(terms.monthlyRate);
        if (needed > limit)
            return {{}, Refused(ContractStatus::DurationTooLong)};
    }
    terms.months = std::min(latestEnd, maxLoanMonths);
    return {terms, {}, true};
}

ContractLoan MonthsFromRate(double capital, double payment, double ratePercent)
{
    const ContractTerms terms = MonthsTermsFromRate(capital, payment, ratePercent);
    return terms.schedule ? ScheduledLoan(terms, AmortiseTotals(*terms.schedule)) : terms.refused;
}

ContractLoan ScheduledLoan(const ContractTerms& terms, const AmortisationTotals& totals)
{
    if (terms.lastWithinPayment && totals.status == ScheduleStatus::Drawn
        && totals.lastPayment > terms.schedule->payment)
        return Refused(ContractStatus::DurationTooLong);
    return Scheduled(*terms.schedule, totals);
}

ScheduleTerms TermsOf(const ContractLoan& loan, std::int64_t insurance, std::int64_t fees)
{
    ScheduleTerms terms;
    terms.capital = loan.capital;
    terms.payment = loan.payment;
    terms.months = loan.months;
    terms.monthlyRate = loan.monthlyRate;
    terms.insurance = insurance;
    terms.fees = fees;
    return terms;
}

MonthlyInsurance InsuranceFromRate(std::int64_t capital, double ratePercent)
{
    double monthlyRate = 0;
    if (const ContractStatus status = ReadRate(ratePercent, monthlyRate); status != ContractStatus::Found)
        return {status, 0};
    if (capital < 1)
        return {ContractStatus::CapitalNotPositive, 0};
    if (capital > maxCents)
        return {ContractStatus::AmountTooLarge, 0};
    // (5)
    const std::optional<std::int64_t> insurance = InterestCents(capital, monthlyRate);
    if (!insurance)
        return {ContractStatus::AmountTooLarge, 0};
    return {ContractStatus::Found, *insurance};
}

} // namespace morvanel
