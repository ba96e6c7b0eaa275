// SPDX-License-Identifier: GPL-3.0-or-later
// The lot command on any bytes: the file's header, separator, fields, quotes,
// line ends and encoding. Once the header is read (after a « sep=; » line when
// there is one), every line of the input gets one row, in order, with the
// header's count of fields; a row starts with the line's fields of the file's
// own columns, then, for a line that asks the rate, with the entries of its
// line as read on their own; for a line that holds no loan that can be read,
// or a total, only its own columns are checked; each line's message names that line, in increasing
// order, and every message is safe for a terminal.

#include "calc/number_reading.h"
#include "cli/batch.h"
#include "cli/csv_fields.h"
#include "cli/loan_csv.h"
#include "cli/windows_1252.h"
#include "fuzz/text_checks.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace morvanel::fuzz {
namespace {

// The lines as the command reads them: ended by LF, CR LF or CR, and read as
// Windows-1252 from the first one that is not UTF-8.
std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') {
            line += text[i];
            continue;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        lines.push_back(std::move(line));
        line.clear();
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    bool windows1252 = false;
    for (std::string& each : lines) {
        windows1252 = windows1252 || !IsUtf8(each);
        if (windows1252)
            each = Windows1252ToUtf8(each);
    }
    return lines;
}

std::size_t FieldCount(const std::string& row)
{
    LineFields fields;
    std::string unquoted;
    Require(SplitCsvLine(row, fields, unquoted, csvSeparator));
    return fields.size();
}

std::string EntryText(const std::optional<double>& value, const std::optional<std::string_view>& text)
{
    if (value && std::isfinite(*value))
        return ShortestText(*value, csvDecimal);
    return std::string(TrimBlanks(text.value_or("")));
}

// The first fields of the row of a line: its fields of the file's own
// columns, then the entries of a loan that asks the rate, with the last
// instalment, whatever it is, before the months when the file has a taux
// column.
std::vector<std::optional<std::string>> ExpectedStart(
    char separator, const LoanColumns& columns, const std::string& line)
{
    LineFields fields;
    std::string unquoted;
    const bool split = SplitCsvLine(line, fields, unquoted, separator);
    std::vector<std::optional<std::string>> start;
    for (const std::size_t column : columns.others)
        start.emplace_back(column < fields.size() ? fields[column] : std::string_view());
    if (!split || IsBlankLine(fields) || IsTotalLine(columns, fields) || !FitColumns(columns, fields))
        return start;
    const auto read = ReadLoan(EntriesOf(columns, fields));
    const auto* loan = std::get_if<Loan>(&read);
    if (!loan || loan->ratePercent || !loan->capital || !loan->payment || !loan->months)
        return start;
    start.emplace_back(EntryText(loan->capital, loan->written[EntryIndex(Entry::Capital)]));
    start.emplace_back(EntryText(loan->payment, loan->written[EntryIndex(Entry::Payment)]));
    if (columns.Has(Entry::Rate))
        start.emplace_back();
    start.emplace_back(EntryText(loan->months, loan->written[EntryIndex(Entry::Duration)]));
    return start;
}

bool StartsWith(const std::string& row, const std::vector<std::optional<std::string>>& start)
{
    LineFields fields;
    std::string unquoted;
    Require(SplitCsvLine(row, fields, unquoted, csvSeparator));
    if (fields.size() < start.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (start[i] && fields[i] != *start[i])
            return false;
    }
    return true;
}

void CheckMessages(std::string_view err, std::size_t lineCount)
{
    long last = 0;
    std::istringstream messages{std::string(err)};
    for (std::string message; std::getline(messages, message);) {
        // The note of how the header was read quotes up to 13 of its columns.
        RequireTerminalSafe(message, message.starts_with("morvanel-calcul : colonnes lues") ? 4000 : 700);
        constexpr std::string_view prefix = "morvanel-calcul : ligne"; // "ligne N" or "lignes N à M"
        if (!message.starts_with(prefix))
            continue;
        const std::string where = message.substr(prefix.size() + (message[prefix.size()] == 's' ? 1 : 0));
        constexpr std::string_view to = " à ";
        std::size_t digits = 0;
        const long first = std::stol(where, &digits);
        const bool range = std::string_view(where).substr(digits).starts_with(to);
        const long end = range ? std::stol(where.substr(digits + to.size())) : first;
        Require(first >= last && first >= 2 && end >= first && static_cast<std::size_t>(end) <= lineCount);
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
    std::vector<std::string> rows;
    std::istringstream written(out.str());
    for (std::string row; std::getline(written, row);)
        rows.push_back(row);
    if (status == 2 && rows.empty())
        return 0; // no header of loans: nothing is written
    Require(status == 0 || status == 1);
    std::vector<std::string> lines = Lines(text);
    if (lines.front().starts_with("\xef\xbb\xbf"))
        lines.front().erase(0, 3);
    // A spreadsheet's line naming the separator comes before the header.
    const std::optional<char> separatorLine = SeparatorLine(lines.front());
    if (separatorLine)
        lines.erase(lines.begin());
    Require(rows.size() == lines.size());

    const std::string& header = lines.front();
    const char separator = separatorLine.value_or(SeparatorOf(header));
    LineFields names;
    std::string unquoted;
    Require(SplitCsvLine(header, names, unquoted, separator));
    const auto columns = ReadLoanColumns(std::vector<std::string>(names.begin(), names.end()));
    Require(std::holds_alternative<LoanColumns>(columns));
    const std::size_t fieldCount = FieldCount(rows[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Require(FieldCount(rows[i]) == fieldCount);
        Require(StartsWith(rows[i], ExpectedStart(separator, std::get<LoanColumns>(columns), lines[i])));
    }
    CheckMessages(err.str(), lines.size() + (separatorLine ? 1 : 0));
    return 0;
}
