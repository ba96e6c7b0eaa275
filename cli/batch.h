// SPDX-License-Identifier: GPL-3.0-or-later
// The lot command: a file of loans read line by line, their figures written in order.
#pragma once

#include <istream>
#include <ostream>

namespace morvanel {

// The lot command: reads a CSV file of loans, one a line under a header, and
// writes the CSV of their figures, one row for every line read, in order. A
// line that cannot be read or computed gets its reason on err, after its
// line number, and a row without figures: empty when the loan could not be
// read, its entries alone when it has no rate. A line that holds no loan (empty
// or blank fields only) gets an empty row and a note. A UTF-8 byte-order mark
// and CR LF line ends are accepted. Returns the exit status.
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err);

} // namespace morvanel
