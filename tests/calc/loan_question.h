// SPDX-License-Identifier: GPL-3.0-or-later
// A borrower's question, for the tests' tables.
#pragma once

#include "calc/loan_answer.h"

namespace morvanel::test {

inline LoanQuestion Question(Unknown unknown, double capital, double payment, double months,
    double ratePercent = 0, double fees = 0, double insurance = 0)
{
    LoanQuestion q;
    q.unknown = unknown;
    q.capital = capital;
    q.payment = payment;
    q.months = months;
    q.ratePercent = ratePercent;
    q.fees = fees;
    q.insurance = insurance;
    return q;
}

} // namespace morvanel::test
