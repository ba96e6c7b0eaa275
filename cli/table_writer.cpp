// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the amortisation table as aligned text or as CSV.
#include "cli/table_writer.h"

#include "calc/number_writing.h"
#include "cli/csv_fields.h"
#include "cli/text_width.h"

#include <algorithm>
#include <array>
#include <string>

namespace morvanel {

namespace {

constexpr std::string_view columnGap = "  ";
constexpr std::array<std::string_view, 5> textHeader{
    "Mois", "Mensualité", "Intérêts", "Capital remboursé", "Capital restant"};
constexpr std::string_view totalLabel = "Total";
constexpr std::array<std::string_view, 5> csvHeader{
    "mois", "mensualite", "interets", "capital_rembourse", "capital_restant"};

// A line of right-aligned cells; the trailing empty cells are left out.
std::string AlignedLine(const std::array<std::string, 5>& cells, const std::array<std::size_t, 5>& widths)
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

} // namespace

ScheduleStatus WriteAmortisationText(
    std::ostream& out, const ScheduleTerms& terms, std::string_view decimalSeparator)
{
    // No amount of the table, totals included, exceeds the larger of the
    // capital and all the instalments together.
    const AmortisationTotals totals = AmortiseTotals(terms);
    if (totals.status != ScheduleStatus::Drawn)
        return totals.status;
    const auto amount = [decimalSeparator](std::int64_t cents) { return CentsText(cents, decimalSeparator); };
    const std::size_t amountWidth = TextWidth(amount(std::max(terms.capital, totals.paid)));
    std::array<std::size_t, 5> widths{};
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = std::max(TextWidth(textHeader[i]), amountWidth);
    widths[0]
        = std::max({TextWidth(textHeader[0]), TextWidth(totalLabel), std::to_string(totals.months).size()});

    out << AlignedLine({std::string(textHeader[0]), std::string(textHeader[1]), std::string(textHeader[2]),
                           std::string(textHeader[3]), std::string(textHeader[4])},
        widths);
    Amortise(terms, [&](const AmortisationRow& row) {
        out << AlignedLine({std::to_string(row.month), amount(row.payment), amount(row.interest),
                               amount(row.capitalRepaid), amount(row.capitalOwed)},
            widths);
    });
    out << AlignedLine({std::string(totalLabel), amount(totals.paid), amount(totals.interest),
                           amount(totals.capitalRepaid), ""},
        widths);
    return ScheduleStatus::Drawn;
}

ScheduleStatus WriteAmortisationCsv(std::ostream& out, const ScheduleTerms& terms)
{
    const AmortisationTotals totals = AmortiseTotals(terms);
    if (totals.status != ScheduleStatus::Drawn)
        return totals.status;
    CsvFields header;
    for (const std::string_view name : csvHeader)
        header.Add(name);
    out << std::move(header).Text() << '\n';
    Amortise(terms, [&](const AmortisationRow& row) {
        CsvFields fields;
        fields.Add(std::to_string(row.month));
        for (const std::int64_t value : {row.payment, row.interest, row.capitalRepaid, row.capitalOwed})
            fields.Add(CentsText(value, csvDecimal));
        out << std::move(fields).Text() << '\n';
    });
    return ScheduleStatus::Drawn;
}

} // namespace morvanel
