// SPDX-License-Identifier: GPL-3.0-or-later
// The lot command on any bytes: the file's header, fields, quotes and line
// ends. Once the header is read, every line of the input gets one row, in
// order, with the header's count of fields; a row starts with the entries of
// its line as read on their own, or is empty when the line holds no loan that
// can be read; each line's message names that line, in increasing order, and
// every message is safe for a terminal.

#include "cli/batch.h"
#include "cli/csv_fields.h"
#include "cli/loan_csv.h"
#include "fuzz/text_checks.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace morvanel::fuzz {
namespace {

// The lines as the command reads them: split at LF, one CR before it dropped.
std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r'))
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// The start of the row of a line: its loan's capital, payment and months, or
// nothing when the line holds none that can be read.
std::string ExpectedStart(const LoanColumns& columns, const std::string& line)
{
    std::vector<std::string> fields;
    if (!SplitCsvLine(line, fields) || fields.size() != columns.count)
        return {};
    const auto read = ReadLoan(EntriesOf(columns, fields));
    const auto* loan = std::get_if<Loan>(&read);
    if (!loan)
        return {};
    CsvFields start;
    start.AddShortest(loan->figures.capital);
    start.AddShortest(loan->figures.payment);
    start.AddShortest(loan->figures.months);
    return std::move(start).Text();
}

void CheckMessages(std::string_view err, std::size_t lineCount)
{
    long last = 0;
    for (const std::string& message : Lines(err)) {
        RequireTerminalSafe(message, 700);
        constexpr std::string_view prefix = "morvanel-calcul : ligne"; // "ligne N" or "lignes N à M"
        if (!message.starts_with(prefix))
            continue;
        const std::string where = message.substr(prefix.size() + (message[prefix.size()] == 's' ? 1 : 0));
        constexpr std::string_view to = " à ";
        std::size_t digits = 0;
        const long first = std::stol(where, &digits);
        const bool range = std::string_view(where).substr(digits).starts_with(to);
        const long end = range ? std::stol(where.substr(digits + to.size())) : first;
        Require(first > last && first >= 2 && end >= first && static_cast<std::size_t>(end) <= lineCount);
        last = end;
    }
}

} // namespace
} // namespace morvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvanel;
    using namespace morvanel::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::istringstream in{std::string(text)};
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunBatch(in, out, err);
    const std::vector<std::string> lines = Lines(text);
    const std::vector<std::string> rows = Lines(out.str());
    if (status == 2 && rows.empty())
        return 0; // no header of loans: nothing is written
    Require(status == 0 || status == 1);
    Require(rows.size() == lines.size());

    std::string header = lines.front();
    if (header.starts_with("\xef\xbb\xbf"))
        header.erase(0, 3);
    std::vector<std::string> names;
    Require(SplitCsvLine(header, names));
    const auto columns = ReadLoanColumns(names);
    Require(std::holds_alternative<LoanColumns>(columns));
    const auto fieldCount = [](const std::string& row) { return std::ranges::count(row, csvSeparator) + 1; };
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Require(fieldCount(rows[i]) == fieldCount(rows[0]));
        const std::string start = ExpectedStart(std::get<LoanColumns>(columns), lines[i]);
        if (start.empty())
            Require(rows[i].find_first_not_of(csvSeparator) == std::string::npos);
        else
            Require(rows[i].starts_with(start + csvSeparator));
    }
    CheckMessages(err.str(), lines.size());
    return 0;
}
