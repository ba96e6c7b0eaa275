// SPDX-License-Identifier: GPL-3.0-or-later
// A loan's figures written as aligned lines of text, or as a CSV row.
#include "cli/report_writer.h"

#include "calc/amortisation.h"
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

// The decimals of the rates and shares.
constexpr int periodRateDecimals = 6;
constexpr int annualRateDecimals = 4;
constexpr int shareDecimals = 4;
// The window's amounts, with the leading zero that its own labels leave out.
constexpr std::string_view windowAmountPattern = "0.00";

constexpr std::array<std::string_view, 3> termColumns{"capital", "mensualite", "mois"};
constexpr std::string_view lastPaymentColumn = "derniere_mensualite";
constexpr std::array<std::string_view, 5> figureColumns{
    "taux_periode", "teg", "taeg", "cout_interets", "interets_pourcent"};
constexpr std::array<std::string_view, 7> costColumns{
    "frais", "assurance", "cout_credit", "total_du", "teg_global", "taeg_global", "taea"};
constexpr std::array<std::string_view, 5> windowColumns{
    "teg_fenetre", "iterations", "mensualite_verifiee", "total_frais", "frais_pourcent"};

std::string Fixed(double value, int decimals, std::string_view separator)
{
    std::string text;
    AppendFixed(text, value, decimals, separator);
    return text;
}

struct Line {
    std::string label;
    std::string value;
    std::string_view unit;
};

// The figures of the answer, in the order of the columns, with the separator given.
std::array<std::string, 5> FigureTexts(const LoanAnswer& a, std::string_view separator)
{
    return {
        Fixed(100 * a.monthlyRate, periodRateDecimals, separator),
        Fixed(a.tegPercent, annualRateDecimals, separator),
        Fixed(a.taegPercent, annualRateDecimals, separator),
        CentsText(a.interestCents, separator),
        Fixed(a.interestPercent, shareDecimals, separator),
    };
}

std::array<std::string, 5> WindowTexts(const LoanFigures& f, std::string_view separator)
{
    return {
        FormatNumber(f.annualRate, ratePattern, separator),
        NumberText(f.iterations),
        FormatNumber(f.checkPayment, windowAmountPattern, separator),
        FormatNumber(f.totalCost, windowAmountPattern, separator),
        FormatNumber(f.costPercent, costPercentPattern, separator),
    };
}

std::string Cents(double amount, std::string_view separator)
{
    return CentsText(ToCents(amount).value_or(0), separator);
}

std::string_view Points(double points)
{
    return std::fabs(points) < 2 ? " point" : " points";
}

// The term found, and the last instalment, for the questions at a contract rate.
void AddFoundTerms(std::vector<Line>& lines, const LoanAnswer& a, Unknown unknown, std::string_view separator)
{
    if (unknown == Unknown::Rate)
        return;
    if (unknown == Unknown::Capital)
        lines.push_back({"Capital emprunté", Cents(a.capital, separator), ""});
    else if (unknown == Unknown::Payment)
        lines.push_back({"Mensualité", Cents(a.payment, separator), ""});
    else
        lines.push_back({"Durée", NumberText(a.months), " mois"});
    if (a.lastPaymentCents)
        lines.push_back({"Dernière mensualité", CentsText(*a.lastPaymentCents, separator), ""});
}

void AddCosts(std::vector<Line>& lines, const LoanAnswer& a, std::string_view separator)
{
    lines.insert(lines.end(),
        {
            {"Frais à la signature", CentsText(a.feesCents, separator), ""},
            {"Assurance par mois", CentsText(a.insuranceCents, separator), ""},
            {"Coût du crédit", CentsText(a.costOfCreditCents, separator), ""},
            {"Montant total dû", CentsText(a.owedCents, separator), ""},
            {"TEG global", Fixed(a.globalTegPercent, annualRateDecimals, separator), " % l'an"},
            {"TAEG global", Fixed(a.globalTaegPercent, annualRateDecimals, separator), " % l'an"},
            {"TAEA", Fixed(a.taeaPoints, annualRateDecimals, separator), Points(a.taeaPoints)},
        });
}

// The window's five figures, under its own captions, marked as the window's.
void AddWindow(std::vector<Line>& lines, const LoanFigures& f, std::string_view separator)
{
    const auto texts = WindowTexts(f, separator);
    lines.insert(lines.end(),
        {
            {"Fenêtre : Taux Effectif Global", texts[0], " % l'an"},
            {"Fenêtre : Nb d'Itérations du calcul", texts[1], ""},
            {"Fenêtre : Vérification de la Mensualité", texts[2], ""},
            {"Fenêtre : Total des Frais", texts[3], ""},
            {"Fenêtre : Soit", texts[4], " % du capital emprunté"},
        });
}

std::string AlignedLines(const std::vector<Line>& lines)
{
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

// A given entry in its shortest form, or, when it is too large to be a
// number, the text it was read from.
void AddEntry(CsvFields& row, std::optional<double> value, const std::optional<std::string_view>& written)
{
    if (value && std::isfinite(*value))
        row.AddShortest(*value);
    else
        row.AddText(TrimBlanks(written.value_or("")));
}

void AddTerms(CsvFields& row, const Loan& loan, const LoanAnswer* a, Unknown unknown, bool lastPayment)
{
    const auto& written = loan.written;
    if (a && unknown == Unknown::Capital)
        row.Add(Cents(a->capital, csvDecimal));
    else
        AddEntry(row, loan.capital, written[EntryIndex(Entry::Capital)]);
    if (a && unknown == Unknown::Payment)
        row.Add(Cents(a->payment, csvDecimal));
    else
        AddEntry(row, loan.payment, written[EntryIndex(Entry::Payment)]);
    if (lastPayment)
        row.Add(a && a->lastPaymentCents ? CentsText(*a->lastPaymentCents, csvDecimal) : "");
    if (a && unknown != Unknown::Rate)
        row.Add(NumberText(a->months)); // the months of the schedule drawn
    else
        AddEntry(row, loan.months, written[EntryIndex(Entry::Duration)]);
}

void AddCostColumns(CsvFields& row, const Loan& loan, const LoanAnswer* a)
{
    row.AddShortest(loan.fees);
    if (loan.insuranceRatePercent)
        row.Add(a ? CentsText(a->insuranceCents, csvDecimal) : "");
    else
        row.AddShortest(loan.insurance);
    if (!a) {
        row.AddEmpty(costColumns.size() - 2);
        return;
    }
    row.AddCents(a->costOfCreditCents);
    row.AddCents(a->owedCents);
    for (const double rate : {a->globalTegPercent, a->globalTaegPercent, a->taeaPoints})
        row.AddFixed(rate, annualRateDecimals);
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

std::string ReportText(const LoanReport& report, Unknown unknown, std::string_view decimalSeparator)
{
    const LoanAnswer& a = report.answer;
    std::vector<Line> lines;
    AddFoundTerms(lines, a, unknown, decimalSeparator);
    const auto figures = FigureTexts(a, decimalSeparator);
    lines.insert(lines.end(),
        {
            {"Taux de période", figures[0], " % par mois"},
            {"TEG", figures[1], " % l'an"},
            {"TAEG", figures[2], " % l'an"},
            {"Coût des intérêts", figures[3], ""},
            {"Soit", figures[4], " % du capital emprunté"},
        });
    if (report.withCosts)
        AddCosts(lines, a, decimalSeparator);
    if (report.window)
        AddWindow(lines, *report.window, decimalSeparator);
    return AlignedLines(lines);
}

void AddCsvHeader(CsvFields& header, const CsvColumns& columns)
{
    header.Add(termColumns[0]);
    header.Add(termColumns[1]);
    if (columns.lastPayment)
        header.Add(lastPaymentColumn);
    header.Add(termColumns[2]);
    for (const std::string_view name : figureColumns)
        header.Add(name);
    if (columns.costs) {
        for (const std::string_view name : costColumns)
            header.Add(name);
    }
    if (columns.window) {
        for (const std::string_view name : windowColumns)
            header.Add(name);
    }
}

void AddCsvRow(
    CsvFields& row, const Loan& loan, const LoanReport* report, Unknown unknown, const CsvColumns& columns)
{
    const LoanAnswer* a = report && report->failure.empty() ? &report->answer : nullptr;
    AddTerms(row, loan, a, unknown, columns.lastPayment);
    if (a) {
        row.AddFixed(100 * a->monthlyRate, periodRateDecimals);
        row.AddFixed(a->tegPercent, annualRateDecimals);
        row.AddFixed(a->taegPercent, annualRateDecimals);
        row.AddCents(a->interestCents);
        row.AddFixed(a->interestPercent, shareDecimals);
    } else {
        row.AddEmpty(figureColumns.size());
    }
    if (columns.costs)
        AddCostColumns(row, loan, a);
    if (columns.window) {
        if (a && report->window) {
            for (const std::string& figure : WindowTexts(*report->window, csvDecimal))
                row.Add(figure);
        } else {
            row.AddEmpty(windowColumns.size());
        }
    }
}

std::size_t CsvColumnCount(const CsvColumns& columns)
{
    return termColumns.size() + (columns.lastPayment ? 1 : 0) + figureColumns.size()
        + (columns.costs ? costColumns.size() : 0) + (columns.window ? windowColumns.size() : 0);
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
