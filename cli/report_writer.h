// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a loan's figures for a reader or for a spreadsheet, and the
// calculation's messages on one line.
#pragma once

#include "cli/loan_entries.h"
#include "cli/loan_report.h"

#include <string>
#include <string_view>

namespace morvanel {

// A loan's figures for a reader: one "label : value" line each, numbers with
// the decimal separator given. The report must have no failure.
std::string ReportText(
    const Loan& loan, const LoanReport& report, bool withCosts, std::string_view decimalSeparator);

// The CSV header of the figures, and with costs of the fees and insurance.
std::string CsvHeader(bool withCosts);

// The loan's CSV row, with the decimal comma: the entries and every figure,
// or when the report has a failure, the entries with the figures left empty.
std::string CsvRow(const Loan& loan, const LoanReport& report, bool withCosts);

// A row of empty fields, for a line whose loan could not be read.
std::string EmptyCsvRow(bool withCosts);

// A message of the calculation on a single line, for the standard error: its
// lines that are not empty, joined by blanks.
std::string MessageOnOneLine(std::string_view message);

} // namespace morvanel
