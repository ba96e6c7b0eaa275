// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a loan's report, one row each: its French label, its CSV
// column and JSON key, its unit and decimals, when it is among the columns and
// how it is read from the loan and its answer. Every writer reads this table.
#pragma once

#include "calc/loan_answer.h"
#include "calc/loan_figures.h"
#include "calc/usury.h"
#include "cli/loan_entries.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvanel {

// What a figure counts, which the text writes after its number.
enum class FigureUnit {
    Amount,         // currency units
    Months,         // whole months: « mois »
    Count,          // a whole number
    PeriodPercent,  // « % par mois »
    YearPercent,    // « % l'an »
    CapitalPercent, // « % du capital emprunté »
    Points,         // « point », « points »: a difference of rates
    IncomePercent,  // « % des revenus »: a debt ratio
};

// The figures that go together among the columns: the terms and the rates
// always, the others where the loans can have them.
enum class FigureGroup {
    Always,
    LastPayment, // where a contract rate can be given
    Costs,       // where fees or insurance can be
    Insurance,   // where insurance can be
    Window,      // where the window's figures are asked for
    Usury,       // where the loans have a date or a purpose
};

// A figure's value for one loan, before a writer writes it.
struct FigureValue {
    enum class Form {
        None,   // not known for this loan: an empty field, null in JSON
        Cents,  // an amount in whole cents
        Number, // a figure, at its row's decimals or pattern
        Given,  // an entry as the borrower gave it, in its shortest form
        Text,   // an entry too large to be a number, as written
    };
    Form form = Form::None;
    std::int64_t cents = 0;
    double number = 0;
    std::string_view text;
};

// What the figures are read from: the loan as read, when it was, else its
// entries as written, its answer when it has figures, the window's figures
// when found, and the question asked.
struct FigureSource {
    const Loan* loan = nullptr;
    const LoanAnswer* answer = nullptr;
    const LoanFigures* window = nullptr;
    Unknown unknown = Unknown::Rate;
    const LoanEntries* written = nullptr;
    const UsuryVerdict* usury = nullptr; // the TAEG against the usury threshold, when judged
};

// One row of the table: a figure of the report.
struct Figure {
    std::string_view label; // in the text
    std::string_view key;   // the CSV column and the JSON key
    FigureUnit unit;
    int decimals;             // of a Number written in fixed form
    std::string_view pattern; // else the pattern of FormatNumber, as the window writes it
    FigureGroup group;
    bool foundOnly; // a term that the text shows only when found, first, not when given
    FigureValue (*read)(const FigureSource& source);
};

// The groups of columns that a report or a file of loans has, or the figures
// asked for by --champs.
struct FigureColumns {
    bool lastPayment = false;
    bool costs = false; // the loans can have fees or insurance
    bool insurance = false;
    bool window = false;
    bool usury = false;
    // The figures asked for, in their order, as places in FigureTable; when
    // empty, those of the groups above.
    std::vector<std::size_t> asked;
    bool Has(FigureGroup group) const;
    // Whether the columns need the costs computed (where the loans have
    // them), or the window's search: a figure not asked is not computed.
    bool NeedCosts() const;
    bool NeedWindow() const;
};

// Every figure, in the order of the columns.
std::span<const Figure> FigureTable();

// The figures of the columns, in their order.
template <typename Visit> void ForEachFigure(const FigureColumns& columns, Visit&& visit)
{
    const std::span<const Figure> table = FigureTable();
    if (!columns.asked.empty()) {
        for (const std::size_t place : columns.asked)
            visit(table[place]);
        return;
    }
    for (const Figure& figure : table) {
        if (columns.Has(figure.group))
            visit(figure);
    }
}

// The keys of FigureTable's figures, in its order: the names --champs takes.
std::span<const std::string_view> FigureKeys();

// A Number of the figure at its decimals or pattern, with the separator given:
// whole months and counts in plain digits. The empty text when not finite.
void AppendFigureNumber(std::string& text, const Figure& figure, double number, std::string_view separator);

// The unit written after the number in the text: « % l'an », « 2 points ».
std::string_view UnitText(FigureUnit unit, double number);

// Receives the figures of one loan, in the order of the columns.
class FigureWriter {
public:
    virtual ~FigureWriter() = default;
    virtual void Add(const Figure& figure, const FigureValue& value) = 0;
};

// Gives the writer every figure of the columns, read from the source.
void WriteFigures(FigureWriter& writer, const FigureColumns& columns, const FigureSource& source);

} // namespace morvanel
