// SPDX-License-Identifier: GPL-3.0-or-later
//
// The table of a loan offer, loan by loan, to the cent.
//
// A loan of capital C, yearly contract rate t (in percent) and q periods a
// year has the period rate
//
//     r = t / (100 q)   (t × 12 / q as calc/contract_loan's ContractMonthlyRate reads it).   (1)
//
// Given its instalment P instead, r is the exact rate of its n instalments
// (calc/exact_rate), and each instalment is paid as given, the last one's
// interest taking the residue of the rounding. Its first d periods may be deferred: in a partial
// deferral (différé partiel) each instalment is the period's interest
// [R × r], and nothing is repaid; in a total deferral (différé total) nothing
// is paid and the interest is added to what is owed, R ← R + [R × r]. The
// n − d periods left are the bank's table of calc/amortisation on what is
// then owed, the instalment from the contract rate (calc/contract_loan) or as
// given, the last one taking the residue.
//
// When the first instalment does not fall one period after the funds, the
// first period's interest is counted for its D real days, on a year of 365
// days as French banks count the interest of a broken period:
//
//     I₁ = [C × r q × D / 365].                                            (2)
//
// In a deferral it is the first deferred period's interest; otherwise the
// first instalment carries the difference, P₁ = P + I₁ − [C × r] (intérêts
// intercalaires, fewer when the period is short), and the table is the same.
//
// Each borrower's insurance is paid beside each instalment of the loans it
// covers, deferred periods included, rounded to the cent as an interest is
// (calc/amortisation's InterestCents): a monthly amount A gives A × 12 / q a
// period; a yearly rate a (percent) with a quotité k (percent) gives
//
//     [C × a k / (100 × 100 q)]   on the initial capital,
//     [R × a k / (100 × 100 q)]   on the capital owed before the instalment.   (3)
//
// Dates: the k-th instalment falls (k − 1) periods after the first, on its
// day of the month or the month's last day.

#include "calc/offer_schedule.h"

#include "calc/amortisation.h"
#include "calc/contract_loan.h"
#include "calc/exact_rate.h"

#include <cmath>

namespace morvanel {

namespace {

OfferStatus FromContract(ContractStatus status)
{
    switch (status) {
    case ContractStatus::Found:
        return OfferStatus::Drawn;
    case ContractStatus::NeverRepaid:
    case ContractStatus::BelowOneCent:
        return OfferStatus::NeverRepaid;
    case ContractStatus::CapitalNotPositive:
        return OfferStatus::CapitalNotPositive;
    case ContractStatus::PaymentNotPositive:
        return OfferStatus::PaymentNotPositive;
    case ContractStatus::RateNegative:
    case ContractStatus::NotFinite:
        return OfferStatus::RateNegative;
    case ContractStatus::MonthsNotWhole:
    case ContractStatus::DurationTooLong:
        return OfferStatus::PeriodsOutOfRange;
    case ContractStatus::AmountTooLarge:
        return OfferStatus::AmountTooLarge;
    }
    return OfferStatus::AmountTooLarge;
}

OfferStatus FromSchedule(ScheduleStatus status)
{
    switch (status) {
    case ScheduleStatus::Drawn:
        return OfferStatus::Drawn;
    case ScheduleStatus::NeverRepaid:
        return OfferStatus::NeverRepaid;
    case ScheduleStatus::RoundingDrift:
        return OfferStatus::RoundingDrift;
    case ScheduleStatus::CapitalNotPositive:
        return OfferStatus::CapitalNotPositive;
    case ScheduleStatus::PaymentNotPositive:
        return OfferStatus::PaymentNotPositive;
    case ScheduleStatus::MonthsOutOfRange:
        return OfferStatus::PeriodsOutOfRange;
    case ScheduleStatus::CostsNegative:
    case ScheduleStatus::RateNotValid:
        return OfferStatus::RateNegative;
    case ScheduleStatus::AmountTooLarge:
        return OfferStatus::AmountTooLarge;
    }
    return OfferStatus::AmountTooLarge;
}

OfferStatus CheckLoan(const OfferLoan& loan)
{
    if (loan.capitalCents < 1)
        return OfferStatus::CapitalNotPositive;
    if (loan.capitalCents > maxCents)
        return OfferStatus::AmountTooLarge;
    if (loan.ratePercent.has_value() == loan.paymentCents.has_value())
        return OfferStatus::RateOrPayment;
    if (loan.ratePercent && !(std::isfinite(*loan.ratePercent) && *loan.ratePercent >= 0))
        return OfferStatus::RateNegative;
    if (loan.paymentCents && *loan.paymentCents < 1)
        return OfferStatus::PaymentNotPositive;
    if (loan.periods < 1 || loan.periods > maxLoanMonths)
        return OfferStatus::PeriodsOutOfRange;
    if (loan.deferralPeriods < 0 || loan.deferralPeriods >= loan.periods)
        return OfferStatus::DeferralTooLong;
    if (loan.paymentCents && loan.deferralPeriods > 0)
        return OfferStatus::PaymentWithDeferral;
    return OfferStatus::Drawn;
}

bool InsuranceValid(const OfferInsurance& insurance, std::size_t loans)
{
    return std::isfinite(insurance.ratePercent) && insurance.ratePercent >= 0 && insurance.monthlyCents >= 0
        && insurance.monthlyCents <= maxCents && insurance.coveragePercent >= 0
        && insurance.coveragePercent <= 100 && (!insurance.loan || *insurance.loan < loans);
}

// The rate of (3) as calc/amortisation's InterestCents takes it: a period's.
double InsurancePeriodRate(const OfferInsurance& insurance, const OfferLoan& loan)
{
    const double yearlyPercent = insurance.ratePercent * (insurance.coveragePercent / 100);
    return ContractMonthlyRate(yearlyPercent * 12 / PeriodsPerYear(loan.periodicity));
}

// The insurance of one instalment, before which `owed` is owed.
std::optional<std::int64_t> InsuranceCents(
    const OfferInsurance& insurance, std::size_t index, const OfferLoan& loan, std::int64_t owed)
{
    if (insurance.loan && *insurance.loan != index)
        return 0;
    switch (insurance.base) {
    case InsuranceBase::MonthlyAmount:
        return insurance.monthlyCents * MonthsPerPeriod(loan.periodicity);
    case InsuranceBase::InitialCapital:
        return InterestCents(loan.capitalCents, InsurancePeriodRate(insurance, loan));
    case InsuranceBase::RemainingCapital:
        return InterestCents(owed, InsurancePeriodRate(insurance, loan));
    }
    return {};
}

// Draws one loan's rows into the schedule.
class LoanDrawing {
public:
    LoanDrawing(const LoanOffer& offer, std::size_t index, OfferSchedule& schedule)
        : offer_(offer), index_(index), loan_(offer.loans[index]), schedule_(schedule),
          first_(FirstInstalmentOf(offer, loan_))
    {
    }

    OfferStatus Draw()
    {
        if (const OfferStatus status = PeriodRate(); status != OfferStatus::Drawn)
            return status;
        if (schedule_.disbursement && first_ && *first_ < *schedule_.disbursement)
            return OfferStatus::DatesOutOfOrder;
        if (schedule_.disbursement && first_
            && *first_ != AddMonths(*schedule_.disbursement, MonthsPerPeriod(loan_.periodicity)))
            terms_.brokenPeriodDays = DayNumber(*first_) - DayNumber(*schedule_.disbursement);
        std::int64_t owed = loan_.capitalCents;
        for (std::int64_t period = 1; period <= loan_.deferralPeriods; ++period)
            if (const OfferStatus status = Defer(period, owed); status != OfferStatus::Drawn)
                return status;
        const OfferStatus status = Amortise(owed);
        schedule_.loans.push_back(terms_);
        return status;
    }

private:
    OfferStatus PeriodRate()
    {
        if (loan_.ratePercent) {
            terms_.periodRate = ContractMonthlyRate(YearlyPercentAsMonthly());
            return OfferStatus::Drawn;
        }
        const ExactRate exact = SolveExactRate(static_cast<double>(loan_.capitalCents),
            static_cast<double>(*loan_.paymentCents), static_cast<double>(loan_.periods));
        if (exact.status == ExactRateStatus::PaymentsBelowCapital)
            return OfferStatus::PaymentsBelowCapital;
        if (exact.status != ExactRateStatus::Found)
            return OfferStatus::AmountTooLarge;
        terms_.periodRate = exact.monthlyRate;
        return OfferStatus::Drawn;
    }

    // The contract rate as calc/contract_loan reads a monthly one: (1).
    double YearlyPercentAsMonthly() const
    {
        return *loan_.ratePercent * 12 / PeriodsPerYear(loan_.periodicity);
    }

    // (2), or the interest of a standard period.
    std::optional<std::int64_t> Interest(std::int64_t period, std::int64_t owed) const
    {
        if (period == 1 && terms_.brokenPeriodDays) {
            const double yearlyRate = terms_.periodRate * PeriodsPerYear(loan_.periodicity);
            return InterestCents(owed, yearlyRate * static_cast<double>(*terms_.brokenPeriodDays) / 365);
        }
        return InterestCents(owed, terms_.periodRate);
    }

    OfferStatus Defer(std::int64_t period, std::int64_t& owed)
    {
        const std::optional<std::int64_t> interest = Interest(period, owed);
        const std::optional<std::int64_t> standard = InterestCents(owed, terms_.periodRate);
        if (!interest || !standard || *interest > maxCents - owed)
            return OfferStatus::AmountTooLarge;
        OfferRow row = RowOf(period);
        row.interest = *interest;
        const std::int64_t before = owed;
        if (loan_.deferralKind == DeferralKind::Partial) {
            row.payment = *interest;
            terms_.deferralPayment = *standard;
        } else {
            owed += *interest;
        }
        row.capitalOwed = owed;
        return AddRow(row, before);
    }

    OfferStatus Amortise(std::int64_t owed)
    {
        const std::int64_t periods = loan_.periods - loan_.deferralPeriods;
        ScheduleTerms terms;
        if (loan_.ratePercent) {
            const ContractLoan contract = PaymentFromRate(
                static_cast<double>(owed) / 100, YearlyPercentAsMonthly(), static_cast<double>(periods));
            if (contract.status != ContractStatus::Found)
                return FromContract(contract.status);
            terms = TermsOf(contract);
        } else {
            terms.capital = owed;
            terms.payment = *loan_.paymentCents;
            terms.months = periods;
            terms.monthlyRate = terms_.periodRate;
            terms.paidAsGiven = true;
        }
        // Intérêts intercalaires: the first instalment's share of (2).
        std::int64_t extra = 0;
        if (terms_.brokenPeriodDays && loan_.deferralPeriods == 0) {
            const std::optional<std::int64_t> broken = Interest(1, owed);
            const std::optional<std::int64_t> standard = InterestCents(owed, terms_.periodRate);
            if (!broken || !standard)
                return OfferStatus::AmountTooLarge;
            extra = *broken - *standard;
        }
        OfferStatus status = OfferStatus::Drawn;
        const AmortisationTotals totals = morvanel::Amortise(terms, [&](const AmortisationRow& drawn) {
            OfferRow row = RowOf(loan_.deferralPeriods + drawn.month);
            const std::int64_t added = drawn.month == 1 ? extra : 0;
            row.payment = drawn.payment + added;
            row.interest = drawn.interest + added;
            row.capitalRepaid = drawn.capitalRepaid;
            row.capitalOwed = drawn.capitalOwed;
            if (status == OfferStatus::Drawn)
                status = AddRow(row, drawn.capitalOwed + drawn.capitalRepaid);
        });
        if (totals.status != ScheduleStatus::Drawn)
            return FromSchedule(totals.status);
        terms_.payment = terms.payment;
        terms_.lastPayment = totals.lastPayment;
        return status;
    }

    OfferRow RowOf(std::int64_t period) const
    {
        OfferRow row;
        row.loan = index_;
        row.period = period;
        if (first_)
            row.date
                = AddMonths(*first_, static_cast<int>((period - 1) * MonthsPerPeriod(loan_.periodicity)));
        return row;
    }

    OfferStatus AddRow(OfferRow& row, std::int64_t owedBefore)
    {
        for (const OfferInsurance& insurance : offer_.insurances) {
            const std::optional<std::int64_t> cents = InsuranceCents(insurance, index_, loan_, owedBefore);
            if (!cents || *cents > maxCents)
                return OfferStatus::AmountTooLarge;
            row.insurance.push_back(*cents);
        }
        schedule_.rows.push_back(std::move(row));
        return OfferStatus::Drawn;
    }

    const LoanOffer& offer_;
    std::size_t index_;
    const OfferLoan& loan_;
    OfferSchedule& schedule_;
    std::optional<CalendarDate> first_;
    OfferLoanTerms terms_;
};

OfferSchedule Refused(OfferStatus status, std::size_t index)
{
    OfferSchedule schedule;
    schedule.status = status;
    schedule.failedLoan = index;
    return schedule;
}

} // namespace

std::optional<CalendarDate> FirstInstalmentOf(const LoanOffer& offer, const OfferLoan& loan)
{
    if (offer.dates.firstInstalment)
        return offer.dates.firstInstalment;
    if (offer.dates.disbursement)
        return AddMonths(*offer.dates.disbursement, MonthsPerPeriod(loan.periodicity));
    return {};
}

std::optional<CalendarDate> DisbursementOf(const LoanOffer& offer)
{
    if (offer.dates.disbursement)
        return offer.dates.disbursement;
    if (offer.dates.firstInstalment && !offer.loans.empty())
        return AddMonths(*offer.dates.firstInstalment, -MonthsPerPeriod(offer.loans.front().periodicity));
    return {};
}

OfferSchedule DrawOffer(const LoanOffer& offer)
{
    if (offer.loans.empty())
        return Refused(OfferStatus::NoLoan, 0);
    for (std::size_t index = 0; index < offer.loans.size(); ++index)
        if (const OfferStatus status = CheckLoan(offer.loans[index]); status != OfferStatus::Drawn)
            return Refused(status, index);
    for (std::size_t index = 0; index < offer.insurances.size(); ++index)
        if (!InsuranceValid(offer.insurances[index], offer.loans.size()))
            return Refused(OfferStatus::InsuranceNotValid, index);
    OfferSchedule schedule;
    schedule.disbursement = DisbursementOf(offer);
    for (std::size_t index = 0; index < offer.fees.size(); ++index) {
        const OfferFee& fee = offer.fees[index];
        if (fee.amountCents < 0 || fee.amountCents > maxCents)
            return Refused(OfferStatus::AmountTooLarge, index);
        if (fee.date && (!schedule.disbursement || *fee.date < *schedule.disbursement))
            return Refused(OfferStatus::DatesOutOfOrder, index);
    }
    for (std::size_t index = 0; index < offer.loans.size(); ++index)
        if (const OfferStatus status = LoanDrawing(offer, index, schedule).Draw();
            status != OfferStatus::Drawn)
            return Refused(status, index);
    return schedule;
}

} // namespace morvanel
