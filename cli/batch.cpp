// SPDX-License-Identifier: GPL-3.0-or-later
// The lot command: a file of loans in, the CSV of their figures out.
#include "cli/batch.h"

#include "cli/diagnostics.h"
#include "cli/file_streams.h"
#include "cli/loan_csv.h"
#include "cli/loan_report.h"
#include "cli/report_writer.h"

#include <string>
#include <vector>

namespace morvanel {

namespace {

constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";
constexpr std::string_view unclosedQuote = "un guillemet n'est pas fermé";

bool ReadLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (line.ends_with('\r'))
        line.pop_back();
    return true;
}

// What one line of loans comes to: its row, and the reason or note that goes
// with it on the standard error.
struct LineOutcome {
    std::string row;
    std::string message;
    bool computed = true; // a line without a loan counts as computed
    bool blank = false;   // the line holds no loan
};

LineOutcome Failed(bool withCosts, std::string message)
{
    return {EmptyCsvRow(withCosts), std::move(message), false};
}

LineOutcome ComputeLine(const LoanColumns& columns, std::string_view line, std::vector<std::string>& fields)
{
    const bool withCosts = columns.WithCosts();
    if (!SplitCsvLine(line, fields))
        return Failed(withCosts, std::string(unclosedQuote));
    if (IsBlankLine(fields))
        return {EmptyCsvRow(withCosts), {}, true, true};
    if (fields.size() != columns.count)
        return Failed(
            withCosts, std::to_string(fields.size()) + " champs au lieu de " + std::to_string(columns.count));
    const auto read = ReadLoan(EntriesOf(columns, fields));
    if (const auto* error = std::get_if<EntryError>(&read))
        return Failed(withCosts, EntryErrorText(*error, EntrySource::Column));
    const Loan& loan = std::get<Loan>(read);
    const LoanReport report = ReportLoan(loan, withCosts);
    if (report.failure.empty())
        return {CsvRow(loan, report, withCosts), {}};
    return {CsvRow(loan, report, withCosts), MessageOnOneLine(report.failure), false};
}

// The row goes out before its message, so that both stay in order on a terminal.
void TellLines(std::ostream& out, std::ostream& err, long first, long last, std::string_view message)
{
    out.flush();
    const std::string where = first == last
        ? "ligne " + std::to_string(first)
        : "lignes " + std::to_string(first) + " à " + std::to_string(last);
    Tell(err, where + " : " + std::string(message));
}

// Lines without a loan, noted once for each run of them.
class BlankRun {
public:
    void Add(long number)
    {
        first = first == 0 ? number : first;
        last = number;
    }
    void Tell(std::ostream& out, std::ostream& err)
    {
        if (first == 0)
            return;
        TellLines(out, err, first, last,
            first == last ? "ligne sans emprunt, recopiée vide" : "lignes sans emprunt, recopiées vides");
        first = 0;
    }

private:
    long first = 0;
    long last = 0;
};

int TellReadFailed(const std::istream& in, std::ostream& err, const InputName& name, long lines)
{
    const std::string after = lines > 0 ? " après " + std::to_string(lines) + " lignes" : "";
    Tell(err, "impossible de lire " + name.text + after + " : " + FailureReason(StreamError(in)));
    return exitUnusable;
}

} // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, const InputName& name)
{
    std::string line;
    std::vector<std::string> fields;
    if (!ReadLine(in, line)) {
        if (ReadFailed(in))
            return TellReadFailed(in, err, name, 0);
        Tell(err, name.text + " est vide : il lui faut l'en-tête " + HeaderText(requiredColumns));
        return exitUnusable;
    }
    if (line.starts_with(byteOrderMark))
        line.erase(0, byteOrderMark.size());
    if (!SplitCsvLine(line, fields)) {
        TellLines(out, err, 1, 1, unclosedQuote);
        return exitUnusable;
    }
    const auto header = ReadLoanColumns(fields);
    if (const auto* message = std::get_if<std::string>(&header)) {
        TellLines(out, err, 1, 1, *message);
        return exitUnusable;
    }
    const LoanColumns& columns = std::get<LoanColumns>(header);
    out << CsvHeader(columns.WithCosts()) << '\n';

    bool allComputed = true;
    BlankRun blanks;
    long number = 2;
    for (; out && ReadLine(in, line); ++number) {
        const LineOutcome outcome = ComputeLine(columns, line, fields);
        out << outcome.row << '\n';
        if (outcome.blank) {
            blanks.Add(number);
            continue;
        }
        blanks.Tell(out, err);
        if (!outcome.message.empty())
            TellLines(out, err, number, number, outcome.message);
        allComputed = allComputed && outcome.computed;
    }
    blanks.Tell(out, err);
    if (!out)
        return TellOutputLost(out, err);
    if (ReadFailed(in))
        return TellReadFailed(in, err, name, number - 1);
    return allComputed ? exitComputed : exitNoFigures;
}

} // namespace morvanel
