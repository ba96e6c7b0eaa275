// SPDX-License-Identifier: GPL-3.0-or-later
// Every figure of one loan: the window's rate search, the exact rate and TAEG,
// and with fees and insurance the global rates and the TAEA.
#pragma once

#include "calc/loan_figures.h"
#include "cli/loan_entries.h"

#include <string>

namespace morvanel {

// Every figure of a loan, or why it has none.
struct LoanReport {
    std::string failure;       // French, lines joined by CR LF; empty when every figure is set
    LoanFigures searchFigures; // the loan with the results of the window's rate search
    double monthlyRate = 0;    // the exact monthly rate, as a fraction
    int exactIterations = 0;
    double taegPercent = 0; // the equivalent annual rate
    // With the fees and insurance: the borrower receives capital − fees and
    // pays payment + insurance every month.
    LoanFigures globalSearchFigures; // those flows with the rate search's results
    double globalTaegPercent = 0;
    double taeaPoints = 0; // global TAEG − TAEG with the fees alone
};

// Runs the window's path on the loan, then the exact rate search, and with
// costs the same on the flows with the fees and the insurance. The failure
// is the first step's that finds no figure: the window's warning or failure
// message, or why the exact rate or the costs admit none.
LoanReport ReportLoan(const Loan& loan, bool withCosts);

} // namespace morvanel
