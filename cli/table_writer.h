// SPDX-License-Identifier: GPL-3.0-or-later
// The amortisation table written for a reader or a spreadsheet.
#pragma once

#include "calc/amortisation.h"
#include "cli/report_writer.h"

#include <ostream>
#include <string_view>

namespace morvanel {

// The bank's amortisation table of the terms, amounts in cents written with
// two decimals: as text, right-aligned columns under a header and a total
// line, with the decimal separator given; or as CSV, a header and the rows,
// with the decimal comma. Nothing is written when the terms have no schedule:
// the status says why.
ScheduleStatus WriteAmortisationText(
    std::ostream& out, const ScheduleTerms& terms, std::string_view decimalSeparator);
ScheduleStatus WriteAmortisationCsv(std::ostream& out, const ScheduleTerms& terms);

// The same as one JSON object on one line: "lignes", an array of one object a
// line (the fees' line at signing first, as month 0), under the CSV's
// columns, amounts with the decimal point; then "total", the total line.
ScheduleStatus WriteAmortisationJson(std::ostream& out, const ScheduleTerms& terms);

// The table in the format asked for.
ScheduleStatus WriteAmortisation(
    std::ostream& out, const ScheduleTerms& terms, OutputFormat format, std::string_view decimalSeparator);

} // namespace morvanel
