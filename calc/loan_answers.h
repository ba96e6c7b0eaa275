// SPDX-License-Identifier: GPL-3.0-or-later
// Many borrowers' questions answered at once, for files of loans.
#pragma once

#include "calc/loan_answer.h"

#include <span>

namespace morvanel {

// AnswerLoan of each question into answers, the same figures, the exact
// rates of all the rate questions searched side by side (SolveExactRates),
// each distinct search of a question once, and the bank's schedules of the
// contract loans whose instalment or duration is asked drawn side by side
// (AmortiseTotalsInLanes). answers has the questions' size.
void AnswerLoans(std::span<const LoanQuestion> questions, bool withCosts, std::span<LoanAnswer> answers);

} // namespace morvanel
