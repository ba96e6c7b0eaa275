// SPDX-License-Identifier: GPL-3.0-or-later
// The periods of an offer's loans, and what its usury is judged by.

#include "calc/loan_offer.h"

#include <algorithm>

namespace morvanel {

int MonthsPerPeriod(Periodicity periodicity)
{
    switch (periodicity) {
    case Periodicity::Monthly:
        return 1;
    case Periodicity::Quarterly:
        return 3;
    case Periodicity::HalfYearly:
        return 6;
    case Periodicity::Yearly:
        return 12;
    }
    return 1;
}

int PeriodsPerYear(Periodicity periodicity)
{
    return 12 / MonthsPerPeriod(periodicity);
}

std::optional<UsuryCategory> UsuryCategoryOf(const LoanOffer& offer)
{
    std::int64_t capitalCents = 0;
    std::int64_t months = 0;
    RateKind rate = RateKind::Fixed;
    for (const OfferLoan& loan : offer.loans) {
        capitalCents += loan.capitalCents;
        months = std::max(months, loan.periods * MonthsPerPeriod(loan.periodicity));
        if (loan.rateKind == RateKind::Variable)
            rate = RateKind::Variable;
    }
    return UsuryCategoryOf(offer.purpose.value_or(DefaultPurpose(capitalCents)), capitalCents, months, rate);
}

std::optional<CalendarDate> UsuryDateOf(const LoanOffer& offer)
{
    return offer.date ? offer.date : offer.dates.disbursement;
}

UsuryVerdict JudgeOfferUsury(const UsuryTable& table, const LoanOffer& offer, double taegPercent)
{
    const auto category = UsuryCategoryOf(offer);
    const auto date = UsuryDateOf(offer);
    if (category && date)
        return JudgeUsury(table, *category, *date, taegPercent);
    UsuryVerdict verdict;
    verdict.status = category ? UsuryVerdict::Status::NoDate : UsuryVerdict::Status::NotSubject;
    verdict.category = category.value_or(verdict.category);
    return verdict;
}

} // namespace morvanel
