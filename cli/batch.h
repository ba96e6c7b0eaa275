// SPDX-License-Identifier: GPL-3.0-or-later
// The lot command: a file of loans read line by line, their figures written in order.
#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace morvanel {

// The lot command: reads a CSV file of loans, one a line under a header, and
// writes the CSV of their figures, one row for every line read, in order. A
// line that cannot be read or computed gets its reason on err, after its
// line number, and a row without figures: empty when the loan could not be
// read, its entries alone when it has no rate. A line that holds no loan (empty
// or blank fields only) gets an empty row, and each run of such lines one note.
// A UTF-8 byte-order mark and CR LF line ends are accepted. Stops at once when
// the output fails, and when the input does, saying after how many lines.
// Messages name the input by name. Returns the exit status.
struct InputName {
    std::string text; // « l'entrée », or « le fichier « offres.csv » »
};
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, const InputName& name = {"l'entrée"});

} // namespace morvanel
