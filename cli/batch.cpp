// SPDX-License-Identifier: GPL-3.0-or-later
// The lot command: a file of loans in, the CSV of their figures out.
#include "cli/batch.h"

#include "cli/diagnostics.h"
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
        return {EmptyCsvRow(withCosts), "ligne sans emprunt, recopiée vide"};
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
void TellLine(std::ostream& out, std::ostream& err, long number, std::string_view message)
{
    out.flush();
    Tell(err, "ligne " + std::to_string(number) + " : " + std::string(message));
}

} // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err)
{
    std::string line;
    std::vector<std::string> fields;
    if (!ReadLine(in, line)) {
        Tell(err, "l'entrée est vide : il lui faut l'en-tête " + HeaderText(requiredColumns));
        return exitUnusable;
    }
    if (line.starts_with(byteOrderMark))
        line.erase(0, byteOrderMark.size());
    if (!SplitCsvLine(line, fields)) {
        TellLine(out, err, 1, unclosedQuote);
        return exitUnusable;
    }
    const auto header = ReadLoanColumns(fields);
    if (const auto* message = std::get_if<std::string>(&header)) {
        TellLine(out, err, 1, *message);
        return exitUnusable;
    }
    const LoanColumns& columns = std::get<LoanColumns>(header);
    out << CsvHeader(columns.WithCosts()) << '\n';

    bool allComputed = true;
    for (long number = 2; ReadLine(in, line); ++number) {
        const LineOutcome outcome = ComputeLine(columns, line, fields);
        out << outcome.row << '\n';
        if (!outcome.message.empty())
            TellLine(out, err, number, outcome.message);
        allComputed = allComputed && outcome.computed;
    }
    if (in.bad()) {
        Tell(err, "la lecture de l'entrée a échoué");
        return exitUnusable;
    }
    return allComputed ? exitComputed : exitNoFigures;
}

} // namespace morvanel
