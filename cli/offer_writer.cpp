// SPDX-License-Identifier: GPL-3.0-or-later
// An offer's figures written as aligned text or as CSV, from its tables.
#include "cli/offer_writer.h"

#include "calc/number_writing.h"
#include "cli/csv_fields.h"
#include "cli/json_fields.h"
#include "cli/offer_table.h"
#include "cli/text_width.h"
#include "cli/usury_texts.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace morvanel {

namespace {

using Lines = LabelledLines;

std::string_view BooleanText(bool yes)
{
    return yes ? "oui" : "non";
}

// The label of the fees' total, which each fee's line comes before.
constexpr std::string_view feesLabel = "Frais";

std::string_view PeriodWord(Periodicity periodicity)
{
    constexpr std::array<std::string_view, 4> words{"mois", "trimestre", "semestre", "an"};
    return words[static_cast<std::size_t>(periodicity)];
}

// A number and its unit, in the singular below 2 for points as French writes them.
std::string NumberWithUnit(
    double number, int decimals, OfferUnit unit, Periodicity period, std::string_view separator)
{
    std::string text;
    AppendFixed(text, number, decimals, separator);
    switch (unit) {
    case OfferUnit::YearPercent:
        return text + " % l'an";
    case OfferUnit::PeriodPercent:
        return text + " % par " + std::string(PeriodWord(period));
    case OfferUnit::Points:
        return text + (number < 2 ? " point" : " points");
    case OfferUnit::Months:
        return text + " mois";
    case OfferUnit::Days:
        return text + " jours";
    case OfferUnit::Amount:
    case OfferUnit::Date:
    case OfferUnit::Text:
        break;
    }
    return text;
}

// The value as the text writes it; empty when the figure does not apply.
std::string ValueText(
    const OfferFigure& figure, const OfferValue& value, Periodicity period, std::string_view separator)
{
    switch (value.form) {
    case OfferValue::Form::None:
        return {};
    case OfferValue::Form::Cents:
        return CentsText(value.cents, separator);
    case OfferValue::Form::Date:
        return DateText(value.date);
    case OfferValue::Form::Text:
        return value.text;
    case OfferValue::Form::Boolean:
        return std::string(BooleanText(value.boolean));
    case OfferValue::Form::Number:
        break;
    }
    std::string text = NumberWithUnit(value.number, figure.decimals, figure.unit, period, separator);
    if (!figure.legal)
        return text;
    // The figure displayed: a rate in percent, without the year it is of.
    const double legal = LegalRatePercent(value.number);
    const OfferUnit unit = figure.unit == OfferUnit::YearPercent ? OfferUnit::Text : figure.unit;
    return text + ", soit " + NumberWithUnit(legal, 1, unit, period, separator)
        + (unit == OfferUnit::Text ? " %" : "");
}

// The lines of the table's figures that apply, the label followed by a suffix.
void AddLines(Lines& lines, std::span<const OfferFigure> table, const OfferSource& source,
    std::string_view suffix, std::string_view separator, std::initializer_list<std::string_view> skipped)
{
    const Periodicity period = PeriodOf(source, table);
    for (const OfferFigure& figure : table) {
        if (std::ranges::find(skipped, figure.key) != skipped.end())
            continue;
        const std::string value = ValueText(figure, figure.read(source), period, separator);
        if (!value.empty())
            lines.push_back({std::string(figure.label) + std::string(suffix), value});
    }
}

// The value in a CSV field, with the decimal comma and ISO dates.
void AddCsvValue(CsvFields& row, const OfferFigure& figure, const OfferValue& value)
{
    switch (value.form) {
    case OfferValue::Form::None:
        row.AddEmpty(1);
        break;
    case OfferValue::Form::Cents:
        row.AddCents(value.cents);
        break;
    case OfferValue::Form::Number:
        row.AddFixed(value.number, figure.decimals);
        break;
    case OfferValue::Form::Date:
        row.Add(IsoDateText(value.date));
        break;
    case OfferValue::Form::Text:
        row.AddText(value.text);
        break;
    case OfferValue::Form::Boolean:
        row.Add(BooleanText(value.boolean));
        break;
    }
    if (figure.legal) {
        if (value.form == OfferValue::Form::Number)
            row.AddFixed(LegalRatePercent(value.number), 1);
        else
            row.AddEmpty(1);
    }
}

// The columns and values of one table, the keys followed by a suffix.
void AddCsv(CsvFields& header, CsvFields& row, std::span<const OfferFigure> table, const OfferSource& source,
    const std::string& suffix)
{
    for (const OfferFigure& figure : table) {
        header.Add(std::string(figure.key) + suffix);
        if (figure.legal)
            header.Add(LegalKey(figure) + suffix);
        AddCsvValue(row, figure, figure.read(source));
    }
}

// The value as a JSON member, numbers with the decimal point, and the
// one-decimal figure of a legal row beside.
void AddJsonValue(JsonObject& object, const OfferFigure& figure, const OfferValue& value)
{
    switch (value.form) {
    case OfferValue::Form::None:
        object.AddNull(figure.key);
        break;
    case OfferValue::Form::Cents:
        AppendCents(object.StartNumber(figure.key), value.cents, ".");
        object.EndNumber();
        break;
    case OfferValue::Form::Number:
        AppendFixed(object.StartNumber(figure.key), value.number, figure.decimals, ".");
        object.EndNumber();
        break;
    case OfferValue::Form::Date:
        object.AddString(figure.key, IsoDateText(value.date));
        break;
    case OfferValue::Form::Text:
        object.AddString(figure.key, value.text);
        break;
    case OfferValue::Form::Boolean:
        object.AddJson(figure.key, value.boolean ? "true" : "false");
        break;
    }
    if (!figure.legal)
        return;
    std::string& legal = object.StartNumber(LegalKey(figure));
    if (value.form == OfferValue::Form::Number)
        AppendFixed(legal, LegalRatePercent(value.number), 1, ".");
    object.EndNumber();
}

// A JSON object of the table's figures.
std::string JsonOf(std::span<const OfferFigure> table, const OfferSource& source, std::string json = {})
{
    JsonObject object(std::move(json));
    for (const OfferFigure& figure : table)
        AddJsonValue(object, figure, figure.read(source));
    return std::move(object).Text();
}

// A JSON array of one object for each index.
template <typename Object> std::string JsonArray(std::size_t count, const Object& object)
{
    std::string json = "[";
    for (std::size_t index = 0; index < count; ++index)
        json += (index > 0 ? "," : "") + object(index);
    return json + "]";
}

} // namespace

std::string AlignedLines(const LabelledLines& lines)
{
    std::size_t width = 0;
    for (const auto& [label, value] : lines)
        width = std::max(width, TextWidth(label));
    std::string text;
    for (const auto& [label, value] : lines)
        text += label + std::string(width - TextWidth(label), ' ') + " : " + value + '\n';
    return text;
}

std::string LoanTitle(const LoanOffer& offer, std::size_t index)
{
    const std::string& name = offer.loans[index].name;
    return "Prêt " + std::to_string(index + 1) + (name.empty() ? "" : " (" + name + ")");
}

std::string OfferText(const LoanOffer& offer, const OfferFigures& figures, std::string_view decimalSeparator)
{
    std::string text;
    for (std::size_t index = 0; index < offer.loans.size(); ++index) {
        Lines lines;
        AddLines(lines, LoanFigureTable(), {offer, figures, index}, "", decimalSeparator, {"nom"});
        text += LoanTitle(offer, index) + '\n' + AlignedLines(lines) + '\n';
    }
    Lines lines;
    // The usury figures, in one sentence at the end.
    AddLines(
        lines, OfferFigureTable(), {offer, figures, 0}, "", decimalSeparator, {"seuil_usure", "marge_usure"});
    // Each fee, before their total.
    auto total = std::ranges::find(lines, std::string(feesLabel), &Lines::value_type::first);
    for (const OfferFee& fee : offer.fees)
        total = std::next(lines.insert(total,
            {std::string(feesLabel) + " (" + fee.name + ")",
                CentsText(fee.amountCents, decimalSeparator)
                    + (fee.date ? " le " + DateText(*fee.date) : "")}));
    for (std::size_t index = 0; index < figures.borrowers.size(); ++index) {
        const BorrowerFigures& borrower = figures.borrowers[index];
        const std::string suffix = " (" + borrower.borrower + (borrower.compulsory ? ")" : ", facultative)");
        AddLines(lines, BorrowerFigureTable(), {offer, figures, index}, suffix, decimalSeparator,
            {"nom", "obligatoire"});
    }
    if (figures.usury)
        lines.push_back({"Usure", UsuryVerdictText(*figures.usury, decimalSeparator)});
    return text + "Offre\n" + AlignedLines(lines);
}

std::string OfferCsv(const LoanOffer& offer, const OfferFigures& figures)
{
    CsvFields header;
    CsvFields row;
    AddCsv(header, row, OfferFigureTable(), {offer, figures, 0}, "");
    for (std::size_t index = 0; index < offer.loans.size(); ++index)
        AddCsv(header, row, LoanFigureTable(), {offer, figures, index}, "_pret" + std::to_string(index + 1));
    for (std::size_t index = 0; index < figures.borrowers.size(); ++index)
        AddCsv(header, row, BorrowerFigureTable(), {offer, figures, index},
            "_assure" + std::to_string(index + 1));
    return std::move(header).Text() + '\n' + std::move(row).Text() + '\n';
}

std::string OfferJson(const LoanOffer& offer, const OfferFigures& figures)
{
    JsonObject object;
    for (const OfferFigure& figure : OfferFigureTable())
        AddJsonValue(object, figure, figure.read({offer, figures, 0}));
    object.AddJson("detail_frais", JsonArray(offer.fees.size(), [&](std::size_t index) {
        const OfferFee& fee = offer.fees[index];
        JsonObject member;
        member.AddString("nom", fee.name);
        AppendCents(member.StartNumber("montant"), fee.amountCents, ".");
        member.EndNumber();
        fee.date ? member.AddString("date", IsoDateText(*fee.date)) : member.AddNull("date");
        return std::move(member).Text();
    }));
    object.AddJson("prets", JsonArray(offer.loans.size(), [&](std::size_t index) {
        return JsonOf(LoanFigureTable(), {offer, figures, index});
    }));
    object.AddJson("assures", JsonArray(figures.borrowers.size(), [&](std::size_t index) {
        return JsonOf(BorrowerFigureTable(), {offer, figures, index});
    }));
    object.AddJson("tableau", OfferTableJson(offer, figures));
    return std::move(object).Text();
}

} // namespace morvanel
