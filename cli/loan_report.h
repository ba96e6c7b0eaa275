// SPDX-License-Identifier: GPL-3.0-or-later
// Every figure of one loan: the answer to its question, with the costs, and on
// request the window's rate search; or why it has none.
#pragma once

#include "calc/loan_answer.h"
#include "calc/loan_figures.h"
#include "calc/rate_outcome.h"
#include "cli/loan_entries.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace morvanel {

// The question that a loan's entries ask: the one asked, when the command
// says, else the rate when no contract rate is given, and otherwise the one of
// the capital, the instalment and the duration left out. A French message
// when the entries ask none, or lack one the question needs.
std::variant<LoanQuestion, std::string> QuestionOf(
    const Loan& loan, std::optional<Unknown> asked, EntrySource source);

struct LoanReport {
    std::string failure; // French, lines joined by CR LF; empty when the answer has its figures
    LoanAnswer answer;
    bool withCosts = false;
    std::optional<LoanFigures> window; // the window's figures, when asked for and found
    std::string windowNote;            // why the window has none, when asked for
    std::string note;                  // what the figures mean that the question did not ask, or empty
};

// An amount in cents as a message writes it: its thousands grouped, as in
// the text of the figures.
std::string MessageCents(std::int64_t cents, std::string_view separator);

// The message of an instalment that does not exceed the first month's
// interest, which is leastCents − 1: it would never repay the capital.
std::string NeverRepaidMessage(
    std::int64_t paymentCents, std::int64_t leastCents, std::string_view separator);

// Why the terms have no schedule, the status of their drawing: empty when
// it is drawn.
std::string ScheduleFailureMessage(
    const ScheduleTerms& terms, ScheduleStatus status, std::string_view separator);

// The window's figures of a rate question: its capital, payment and months.
LoanFigures WindowFigures(const LoanQuestion& question);

// The window's figures, or why it has none, from its path on them.
void SetWindowFigures(LoanReport& report, const LoanFigures& figures, const RateOutcome& outcome);

// The report of the question's answer, found with or without the costs.
LoanReport ReportOfAnswer(const LoanQuestion& question, const LoanAnswer& answer, bool withCosts,
    std::string_view decimalSeparator);

// Answers the question, and with withWindow runs the window's rate search on
// the same loan (the rate questions only). Numbers in the messages have the
// decimal separator given.
LoanReport ReportLoan(
    const LoanQuestion& question, bool withCosts, bool withWindow, std::string_view decimalSeparator);

} // namespace morvanel
