// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of morvanel-calcul: parsing it, and running the whole program on it.
#pragma once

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
// a loan offer's file.
enum class Command { Rate, Payment, Capital, Duration, Table, Batch, Offer };

// A command line understood: the command, the option texts by Entry
// (--assurance-facultative as « oui »), the format (--csv, --json, or the
// command's own), --fenetre, --tableau, --fils and the operands (the file of
// lot or offre).
struct ParsedCommand {
    Command command = Command::Rate;
    LoanEntries entries;
    OutputFormat format = OutputFormat::Text;
    bool window = false;
    bool table = false;                 // --tableau of offre
    std::optional<std::size_t> threads; // --fils of lot
    std::vector<std::string_view> operands;
};

// Parses the arguments after the program's name: the command, then its
// options as "--name value" or "--name=value", each at most once. Otherwise a
// French message naming the argument at fault. --help and --version are not
// parsed here.
std::variant<ParsedCommand, std::string> ParseCommandLine(const std::vector<std::string_view>& arguments);

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// The whole program on its arguments, numbers written with the decimal
// separator given outside CSV; returns the exit status.
int RunCommandLine(
    const std::vector<std::string_view>& arguments, std::string_view decimalSeparator, Streams streams);

} // namespace morvanel
