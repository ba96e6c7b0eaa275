// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the table of a loan offer as aligned text.
#include "cli/offer_table.h"

#include "calc/number_writing.h"
#include "cli/csv_fields.h"
#include "cli/json_fields.h"
#include "cli/text_width.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace morvanel {

namespace {

// The columns of each loan, then the total paid.
constexpr std::array<std::string_view, 5> loanColumns{
    "Échéance", "Intérêts", "Capital remboursé", "Assurance", "Capital restant"};
constexpr std::string_view whenColumn = "Date";
constexpr std::string_view undatedColumn = "Mois";
constexpr std::string_view paidColumn = "Total payé";
constexpr std::string_view disbursementLabel = "Déblocage";
constexpr std::string_view totalLabel = "Total";
constexpr std::string_view columnGap = "  ";
// The columns of the CSV and the keys of the JSON, one line per instalment of
// a loan, or per date of fees.
constexpr std::array<std::string_view, 9> tableColumns{"date", "mois", "pret", "echeance", "interets",
    "capital_rembourse", "assurance", "capital_restant", "total_paye"};

// What one date of the table holds.
struct DateLine {
    std::string when;
    std::optional<CalendarDate> date;
    std::vector<const OfferRow*> rows; // by loan, null when it has no instalment then
    std::int64_t fees = 0;
};

std::int64_t InsuranceOf(const OfferRow& row)
{
    std::int64_t sum = 0;
    for (const std::int64_t cents : row.insurance)
        sum += cents;
    return sum;
}

// The months from the disbursement to a row, in standard periods.
std::int64_t MonthOf(const LoanOffer& offer, const OfferRow& row)
{
    return row.period * MonthsPerPeriod(offer.loans[row.loan].periodicity);
}

// The lines by date: the day's number, or the month from the disbursement.
std::map<std::int64_t, DateLine> LinesOf(const LoanOffer& offer, const OfferFigures& figures)
{
    std::map<std::int64_t, DateLine> lines;
    const std::optional<CalendarDate>& disbursement = figures.schedule.disbursement;
    const auto line = [&](std::int64_t key, std::string when, std::optional<CalendarDate> date) -> DateLine& {
        DateLine& found = lines[key];
        if (found.rows.empty()) {
            found.when = std::move(when);
            found.date = date;
            found.rows.resize(offer.loans.size(), nullptr);
        }
        return found;
    };
    const std::int64_t start = disbursement ? DayNumber(*disbursement) : 0;
    line(start, std::string(disbursementLabel), disbursement);
    for (const OfferFee& fee : offer.fees) {
        const std::int64_t key = fee.date ? DayNumber(*fee.date) : start;
        const std::string when = fee.date ? DateText(*fee.date) : std::string(disbursementLabel);
        line(key, when, fee.date ? fee.date : disbursement).fees += fee.amountCents;
    }
    for (const OfferRow& row : figures.schedule.rows) {
        const std::int64_t month = MonthOf(offer, row);
        const std::int64_t key = row.date ? DayNumber(*row.date) : month;
        line(key, row.date ? DateText(*row.date) : std::to_string(month), row.date).rows[row.loan] = &row;
    }
    return lines;
}

using Cells = std::vector<std::string>;

std::string Joined(const std::vector<Cells>& table)
{
    std::vector<std::size_t> widths(table.front().size(), 0);
    for (const Cells& cells : table)
        for (std::size_t column = 0; column < cells.size(); ++column)
            widths[column] = std::max(widths[column], TextWidth(cells[column]));
    std::string text;
    for (const Cells& cells : table) {
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const std::string pad(widths[column] - TextWidth(cells[column]), ' ');
            text += column == 0 ? cells[column] + pad : std::string(columnGap) + pad + cells[column];
        }
        text += '\n';
    }
    return text;
}

// One line of the CSV or JSON table: an instalment of a loan, or the fees of
// a date; an amount that does not apply is empty.
struct InstalmentLine {
    std::optional<CalendarDate> date;
    std::int64_t months = 0;
    std::optional<std::size_t> loan;
    std::array<std::optional<std::int64_t>, 6> amounts; // the columns from echeance to total_paye
};

std::vector<InstalmentLine> InstalmentLines(const LoanOffer& offer, const OfferFigures& figures)
{
    std::vector<InstalmentLine> lines;
    for (const auto& [key, line] : LinesOf(offer, figures)) {
        if (line.fees > 0)
            lines.push_back({line.date, 0, {}, {{{}, {}, {}, {}, {}, line.fees}}});
        for (std::size_t loan = 0; loan < line.rows.size(); ++loan) {
            if (const OfferRow* r = line.rows[loan])
                lines.push_back({r->date, MonthOf(offer, *r), loan,
                    {{r->payment, r->interest, r->capitalRepaid, InsuranceOf(*r), r->capitalOwed,
                        r->payment + InsuranceOf(*r)}}});
        }
    }
    return lines;
}

} // namespace

// A day or a month in two digits.
std::string TwoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string DateText(const CalendarDate& date)
{
    return TwoDigits(date.day) + "/" + TwoDigits(date.month) + "/" + std::to_string(date.year);
}

std::string IsoDateText(const CalendarDate& date)
{
    std::string year = std::to_string(date.year);
    return std::string(4 - std::min<std::size_t>(4, year.size()), '0') + year + "-" + TwoDigits(date.month)
        + "-" + TwoDigits(date.day);
}

std::string OfferTableText(
    const LoanOffer& offer, const OfferFigures& figures, std::string_view decimalSeparator)
{
    const std::size_t loans = offer.loans.size();
    std::vector<Cells> table;
    Cells header{std::string(figures.schedule.disbursement ? whenColumn : undatedColumn)};
    for (std::size_t loan = 0; loan < loans; ++loan)
        for (const std::string_view column : loanColumns)
            header.push_back(std::string(column) + (loans > 1 ? " " + std::to_string(loan + 1) : ""));
    header.push_back(std::string(paidColumn));
    table.push_back(header);
    // The sums of the first four columns of each loan, and of the total paid.
    std::vector<std::int64_t> sums(loans * 4 + 1, 0);
    const auto cents = [&](std::int64_t amount) { return CentsText(amount, decimalSeparator); };
    for (const auto& [key, line] : LinesOf(offer, figures)) {
        Cells cells{line.when};
        std::int64_t paid = line.fees;
        for (std::size_t loan = 0; loan < loans; ++loan) {
            const OfferRow* row = line.rows[loan];
            if (!row) {
                const bool lent = line.when == disbursementLabel;
                cells.insert(
                    cells.end(), {"", "", "", "", lent ? cents(offer.loans[loan].capitalCents) : ""});
                continue;
            }
            const std::array<std::int64_t, 4> amounts{
                row->payment, row->interest, row->capitalRepaid, InsuranceOf(*row)};
            for (std::size_t column = 0; column < amounts.size(); ++column) {
                cells.push_back(cents(amounts[column]));
                sums[loan * 4 + column] += amounts[column];
            }
            cells.push_back(cents(row->capitalOwed));
            paid += row->payment + amounts[3];
        }
        cells.push_back(cents(paid));
        sums.back() += paid;
        table.push_back(cells);
    }
    Cells total{std::string(totalLabel)};
    for (std::size_t loan = 0; loan < loans; ++loan) {
        for (std::size_t column = 0; column < 4; ++column)
            total.push_back(cents(sums[loan * 4 + column]));
        total.push_back("");
    }
    total.push_back(cents(sums.back()));
    table.push_back(total);
    return Joined(table);
}

std::string OfferTableCsv(const LoanOffer& offer, const OfferFigures& figures)
{
    CsvFields header;
    for (const std::string_view column : tableColumns)
        header.Add(column);
    std::string csv = std::move(header).Text() + '\n';
    for (const InstalmentLine& line : InstalmentLines(offer, figures)) {
        CsvFields row;
        row.Add(line.date ? IsoDateText(*line.date) : "");
        row.Add(std::to_string(line.months));
        row.Add(line.loan ? std::to_string(*line.loan + 1) : "");
        for (const std::optional<std::int64_t>& cents : line.amounts)
            cents ? row.AddCents(*cents) : row.AddEmpty(1);
        csv += std::move(row).Text() + '\n';
    }
    return csv;
}

std::string OfferTableJson(const LoanOffer& offer, const OfferFigures& figures)
{
    std::string json = "[";
    for (const InstalmentLine& line : InstalmentLines(offer, figures)) {
        JsonObject object(json.size() > 1 ? std::move(json) + "," : std::move(json));
        line.date ? object.AddString(tableColumns[0], IsoDateText(*line.date))
                  : object.AddNull(tableColumns[0]);
        object.AddNumber(tableColumns[1], std::to_string(line.months));
        object.AddNumber(tableColumns[2], line.loan ? std::to_string(*line.loan + 1) : "");
        for (std::size_t column = 0; column < line.amounts.size(); ++column) {
            std::string& number = object.StartNumber(tableColumns[3 + column]);
            if (line.amounts[column])
                AppendCents(number, *line.amounts[column], ".");
            object.EndNumber();
        }
        json = std::move(object).Text();
    }
    return json + "]";
}

} // namespace morvanel
