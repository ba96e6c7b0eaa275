// SPDX-License-Identifier: GPL-3.0-or-later
// The periods of an offer's loans.

#include "calc/loan_offer.h"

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

} // namespace morvanel
