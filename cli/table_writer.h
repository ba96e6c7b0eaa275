// SPDX-License-Identifier: GPL-3.0-or-later
// The amortisation table written for a reader or a spreadsheet.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace morvanel {

struct AmortisedLoan {
    double capital;
    double payment;
    std::int64_t months;
    double monthlyRate;
};

// The amortisation table, amounts with two decimals: as text, right-aligned
// columns under a header and a total line, with the decimal separator given;
// or as CSV, a header and the rows, with the decimal comma. Both stop at the
// first row that out fails to take.
void WriteAmortisationText(std::ostream& out, const AmortisedLoan& loan, std::string_view decimalSeparator);
void WriteAmortisationCsv(std::ostream& out, const AmortisedLoan& loan);

} // namespace morvanel
