// SPDX-License-Identifier: GPL-3.0-or-later
// The amortisation table written for a reader or a spreadsheet.
#pragma once

#include "calc/amortisation.h"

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

} // namespace morvanel
