// SPDX-License-Identifier: GPL-3.0-or-later
// The lot command: a file of loans read line by line, their figures written in order.
#pragma once

#include "calc/usury.h"
#include "cli/loan_csv.h"
#include "cli/report_writer.h"

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace morvanel {

struct BatchOptions {
    std::string inputName = "l'entrée";      // « le fichier « offres.csv » » for a named file
    OutputFormat format = OutputFormat::Csv; // or JSON Lines
    bool window = false;                     // the window's figures too
    std::vector<std::size_t> fields = {};   // the figures asked for, as places in FigureTable; all when empty
    std::size_t threads = 1;                // computing the lines side by side
    NamedColumns named;                     // the columns that --colonnes names
    std::size_t progressBytes = 0;          // the input's size, when err is a terminal to show progress on
    const UsuryTable* thresholds = nullptr; // the usury thresholds, for the lines with a date
    std::string thresholdsError;            // why there are none, said once when the file has a date
};

// The lot command: reads a CSV file of loans, one a line under a header, and
// writes the CSV of their figures, one row for every line read, in order; or
// in JSON Lines, one object for every line read, under "ligne" its number,
// under "colonnes" the fields of the file's own columns as strings, then its
// figures, or its reason under "erreur" when it has none.
// Each line answers its own question: the rate when it gives no contract
// rate, else the one of capital, instalment and duration it leaves empty. The
// columns of the file's own come first in every row, as they were. A line
// that cannot be read or computed gets its reason on err, after its line
// number, and a row without figures: its entries as given when its loan was
// read, as written when the line has the header's count of fields, and its
// reason in the CSV's last column, erreur, which is empty on the other lines.
// A line that holds no loan (empty or blank fields only) gets an empty row,
// and each run of such lines one note. The separator is ";", a tab or ",", from the header; a
// UTF-8 byte-order mark and CR LF line ends are accepted, and a file that is
// not UTF-8 is read as Windows-1252, said once. Stops at once when the output
// fails, and when the input does, saying after how many lines. The output is
// the same, byte for byte, whatever the number of threads. Returns the exit
// status. With progressBytes, a line on err shows the progress of long work,
// taken away at the end. A first line « sep=; » names the separator, and the
// header follows it. A header is read by its words, and the note of how it
// was read said once; blank fields after the last column, as a trailing « ; »
// leaves, are no fields.
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, const BatchOptions& options = {});

} // namespace morvanel
