// SPDX-License-Identifier: GPL-3.0-or-later
// A loan's figures written as aligned lines of text, as a CSV row or as a
// JSON object.
#include "cli/report_writer.h"

#include "calc/amortisation.h"
#include "calc/number_writing.h"
#include "calc/window_texts.h"
#include "cli/text_width.h"

#include <algorithm>

namespace morvanel {

namespace {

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

void TextFigures::Add(const Figure& figure, const FigureValue& value)
{
    using Form = FigureValue::Form;
    if (value.form == Form::None
        || (figure.foundOnly && value.form != Form::Cents && value.form != Form::Number))
        return;
    std::string text;
    switch (value.form) {
    case Form::Cents:
        AppendCents(text, value.cents, separator);
        break;
    case Form::Number:
        AppendFigureNumber(text, figure, value.number, separator);
        break;
    case Form::Given:
        // Amounts given, the fees and the insurance, as the answer counts them.
        AppendCents(text, ToCents(value.number).value_or(0), separator);
        break;
    case Form::Text:
    case Form::None:
        text = value.text;
        break;
    }
    // French typography groups the thousands; texts as written stay as they are.
    if (value.form != Form::Text)
        text = GroupedThousands(text);
    Line line{figure.label, std::move(text), UnitText(figure.unit, value.number)};
    if (figure.foundOnly)
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(found++), std::move(line));
    else
        lines.push_back(std::move(line));
}

std::string TextFigures::Text() const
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

void CsvFigures::Add(const Figure& figure, const FigureValue& value)
{
    switch (value.form) {
    case FigureValue::Form::None:
        row.AddEmpty(1);
        break;
    case FigureValue::Form::Cents:
        row.AddCents(value.cents);
        break;
    case FigureValue::Form::Number:
        AppendFigureNumber(row.NextField(), figure, value.number, csvDecimal);
        break;
    case FigureValue::Form::Given:
        row.AddShortest(value.number);
        break;
    case FigureValue::Form::Text:
        row.AddText(value.text);
        break;
    }
}

void JsonFigures::Add(const Figure& figure, const FigureValue& value)
{
    switch (value.form) {
    case FigureValue::Form::None:
        object.AddNull(figure.key);
        return;
    case FigureValue::Form::Text:
        object.AddString(figure.key, value.text);
        return;
    case FigureValue::Form::Cents:
        AppendCents(object.StartNumber(figure.key), value.cents, ".");
        break;
    case FigureValue::Form::Number:
        AppendFigureNumber(object.StartNumber(figure.key), figure, value.number, ".");
        break;
    case FigureValue::Form::Given:
        AppendShortest(object.StartNumber(figure.key), value.number, ".");
        break;
    }
    object.EndNumber();
}

FigureColumns ReportColumns(const Loan& loan, Unknown unknown, bool window)
{
    const bool insurance
        = loan.written[EntryIndex(Entry::Insurance)] || loan.written[EntryIndex(Entry::InsuranceRate)];
    return {unknown != Unknown::Rate, loan.WithCosts(), insurance, window, false, {}};
}

FigureSource ReportSource(const Loan& loan, const LoanReport& report, Unknown unknown)
{
    if (!report.failure.empty())
        return {&loan, nullptr, nullptr, unknown};
    return {&loan, &report.answer, report.window ? &*report.window : nullptr, unknown};
}

void AddCsvHeader(CsvFields& header, const FigureColumns& columns)
{
    ForEachFigure(columns, [&header](const Figure& figure) { header.Add(figure.key); });
}

std::string ReportOutput(OutputFormat format, const FigureColumns& columns, const FigureSource& source,
    std::string_view failure, std::string_view decimalSeparator)
{
    switch (format) {
    case OutputFormat::Text: {
        if (!source.answer)
            return {};
        TextFigures text(decimalSeparator);
        WriteFigures(text, columns, source);
        return text.Text();
    }
    case OutputFormat::Csv: {
        CsvFields header;
        AddCsvHeader(header, columns);
        CsvFields row;
        CsvFigures writer(row);
        WriteFigures(writer, columns, source);
        return std::move(header).Text() + '\n' + std::move(row).Text() + '\n';
    }
    case OutputFormat::Json: {
        if (!source.answer)
            return JsonFailure(failure);
        JsonObject object;
        JsonFigures writer(object);
        WriteFigures(writer, columns, source);
        return std::move(object).Text() + '\n';
    }
    }
    return {};
}

std::string JsonFailure(std::string_view reason)
{
    JsonObject object;
    object.AddString(jsonFailureKey, reason);
    return std::move(object).Text() + '\n';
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
