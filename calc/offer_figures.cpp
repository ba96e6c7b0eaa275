// SPDX-License-Identifier: GPL-3.0-or-later
//
// The figures of a loan offer, all from its dated flows.
//
// The TAEG X solves the annex's equation (calc/dated_flows_rate)
//
//     Σₖ Cₖ (1 + X)^−tₖ = Σₗ Dₗ (1 + X)^−sₗ,                                (1)
//
// the capitals Cₖ lent at the disbursement, tₖ = 0, against every payment Dₗ:
// the instalments, the fees and the compulsory insurance, sₗ in years from the
// disbursement as calc/calendar_date counts them (whole months, then days).
// In equal months (mois normalisés), and in an offer without dates, the k-th
// instalment of a loan of m months a period is at ((k − 1) m + f) / 12
// years, f the first period's months: m, or its D days in months of 365 / 12
// days when it is broken, D × 12 / 365; a fee's D days are D / 365 years.
// That gives the TAEG "en mois normalisés"; without insurance, the TAEG without
// insurance; with one borrower's insurance alone, that borrower's TAEG, less
// the TAEG without insurance their TAEA (Code de la consommation R314-11).
//
// The TEG is the period rate i of (1) with the times in periods of the first
// loan, × its periods a year (R314-2). A loan's own period rate is the rate of
// its instalments against its capital, its nominal rate that × its periods a
// year: the contract rate, but for the rounding of the instalments to the
// cent; its TEG adds the compulsory insurance on it (the fees are the
// offer's, in the offer's TEG).
//
// Amounts are summed in whole cents, each sum checked against maxCents.

#include "calc/offer_figures.h"

#include "calc/amortisation.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace morvanel {

namespace {

// Which insurances the flows carry.
using InsuranceFilter = std::function<bool(const OfferInsurance&)>;

enum class TimeBasis { AnnexDates, EqualMonths };

// Years as periods of that many months.
double InUnit(double years, int monthsPerPeriod)
{
    return monthsPerPeriod == 12 ? years : years * 12 / monthsPerPeriod;
}

class FlowBuilder {
public:
    FlowBuilder(const LoanOffer& offer, const OfferSchedule& schedule)
        : offer_(offer), schedule_(schedule) { }

    // The time of a row, in years, or in periods of `monthsPerPeriod` months:
    // by the dates, or as (k − 1) standard periods after the first.
    double RowTime(const OfferRow& row, TimeBasis basis, int monthsPerPeriod = 12) const
    {
        if (basis == TimeBasis::AnnexDates && row.date && schedule_.disbursement)
            return InUnit(AnnexYears(AnnexIntervalOf(*schedule_.disbursement, *row.date)), monthsPerPeriod);
        const int loanMonths = MonthsPerPeriod(offer_.loans[row.loan].periodicity);
        const std::optional<std::int64_t> brokenDays = schedule_.loans[row.loan].brokenPeriodDays;
        const double firstMonths = brokenDays ? static_cast<double>(*brokenDays) * 12 / 365 : loanMonths;
        return (static_cast<double>((row.period - 1) * loanMonths) + firstMonths) / monthsPerPeriod;
    }

    // A fee's time: by the dates, or its days in equal months.
    double DateTime(const CalendarDate& date, TimeBasis basis, int monthsPerPeriod) const
    {
        if (basis == TimeBasis::AnnexDates)
            return InUnit(AnnexYears(AnnexIntervalOf(*schedule_.disbursement, date)), monthsPerPeriod);
        const auto days = static_cast<double>(DayNumber(date) - DayNumber(*schedule_.disbursement));
        return days * 12 / 365 / monthsPerPeriod;
    }

    // The flows of (1), the insurances chosen.
    std::vector<DatedFlow> Flows(
        const InsuranceFilter& carried, TimeBasis basis, int monthsPerPeriod = 12) const
    {
        std::vector<DatedFlow> flows;
        for (const OfferLoan& loan : offer_.loans)
            flows.push_back({0, static_cast<double>(loan.capitalCents)});
        for (const OfferFee& fee : offer_.fees) {
            const double time = fee.date ? DateTime(*fee.date, basis, monthsPerPeriod) : 0;
            flows.push_back({time, -static_cast<double>(fee.amountCents)});
        }
        for (const OfferRow& row : schedule_.rows) {
            const std::int64_t paid = row.payment + Carried(row, carried);
            if (paid != 0)
                flows.push_back({RowTime(row, basis, monthsPerPeriod), -static_cast<double>(paid)});
        }
        return flows;
    }

    // A loan's instalments, and the insurances chosen on it, against its
    // capital, times in its periods.
    std::vector<DatedFlow> LoanFlows(std::size_t index, const InsuranceFilter& carried) const
    {
        const int monthsPerPeriod = MonthsPerPeriod(offer_.loans[index].periodicity);
        std::vector<DatedFlow> flows{{0, static_cast<double>(offer_.loans[index].capitalCents)}};
        for (const OfferRow& row : schedule_.rows) {
            if (row.loan != index)
                continue;
            const std::int64_t paid = row.payment + Carried(row, carried);
            if (paid != 0)
                flows.push_back(
                    {RowTime(row, TimeBasis::EqualMonths, monthsPerPeriod), -static_cast<double>(paid)});
        }
        return flows;
    }

private:
    // The row's insurances that the flows carry.
    std::int64_t Carried(const OfferRow& row, const InsuranceFilter& carried) const
    {
        std::int64_t sum = 0;
        for (std::size_t index = 0; index < row.insurance.size(); ++index)
            if (carried(offer_.insurances[index]))
                sum += row.insurance[index];
        return sum;
    }

    const LoanOffer& offer_;
    const OfferSchedule& schedule_;
};

// sum += amount, within maxCents.
bool AddCents(std::int64_t& sum, std::int64_t amount)
{
    if (amount > maxCents - sum)
        return false;
    sum += amount;
    return true;
}

// The borrowers named by the insurances, in the order they first appear, and
// the borrower of each insurance.
std::vector<std::size_t> ListBorrowers(const LoanOffer& offer, OfferFigures& figures)
{
    std::vector<std::size_t> borrowerOf;
    for (const OfferInsurance& insurance : offer.insurances) {
        std::size_t index = 0;
        while (index < figures.borrowers.size() && figures.borrowers[index].borrower != insurance.borrower)
            ++index;
        if (index == figures.borrowers.size())
            figures.borrowers.push_back({insurance.borrower, 0, false, 0});
        figures.borrowers[index].compulsory = figures.borrowers[index].compulsory || insurance.compulsory;
        borrowerOf.push_back(index);
    }
    return borrowerOf;
}

bool SumCosts(const LoanOffer& offer, OfferFigures& figures)
{
    figures.loans.resize(offer.loans.size());
    const std::vector<std::size_t> borrowerOf = ListBorrowers(offer, figures);
    for (const OfferLoan& loan : offer.loans)
        if (!AddCents(figures.capital, loan.capitalCents))
            return false;
    for (const OfferFee& fee : offer.fees)
        if (!AddCents(figures.fees, fee.amountCents))
            return false;
    for (const OfferRow& row : figures.schedule.rows) {
        OfferLoanFigures& loan = figures.loans[row.loan];
        if (!AddCents(loan.paid, row.payment))
            return false;
        for (std::size_t index = 0; index < row.insurance.size(); ++index) {
            const bool compulsory = offer.insurances[index].compulsory;
            if (!AddCents(loan.insurance, row.insurance[index])
                || !AddCents(compulsory ? figures.compulsoryInsurance : figures.optionalInsurance,
                    row.insurance[index])
                || !AddCents(figures.borrowers[borrowerOf[index]].insurance, row.insurance[index]))
                return false;
        }
    }
    for (std::size_t index = 0; index < offer.loans.size(); ++index) {
        figures.loans[index].interest = figures.loans[index].paid - offer.loans[index].capitalCents;
        if (!AddCents(figures.interest, figures.loans[index].interest))
            return false;
    }
    figures.costOfCredit = figures.interest;
    figures.owed = figures.capital;
    return AddCents(figures.costOfCredit, figures.fees)
        && AddCents(figures.costOfCredit, figures.compulsoryInsurance)
        && AddCents(figures.owed, figures.costOfCredit);
}

// The rate of the flows, or false with the reason in figures.
bool Solve(const std::vector<DatedFlow>& flows, double& rate, OfferFigures& figures)
{
    const DatedRate found = SolveDatedRate(flows);
    if (found.status != DatedRateStatus::Found) {
        figures.rateStatus = found.status;
        return false;
    }
    rate = found.rate;
    return true;
}

// Whether a compulsory insurance covers the loan.
bool CarriesCompulsory(const LoanOffer& offer, std::size_t loan)
{
    return std::ranges::any_of(offer.insurances, [&](const OfferInsurance& insurance) {
        return insurance.compulsory && (!insurance.loan || *insurance.loan == loan);
    });
}

bool SolveRates(const LoanOffer& offer, OfferFigures& figures)
{
    const FlowBuilder builder(offer, figures.schedule);
    const auto compulsory = [](const OfferInsurance& insurance) { return insurance.compulsory; };
    const auto none = [](const OfferInsurance&) { return false; };
    const auto every = [](const OfferInsurance&) { return true; };
    double rate = 0;
    for (std::size_t index = 0; index < offer.loans.size(); ++index) {
        OfferLoanFigures& loan = figures.loans[index];
        const int periods = PeriodsPerYear(offer.loans[index].periodicity);
        if (!Solve(builder.LoanFlows(index, none), loan.periodRate, figures))
            return false;
        // Without compulsory insurance on the loan, its TEG's flows are its instalments.
        loan.tegPeriodRate = loan.periodRate;
        if (CarriesCompulsory(offer, index)
            && !Solve(builder.LoanFlows(index, compulsory), loan.tegPeriodRate, figures))
            return false;
        loan.nominalPercent = 100 * loan.periodRate * periods;
        loan.tegPercent = 100 * loan.tegPeriodRate * periods;
    }
    if (!Solve(builder.Flows(compulsory, TimeBasis::AnnexDates), rate, figures))
        return false;
    figures.taegPercent = 100 * rate;
    if (figures.schedule.disbursement) {
        if (!Solve(builder.Flows(compulsory, TimeBasis::EqualMonths), rate, figures))
            return false;
        figures.taegEqualMonthsPercent = 100 * rate;
    }
    // Without insurance, the TAEG's flows are those without it.
    rate = figures.taegPercent / 100;
    if (!offer.insurances.empty() && !Solve(builder.Flows(none, TimeBasis::AnnexDates), rate, figures))
        return false;
    figures.taegWithoutInsurancePercent = 100 * rate;
    double allInsurancePercent = figures.taegPercent;
    if (figures.optionalInsurance > 0) {
        if (!Solve(builder.Flows(every, TimeBasis::AnnexDates), rate, figures))
            return false;
        allInsurancePercent = 100 * rate;
        figures.taegAllInsurancePercent = allInsurancePercent;
    }
    figures.taeaPoints = allInsurancePercent - figures.taegWithoutInsurancePercent;
    const Periodicity period = offer.loans.front().periodicity;
    if (!Solve(builder.Flows(compulsory, TimeBasis::EqualMonths, MonthsPerPeriod(period)), figures.periodRate,
            figures))
        return false;
    figures.tegPercent = 100 * figures.periodRate * PeriodsPerYear(period);
    for (BorrowerFigures& borrower : figures.borrowers) {
        const auto theirs
            = [&](const OfferInsurance& insurance) { return insurance.borrower == borrower.borrower; };
        if (!Solve(builder.Flows(theirs, TimeBasis::AnnexDates), rate, figures))
            return false;
        borrower.taeaPoints = 100 * rate - figures.taegWithoutInsurancePercent;
    }
    return true;
}

} // namespace

OfferFigures FigureOffer(const LoanOffer& offer)
{
    OfferFigures figures;
    figures.schedule = DrawOffer(offer);
    figures.status = figures.schedule.status;
    if (figures.status != OfferStatus::Drawn)
        return figures;
    if (!SumCosts(offer, figures)) {
        figures.status = OfferStatus::AmountTooLarge;
        return figures;
    }
    SolveRates(offer, figures);
    return figures;
}

double LegalRatePercent(double percent)
{
    return std::floor(percent * 10 + 0.5) / 10;
}

} // namespace morvanel
