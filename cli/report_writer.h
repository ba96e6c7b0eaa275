// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a loan's figures in the three formats of the command line, aligned
// text, CSV and JSON, and the calculation's messages on one line.
#pragma once

#include "cli/csv_fields.h"
#include "cli/json_fields.h"
#include "cli/loan_report.h"
#include "cli/report_figures.h"

#include <string>
#include <string_view>
#include <vector>

namespace morvanel {

// The formats of the command line's output: aligned text, CSV, JSON.
enum class OutputFormat { Text, Csv, Json };

// The JSON name of the reason why a loan has no figures.
inline constexpr std::string_view jsonFailureKey = "erreur";

// The JSON object of a loan without figures: its reason, on one line.
std::string JsonFailure(std::string_view reason);

// The figures for a reader: one "label : value unit" line each, the labels
// aligned, numbers with the decimal separator given. The term found leads, as
// the answer to the question; a term given is left out, and so is a figure
// that the loan does not have.
class TextFigures final : public FigureWriter {
public:
    explicit TextFigures(std::string_view decimalSeparator) : separator(decimalSeparator) { }
    void Add(const Figure& figure, const FigureValue& value) override;
    std::string Text() const;

private:
    struct Line {
        std::string_view label;
        std::string value;
        std::string_view unit;
    };
    std::string_view separator;
    std::vector<Line> lines;
    std::size_t found = 0; // the terms found, which lead
};

// The figures as fields of a CSV row, with the decimal comma: the entries
// given in their shortest form, empty fields for the figures not known.
class CsvFigures final : public FigureWriter {
public:
    explicit CsvFigures(CsvFields& row) : row(row) { }
    void Add(const Figure& figure, const FigureValue& value) override;

private:
    CsvFields& row;
};

// The figures as members of a JSON object, numbers with the decimal point,
// null for the figures not known.
class JsonFigures final : public FigureWriter {
public:
    explicit JsonFigures(JsonObject& object) : object(object) { }
    void Add(const Figure& figure, const FigureValue& value) override;

private:
    JsonObject& object;
};

// The columns of one loan's report: the last instalment's for a question at a
// contract rate, the costs' and the insurance's when the loan gives them, the
// window's when asked for.
FigureColumns ReportColumns(const Loan& loan, Unknown unknown, bool window);

// What the figures of the report are read from: its entries alone when it has
// a failure.
FigureSource ReportSource(const Loan& loan, const LoanReport& report, Unknown unknown);

// The names of the columns, after the fields that header holds.
void AddCsvHeader(CsvFields& header, const FigureColumns& columns);

// The figures of one loan in the format, ended by a line break: the text's
// lines, the CSV's header and row, or one JSON object. Without an answer, the
// CSV row holds the entries alone and the JSON object the failure, under
// "erreur"; the text has nothing.
std::string ReportOutput(OutputFormat format, const FigureColumns& columns, const FigureSource& source,
    std::string_view failure, std::string_view decimalSeparator);

// A message of the calculation on a single line, for the standard error: its
// lines that are not empty, joined by blanks.
std::string MessageOnOneLine(std::string_view message);

} // namespace morvanel
