// SPDX-License-Identifier: GPL-3.0-or-later
// A loan as the window's rate search takes it, for the tests' tables.
#pragma once

#include "calc/loan_figures.h"

namespace morvanel::test {

inline LoanFigures Loan(double capital, double payment, double months)
{
    LoanFigures figures;
    figures.capital = capital;
    figures.payment = payment;
    figures.months = months;
    return figures;
}

} // namespace morvanel::test
