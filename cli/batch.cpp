// SPDX-License-Identifier: GPL-3.0-or-later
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

void TellLine(std::ostream& err, long number, std::string_view message)
{
    Tell(err, "ligne " + std::to_string(number) + " : " + std::string(message));
}

// Writes the row of one line of loans; false when the line has no figures.
bool WriteLoanRow(const LoanColumns& columns, const std::vector<std::string>& fields, long number,
    std::ostream& out, std::ostream& err)
{
    const bool withCosts = columns.WithCosts();
    if (fields.size() != columns.count) {
        TellLine(err, number,
            std::to_string(fields.size()) + " champs au lieu de " + std::to_string(columns.count));
        out << EmptyCsvRow(withCosts) << '\n';
        return false;
    }
    const auto read = ReadLoan(EntriesOf(columns, fields));
    if (const auto* error = std::get_if<EntryError>(&read)) {
        TellLine(err, number, EntryErrorText(*error, EntrySource::Column));
        out << EmptyCsvRow(withCosts) << '\n';
        return false;
    }
    const Loan& loan = std::get<Loan>(read);
    const LoanReport report = ReportLoan(loan, withCosts);
    out << CsvRow(loan, report, withCosts) << '\n';
    if (report.failure.empty())
        return true;
    TellLine(err, number, MessageOnOneLine(report.failure));
    return false;
}

} // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err)
{
    std::string line;
    std::vector<std::string> fields;
    if (!ReadLine(in, line)) {
        Tell(err, "l'entrée est vide : il lui faut l'en-tête capital;mensualite;duree;unite");
        return exitUnusable;
    }
    if (line.starts_with(byteOrderMark))
        line.erase(0, byteOrderMark.size());
    if (!SplitCsvLine(line, fields)) {
        TellLine(err, 1, unclosedQuote);
        return exitUnusable;
    }
    const auto header = ReadLoanColumns(fields);
    if (const auto* message = std::get_if<std::string>(&header)) {
        TellLine(err, 1, *message);
        return exitUnusable;
    }
    const LoanColumns& columns = std::get<LoanColumns>(header);
    out << CsvHeader(columns.WithCosts()) << '\n';

    bool allComputed = true;
    for (long number = 2; ReadLine(in, line); ++number) {
        if (!SplitCsvLine(line, fields)) {
            TellLine(err, number, unclosedQuote);
            out << EmptyCsvRow(columns.WithCosts()) << '\n';
            allComputed = false;
        } else if (IsBlankLine(fields)) {
            TellLine(err, number, "ligne sans emprunt, recopiée vide");
            out << EmptyCsvRow(columns.WithCosts()) << '\n';
        } else if (!WriteLoanRow(columns, fields, number, out, err)) {
            allComputed = false;
        }
    }
    if (in.bad()) {
        Tell(err, "la lecture de l'entrée a échoué");
        return exitUnusable;
    }
    return allComputed ? exitComputed : exitNoFigures;
}

} // namespace morvanel
