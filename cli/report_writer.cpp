// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report_writer.h"

#include "calc/loan_texts.h"
#include "cli/text_width.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace morvanel {

namespace {

constexpr std::string_view csvSeparator = ";";
constexpr std::string_view csvDecimal = ",";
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

// Writes the shortest decimal text of a finite value at the end of text.
void AppendShortest(std::string& text, double value, std::string_view decimalSeparator)
{
    if (!std::isfinite(value))
        return;
    // Whole amounts and durations, the most common, take the integer's quicker way.
    if (std::trunc(value) == value && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value))) {
        std::array<char, 24> digits;
        const auto end
            = std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<long long>(value));
        text.append(digits.data(), end.ptr);
        return;
    }
    // Room for the 309 digits of the largest double, or the 324 decimals of the smallest.
    std::array<char, 330> digits;
    const auto end
        = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    const std::string_view written(digits.data(), static_cast<std::size_t>(end.ptr - digits.data()));
    const std::size_t point = written.find('.');
    text.append(written.substr(0, point));
    if (point != std::string_view::npos)
        text.append(decimalSeparator).append(written.substr(point + 1));
}

// A CSV row under construction: fields with ";" between them.
class CsvFields {
public:
    void Add(std::string_view field)
    {
        Separate();
        row.append(field);
    }
    void AddShortest(double value)
    {
        Separate();
        AppendShortest(row, value, csvDecimal);
    }
    void AddEmpty(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            Separate();
    }
    std::string Row() && { return std::move(row); }

private:
    void Separate()
    {
        if (count++ > 0)
            row += csvSeparator;
    }
    std::string row;
    std::size_t count = 0;
};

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
    const auto texts = ResultTexts(report.window, decimalSeparator);
    std::vector<Line> lines{
        {"Taux Effectif Global", texts[0], " % l'an"},
        {"Nb d'Itérations du calcul", texts[1], ""},
        {"Vérification de la Mensualité", texts[2], ""},
        {"Total des Frais", texts[3], ""},
        {"Soit", texts[4], " % du capital emprunté"},
        {"Taux de période", FormatNumber(100 * report.monthlyRate, periodRatePattern, decimalSeparator),
            " % par mois"},
        {"TAEG", FormatNumber(report.taeg, annualRatePattern, decimalSeparator), " % l'an"},
    };
    if (withCosts) {
        lines.insert(lines.end(),
            {
                {"Frais à la signature", ShortestText(loan.fees, decimalSeparator), ""},
                {"Assurance par mois", ShortestText(loan.insurance, decimalSeparator), ""},
                {"TEG global", FormatNumber(report.globalWindow.annualRate, ratePattern, decimalSeparator),
                    " % l'an"},
                {"TAEG global", FormatNumber(report.globalTaeg, annualRatePattern, decimalSeparator),
                    " % l'an"},
                {"TAEA", FormatNumber(report.taea, annualRatePattern, decimalSeparator),
                    std::fabs(report.taea) < 2 ? " point" : " points"},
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
    return std::move(header).Row();
}

std::string CsvRow(const Loan& loan, const LoanReport& report, bool withCosts)
{
    const bool figures = report.failure.empty();
    CsvFields row;
    row.AddShortest(loan.figures.capital);
    row.AddShortest(loan.figures.payment);
    row.AddShortest(loan.figures.months);
    if (figures) {
        for (const std::string& text : ResultTexts(report.window, csvDecimal))
            row.Add(text);
        row.Add(FormatNumber(100 * report.monthlyRate, periodRatePattern, csvDecimal));
        row.Add(FormatNumber(report.taeg, annualRatePattern, csvDecimal));
    } else {
        row.AddEmpty(figureCount);
    }
    if (withCosts) {
        row.AddShortest(loan.fees);
        row.AddShortest(loan.insurance);
        if (figures) {
            row.Add(FormatNumber(report.globalWindow.annualRate, ratePattern, csvDecimal));
            row.Add(FormatNumber(report.globalTaeg, annualRatePattern, csvDecimal));
            row.Add(FormatNumber(report.taea, annualRatePattern, csvDecimal));
        } else {
            row.AddEmpty(costFigureCount);
        }
    }
    return std::move(row).Row();
}

std::string EmptyCsvRow(bool withCosts)
{
    CsvFields row;
    row.AddEmpty(figureColumns.size() + (withCosts ? costColumns.size() : 0));
    return std::move(row).Row();
}

std::string ShortestText(double value, std::string_view decimalSeparator)
{
    std::string text;
    AppendShortest(text, value, decimalSeparator);
    return text;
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
