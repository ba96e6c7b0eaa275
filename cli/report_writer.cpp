// SPDX-License-Identifier: GPL-3.0-or-later
// A loan's figures written as aligned lines of text, or as a CSV row.
#include "cli/report_writer.h"

#include "calc/number_reading.h"
#include "calc/number_writing.h"
#include "calc/window_texts.h"
#include "cli/csv_fields.h"
#include "cli/text_width.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace morvanel {

namespace {

constexpr std::string_view periodRatePattern = "0.000000";
constexpr std::string_view annualRatePattern = "0.0000";

constexpr std::array<std::string_view, 10> figureColumns{"capital", "mensualite", "mois", "teg", "iterations",
    "mensualite_verifiee", "total_frais", "frais_pourcent", "taux_periode", "taeg"};
constexpr std::array<std::string_view, 5> costColumns{
    "frais", "assurance", "teg_global", "taeg_global", "taea"};

struct Line {
    std::string_view label;
    std::string value;
    std::string_view unit;
};

// The columns of figures, after the three of the entries (capital, mensualite,
// mois) and after the two of the costs (frais, assurance).
constexpr std::size_t figureCount = figureColumns.size() - 3;
constexpr std::size_t costFigureCount = costColumns.size() - 2;

// An entry's value in its shortest form, or, when it is too large to be a
// number, the text it was read from.
void AddEntry(CsvFields& row, double value, std::string_view text)
{
    if (std::isfinite(value))
        row.AddShortest(value);
    else
        row.AddText(TrimBlanks(text));
}

// The lines of a message, which are joined by CR LF.
std::vector<std::string_view> Lines(std::string_view message)
{
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= message.size();) {
        const std::size_t end = std::min(message.find(lineBreak, start), message.size());
        lines.push_back(message.substr(start, end - start));
        start = end + lineBreak.size();
    }
    return lines;
}

} // namespace

std::string ReportText(
    const Loan& loan, const LoanReport& report, bool withCosts, std::string_view decimalSeparator)
{
    const auto texts = ResultTexts(report.searchFigures, decimalSeparator);
    std::vector<Line> lines{
        {"Taux Effectif Global", texts[0], " % l'an"},
        {"Nb d'Itérations du calcul", texts[1], ""},
        {"Vérification de la Mensualité", texts[2], ""},
        {"Total des Frais", texts[3], ""},
        {"Soit", texts[4], " % du capital emprunté"},
        {"Taux de période", FormatNumber(100 * report.monthlyRate, periodRatePattern, decimalSeparator),
            " % par mois"},
        {"TAEG", FormatNumber(report.taegPercent, annualRatePattern, decimalSeparator), " % l'an"},
    };
    if (withCosts) {
        lines.insert(lines.end(),
            {
                {"Frais à la signature", ShortestText(loan.fees, decimalSeparator), ""},
                {"Assurance par mois", ShortestText(loan.insurance, decimalSeparator), ""},
                {"TEG global",
                    FormatNumber(report.globalSearchFigures.annualRate, ratePattern, decimalSeparator),
                    " % l'an"},
                {"TAEG global", FormatNumber(report.globalTaegPercent, annualRatePattern, decimalSeparator),
                    " % l'an"},
                {"TAEA", FormatNumber(report.taeaPoints, annualRatePattern, decimalSeparator),
                    std::fabs(report.taeaPoints) < 2 ? " point" : " points"},
            });
    }
    std::size_t width = 0;
    for (const Line& line : lines)
        width = std::max(width, TextWidth(line.label));
    std::string text;
    for (const Line& line : lines) {
        text.append(line.label).append(width - TextWidth(line.label), ' ');
        text.append(" : ").append(line.value).append(line.unit).append("\n");
    }
    return text;
}

std::string CsvHeader(bool withCosts)
{
    CsvFields header;
    for (const std::string_view name : figureColumns)
        header.Add(name);
    for (const std::string_view name : costColumns) {
        if (withCosts)
            header.Add(name);
    }
    return std::move(header).Text();
}

std::string CsvRow(const Loan& loan, const LoanReport& report, bool withCosts)
{
    const bool figures = report.failure.empty();
    CsvFields row;
    const LoanEntries& written = loan.written;
    AddEntry(row, loan.figures.capital, written.capital);
    AddEntry(row, loan.figures.payment, written.payment);
    AddEntry(row, loan.figures.months, written.duration);
    if (figures) {
        for (const std::string& text : ResultTexts(report.searchFigures, csvDecimal))
            row.Add(text);
        row.Add(FormatNumber(100 * report.monthlyRate, periodRatePattern, csvDecimal));
        row.Add(FormatNumber(report.taegPercent, annualRatePattern, csvDecimal));
    } else {
        row.AddEmpty(figureCount);
    }
    if (withCosts) {
        AddEntry(row, loan.fees, written.fees.value_or(""));
        AddEntry(row, loan.insurance, written.insurance.value_or(""));
        if (figures) {
            row.Add(FormatNumber(report.globalSearchFigures.annualRate, ratePattern, csvDecimal));
            row.Add(FormatNumber(report.globalTaegPercent, annualRatePattern, csvDecimal));
            row.Add(FormatNumber(report.taeaPoints, annualRatePattern, csvDecimal));
        } else {
            row.AddEmpty(costFigureCount);
        }
    }
    return std::move(row).Text();
}

std::string EmptyCsvRow(bool withCosts)
{
    CsvFields row;
    row.AddEmpty(figureColumns.size() + (withCosts ? costColumns.size() : 0));
    return std::move(row).Text();
}

std::string MessageOnOneLine(std::string_view message)
{
    std::string text;
    for (std::string_view line : Lines(message)) {
        while (line.ends_with(' '))
            line.remove_suffix(1);
        if (!line.empty())
            text.append(text.empty() ? "" : " ").append(line);
    }
    return text;
}

} // namespace morvanel
