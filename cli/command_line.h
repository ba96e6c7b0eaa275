// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of morvanel-calcul: parsing it, and running the whole program on it.
#pragma once

#include "cli/file_streams.h"
#include "cli/loan_csv.h"
#include "cli/loan_entries.h"
#include "cli/report_writer.h"

#include <array>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvanel {

// The commands: the rate of given instalments; the instalment, the capital
// or the duration at a contract rate; the amortisation table; a file of loans;
// a loan offer's file; the check of what an offer's file states; the
// largest loan within the debt-ratio rule.
enum class Command { Rate, Payment, Capital, Duration, Table, Batch, Offer, Check, Capacity };

// A command line understood: the command, the option texts by Entry
// (--assurance-facultative as « oui »), the format (--csv, --json, or the
// command's own), --fenetre, --fils, --silencieux, --colonnes, -o, --bom,
// --encodage, --tableau and the operands (the file of lot, offre or
// verifier).
struct ParsedCommand {
    Command command = Command::Rate;
    LoanEntries entries;
    OutputFormat format = OutputFormat::Text;
    bool window = false;
    bool table = false;                             // --tableau of offre
    std::optional<std::string_view> thresholds;     // --seuils of offre and lot: the usury thresholds' file
    std::optional<std::size_t> threads;             // --fils of lot
    std::optional<std::string_view> columns;        // --colonnes of lot, as given
    NamedColumns named;                             // and as read
    std::optional<std::string_view> output;         // -o, --sortie
    bool byteOrderMark = false;                     // --bom
    OutputEncoding encoding = OutputEncoding::Utf8; // --encodage
    bool encodingGiven = false;
    // --champs: the figures of the CSV or JSON, as places in FigureTable.
    std::optional<std::vector<std::size_t>> fields;
    bool quiet = false;                        // --silencieux of lot: no progress
    std::optional<std::string_view> income;    // --revenus of capacite
    std::optional<std::string_view> charges;   // --charges of capacite
    std::optional<std::string_view> bankTable; // --tableau-banque of verifier
    std::vector<std::string_view> operands;
};

// Parses the arguments after the program's name: the command and its options,
// before or after it, as "--name value" or "--name=value" ("-o value" or
// "-ovalue"), each at most once, their names and the command's in any case
// and with or without accents (« durée », « --mensualité »); after "--",
// every argument is an operand. Otherwise a French message naming the
// argument at fault. --help and --version are not parsed here.
std::variant<ParsedCommand, std::string> ParseCommandLine(const std::vector<std::string_view>& arguments);

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// The whole program on its arguments, numbers written with the decimal
// separator given outside CSV, results to the standard output or to the file
// of -o; returns the exit status. --help before "--" gives the help of the
// command named, or of them all.
int RunCommandLine(
    const std::vector<std::string_view>& arguments, std::string_view decimalSeparator, Streams streams);

} // namespace morvanel
