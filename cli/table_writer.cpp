// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the amortisation table as aligned text or as CSV.
#include "cli/table_writer.h"

#include "calc/number_writing.h"
#include "cli/csv_fields.h"
#include "cli/json_fields.h"
#include "cli/text_width.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvanel {

namespace {

// The columns of the table: the text's header and the CSV's; the insurance's
// where the loan has one, the fees' where it has fees, paid on a line of
// their own at signing.
struct Column {
    std::string_view text;
    std::string_view csv;
};
constexpr std::array<Column, 7> columns{{
    {"Mois", "mois"},
    {"Mensualité", "mensualite"},
    {"Intérêts", "interets"},
    {"Capital remboursé", "capital_rembourse"},
    {"Capital restant", "capital_restant"},
    {"Assurance", "assurance"},
    {"Frais", "frais"},
}};
constexpr std::size_t insuranceColumn = 5;
constexpr std::size_t feesColumn = 6;
constexpr std::string_view signatureLabel = "Signature";
constexpr std::string_view signatureMonth = "0";
constexpr std::string_view totalLabel = "Total";
constexpr std::string_view columnGap = "  ";

using Cells = std::vector<std::string>;

// The columns that the terms' table has.
std::vector<std::size_t> ColumnsOf(const ScheduleTerms& terms)
{
    std::vector<std::size_t> shown{0, 1, 2, 3, 4};
    if (terms.insurance > 0)
        shown.push_back(insuranceColumn);
    if (terms.fees > 0)
        shown.push_back(feesColumn);
    return shown;
}

// A line's cells in every column, then those of the columns shown.
class Line {
public:
    explicit Line(const std::vector<std::size_t>& shown) : shown(shown) { }
    Line& Set(std::size_t column, std::string text)
    {
        all[column] = std::move(text);
        return *this;
    }
    Cells Shown() const
    {
        Cells cells;
        for (const std::size_t column : shown)
            cells.push_back(all[column]);
        return cells;
    }
    // The cells shown that are not empty, as numbers under the CSV's names.
    std::string Json() const
    {
        JsonObject object;
        for (const std::size_t column : shown) {
            if (!all[column].empty())
                object.AddNumber(columns[column].csv, all[column]);
        }
        return std::move(object).Text();
    }

private:
    const std::vector<std::size_t>& shown;
    std::array<std::string, columns.size()> all;
};

// A row's cells, for the JSON, whose rows are few enough to take their time.
template <typename Amount>
Line RowLine(const std::vector<std::size_t>& shown, const AmortisationRow& row, Amount amount)
{
    Line line(shown);
    line.Set(0, std::to_string(row.month))
        .Set(1, amount(row.payment))
        .Set(2, amount(row.interest))
        .Set(3, amount(row.capitalRepaid))
        .Set(4, amount(row.capitalOwed))
        .Set(insuranceColumn, amount(row.insurance));
    return line;
}

template <typename Amount>
Line SignatureLine(
    const std::vector<std::size_t>& shown, const ScheduleTerms& terms, std::string_view month, Amount amount)
{
    Line line(shown);
    line.Set(0, std::string(month)).Set(4, amount(terms.capital)).Set(feesColumn, amount(terms.fees));
    return line;
}

// A line of right-aligned cells; the trailing empty cells are left out.
std::string AlignedLine(const Cells& cells, const std::vector<std::size_t>& widths)
{
    std::string line;
    std::size_t count = cells.size();
    while (count > 1 && cells[count - 1].empty())
        --count;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            line += columnGap;
        line.append(widths[i] - std::min(widths[i], TextWidth(cells[i])), ' ').append(cells[i]);
    }
    return line.append("\n");
}

// A row's month or amount in cents in a column; the fees have none but at signing.
std::optional<std::int64_t> RowAmount(const AmortisationRow& row, std::size_t column)
{
    constexpr std::array<std::int64_t AmortisationRow::*, feesColumn> values{&AmortisationRow::month,
        &AmortisationRow::payment, &AmortisationRow::interest, &AmortisationRow::capitalRepaid,
        &AmortisationRow::capitalOwed, &AmortisationRow::insurance};
    if (column >= values.size())
        return {};
    return row.*values[column];
}

// A row's cell in a column at the end of cell: the month, or an amount.
void AppendRowCell(
    std::string& cell, const AmortisationRow& row, std::size_t column, std::string_view separator)
{
    const std::optional<std::int64_t> value = RowAmount(row, column);
    if (!value)
        return;
    if (column > 0)
        return AppendCents(cell, *value, separator);
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), *value);
    cell.append(digits.data(), written.ptr);
}

// The rows, written straight into one text that goes out in blocks: no cell
// is a string of its own, as AlignedLine and CsvLine would make them.
class RowWriter {
public:
    RowWriter(std::ostream& out, const std::vector<std::size_t>& shown, std::string_view separator)
        : out(out), shown(shown), separator(separator)
    {
    }
    ~RowWriter() { Flush(); }
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // As AlignedLine: right-aligned in the widths, the trailing empty cell left out.
    void AddAligned(const AmortisationRow& row, const std::vector<std::size_t>& widths)
    {
        const std::size_t count = shown.back() == feesColumn ? shown.size() - 1 : shown.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                text += columnGap;
            cell.clear();
            AppendRowCell(cell, row, shown[i], separator);
            // The text groups the thousands of its amounts, as the totals.
            if (shown[i] > 0 && cell.size() > 6)
                cell = GroupedThousands(cell);
            text.append(widths[i] - std::min(widths[i], TextWidth(cell)), ' ').append(cell);
        }
        End();
    }
    // As CsvLine: the cells between separators, none of which needs quotes.
    void AddCsv(const AmortisationRow& row)
    {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (i > 0)
                text += csvSeparator;
            AppendRowCell(text, row, shown[i], separator);
        }
        End();
    }

private:
    static constexpr std::size_t blockSize = 64 * 1024;
    void End()
    {
        text += '\n';
        if (text.size() >= blockSize)
            Flush();
    }
    void Flush()
    {
        if (out)
            out << text;
        text.clear();
    }
    std::ostream& out;
    const std::vector<std::size_t>& shown;
    std::string_view separator;
    std::string text;
    std::string cell;
};

std::string CsvLine(const Cells& cells)
{
    CsvFields fields;
    for (const std::string& cell : cells)
        fields.Add(cell);
    return std::move(fields).Text();
}

} // namespace

ScheduleStatus WriteAmortisationText(
    std::ostream& out, const ScheduleTerms& terms, std::string_view decimalSeparator)
{
    const AmortisationTotals totals = AmortiseTotals(terms);
    if (totals.status != ScheduleStatus::Drawn)
        return totals.status;
    // The amounts with their thousands grouped, as French typography writes them.
    const auto amount = [decimalSeparator](std::int64_t cents) {
        return GroupedThousands(CentsText(cents, decimalSeparator));
    };
    const std::vector<std::size_t> shown = ColumnsOf(terms);

    // No amount of the table, totals included, exceeds all that is owed.
    const std::size_t amountWidth = TextWidth(amount(std::max(terms.capital, totals.owed)));
    std::vector<std::size_t> widths;
    Line header(shown);
    for (const std::size_t column : shown) {
        header.Set(column, std::string(columns[column].text));
        widths.push_back(std::max(TextWidth(columns[column].text), amountWidth));
    }
    widths[0] = std::max({TextWidth(columns[0].text), TextWidth(totalLabel),
        terms.fees > 0 ? TextWidth(signatureLabel) : 0, std::to_string(totals.months).size()});

    out << AlignedLine(header.Shown(), widths);
    if (terms.fees > 0)
        out << AlignedLine(SignatureLine(shown, terms, signatureLabel, amount).Shown(), widths);
    {
        RowWriter rows(out, shown, decimalSeparator);
        Amortise(terms, [&](const AmortisationRow& row) { rows.AddAligned(row, widths); });
    }
    Line total(shown);
    total.Set(0, std::string(totalLabel))
        .Set(1, amount(totals.paid))
        .Set(2, amount(totals.interest))
        .Set(3, amount(totals.capitalRepaid))
        .Set(insuranceColumn, amount(totals.insurance))
        .Set(feesColumn, amount(totals.fees));
    out << AlignedLine(total.Shown(), widths);
    return ScheduleStatus::Drawn;
}

ScheduleStatus WriteAmortisationCsv(std::ostream& out, const ScheduleTerms& terms)
{
    const AmortisationTotals totals = AmortiseTotals(terms);
    if (totals.status != ScheduleStatus::Drawn)
        return totals.status;
    const auto amount = [](std::int64_t cents) { return CentsText(cents, csvDecimal); };
    const std::vector<std::size_t> shown = ColumnsOf(terms);
    Line header(shown);
    for (const std::size_t column : shown)
        header.Set(column, std::string(columns[column].csv));
    out << CsvLine(header.Shown()) << '\n';
    if (terms.fees > 0)
        out << CsvLine(SignatureLine(shown, terms, signatureMonth, amount).Shown()) << '\n';
    RowWriter rows(out, shown, csvDecimal);
    Amortise(terms, [&](const AmortisationRow& row) { rows.AddCsv(row); });
    return ScheduleStatus::Drawn;
}

ScheduleStatus WriteAmortisationJson(std::ostream& out, const ScheduleTerms& terms)
{
    const AmortisationTotals totals = AmortiseTotals(terms);
    if (totals.status != ScheduleStatus::Drawn)
        return totals.status;
    const auto amount = [](std::int64_t cents) { return CentsText(cents, "."); };
    const std::vector<std::size_t> shown = ColumnsOf(terms);
    out << "{\"lignes\":[";
    if (terms.fees > 0)
        out << SignatureLine(shown, terms, signatureMonth, amount).Json() << ',';
    const char* separator = "";
    Amortise(terms, [&](const AmortisationRow& row) {
        if (out)
            out << std::exchange(separator, ",") << RowLine(shown, row, amount).Json();
    });
    Line total(shown);
    total.Set(1, amount(totals.paid))
        .Set(2, amount(totals.interest))
        .Set(3, amount(totals.capitalRepaid))
        .Set(insuranceColumn, amount(totals.insurance))
        .Set(feesColumn, amount(totals.fees));
    out << "],\"total\":" << total.Json() << "}\n";
    return ScheduleStatus::Drawn;
}

ScheduleStatus WriteAmortisation(
    std::ostream& out, const ScheduleTerms& terms, OutputFormat format, std::string_view decimalSeparator)
{
    switch (format) {
    case OutputFormat::Csv:
        return WriteAmortisationCsv(out, terms);
    case OutputFormat::Json:
        return WriteAmortisationJson(out, terms);
    case OutputFormat::Text:
        break;
    }
    return WriteAmortisationText(out, terms, decimalSeparator);
}

} // namespace morvanel
