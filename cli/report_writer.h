// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a loan's figures for a reader or for a spreadsheet, and the
// calculation's messages on one line.
#pragma once

#include "cli/csv_fields.h"
#include "cli/loan_entries.h"
#include "cli/loan_report.h"

#include <string>
#include <string_view>

namespace morvanel {

// A loan's figures for a reader: one "label : value" line each, numbers with
// the decimal separator given; the exact figures first, then those of the
// costs, then the window's when the report has them. The report must have no
// failure.
std::string ReportText(const LoanReport& report, Unknown unknown, std::string_view decimalSeparator);

// The columns of a CSV of loans: the last instalment's where a contract rate
// can be given, the costs' where costs can be, the window's where asked for.
struct CsvColumns {
    bool lastPayment = false;
    bool costs = false;
    bool window = false;
};

// The names of the columns, after the fields that header holds.
void AddCsvHeader(CsvFields& header, const CsvColumns& columns);

// The loan's fields, with the decimal comma, after those that row holds: the
// entries as given and every figure, or the entries alone without a report or
// when it has a failure (an entry too large to be a number as written).
void AddCsvRow(
    CsvFields& row, const Loan& loan, const LoanReport* report, Unknown unknown, const CsvColumns& columns);

// The count of the columns: the empty fields of a line without a loan.
std::size_t CsvColumnCount(const CsvColumns& columns);

// A message of the calculation on a single line, for the standard error: its
// lines that are not empty, joined by blanks.
std::string MessageOnOneLine(std::string_view message);

} // namespace morvanel
