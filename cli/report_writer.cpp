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
constexpr std::size_t entryColumns = 3;     // capital, mensualite, mois
constexpr std::size_t costEntryColumns = 2; // frais, assurance

struct Line {
    std::string_view label;
    std::string value;
    std::string_view unit;
};

std::string Join(const std::vector<std::string>& fields)
{
    std::string row;
    for (const std::string& field : fields) {
        if (&field != &fields.front())
            row += csvSeparator;
        row += field;
    }
    return row;
}

std::string JoinNames(bool withCosts)
{
    std::vector<std::string> names(figureColumns.begin(), figureColumns.end());
    if (withCosts)
        names.insert(names.end(), costColumns.begin(), costColumns.end());
    return Join(names);
}

std::vector<std::string> FigureFields(const Loan& loan, const LoanReport& report)
{
    const auto texts = ResultTexts(report.window, csvDecimal);
    return {ShortestText(loan.figures.capital, csvDecimal), ShortestText(loan.figures.payment, csvDecimal),
        ShortestText(loan.figures.months, csvDecimal), texts[0], texts[1], texts[2], texts[3], texts[4],
        FormatNumber(100 * report.monthlyRate, periodRatePattern, csvDecimal),
        FormatNumber(report.taeg, annualRatePattern, csvDecimal)};
}

std::vector<std::string> CostFields(const Loan& loan, const LoanReport& report)
{
    return {ShortestText(loan.fees, csvDecimal), ShortestText(loan.insurance, csvDecimal),
        FormatNumber(report.globalWindow.annualRate, ratePattern, csvDecimal),
        FormatNumber(report.globalTaeg, annualRatePattern, csvDecimal),
        FormatNumber(report.taea, annualRatePattern, csvDecimal)};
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

// Keeps the entries of a row and empties its figures.
void KeepEntriesOnly(std::vector<std::string>& fields, std::size_t entries)
{
    std::fill(fields.begin() + static_cast<std::ptrdiff_t>(entries), fields.end(), std::string());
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
    return JoinNames(withCosts);
}

std::string CsvRow(const Loan& loan, const LoanReport& report, bool withCosts)
{
    std::vector<std::string> fields = FigureFields(loan, report);
    if (!report.failure.empty())
        KeepEntriesOnly(fields, entryColumns);
    if (withCosts) {
        std::vector<std::string> costs = CostFields(loan, report);
        if (!report.failure.empty())
            KeepEntriesOnly(costs, costEntryColumns);
        fields.insert(fields.end(), costs.begin(), costs.end());
    }
    return Join(fields);
}

std::string EmptyCsvRow(bool withCosts)
{
    const std::size_t columns = figureColumns.size() + (withCosts ? costColumns.size() : 0);
    return std::string(columns - 1, csvSeparator.front());
}

std::string ShortestText(double value, std::string_view decimalSeparator)
{
    if (!std::isfinite(value))
        return {};
    // Room for the 309 digits of the largest double, or the 324 decimals of the smallest.
    std::array<char, 330> digits{};
    const auto end
        = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    std::string text(digits.data(), end.ptr);
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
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
