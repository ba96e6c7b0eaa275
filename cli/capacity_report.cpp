// SPDX-License-Identifier: GPL-3.0-or-later
// The command capacite: the household read, the largest loan within the
// debt-ratio rule found by calc/debt_ratio, and its figures written beside
// those of the loan, as mensualite gives them for that capital.
#include "cli/capacity_report.h"

#include "calc/amortisation.h"
#include "calc/debt_ratio.h"
#include "calc/number_writing.h"
#include "cli/diagnostics.h"
#include "cli/file_streams.h"
#include "cli/loan_report.h"
#include "cli/quoted_text.h"

#include <algorithm>
#include <array>

namespace morvanel {

namespace {

// What the figures of the rule are read from.
struct CapacitySource {
    const Household& household;
    std::int64_t outgoingCents; // the most the rule leaves for the loan, a month
    std::int64_t capitalCents;
    double debtRatioPercent;
    bool withinMonths;
};

using Form = FigureValue::Form;

FigureValue Cents(std::int64_t cents)
{
    FigureValue value;
    value.form = Form::Cents;
    value.cents = cents;
    return value;
}

FigureValue Number(double number, Form form)
{
    FigureValue value;
    value.form = form;
    value.number = number;
    return value;
}

FigureValue Income(const CapacitySource& s)
{
    return Number(s.household.income, Form::Given);
}

FigureValue Charges(const CapacitySource& s)
{
    return Number(s.household.charges, Form::Given);
}

FigureValue Outgoing(const CapacitySource& s)
{
    return Cents(s.outgoingCents);
}

FigureValue Capital(const CapacitySource& s)
{
    return Cents(s.capitalCents);
}

FigureValue DebtRatio(const CapacitySource& s)
{
    return Number(s.debtRatioPercent, Form::Number);
}

FigureValue WithinMonths(const CapacitySource& s)
{
    FigureValue value;
    value.form = Form::Text;
    value.text = s.withinMonths ? "oui" : "non";
    return value;
}

// The rows are read from the rule's figures, not from a loan's.
FigureValue NotALoanFigure(const FigureSource&)
{
    return {};
}

// A figure of the rule: its row, as the loan's figures have theirs, and its reading.
struct CapacityFigure {
    Figure figure;
    FigureValue (*read)(const CapacitySource& source);
};

constexpr int ratioDecimals = 2;

// The figures of the rule before the loan's, which the text shows first when
// found, and after them. The loan's own capital is the one found here.
constexpr std::array<CapacityFigure, 4> figuresBefore{{
    {{"Revenus", "revenus", FigureUnit::Amount, 0, {}, FigureGroup::Always, true, NotALoanFigure}, Income},
    {{"Autres charges", "charges", FigureUnit::Amount, 0, {}, FigureGroup::Always, true, NotALoanFigure},
        Charges},
    {{"Mensualité maximale", "mensualite_maximale", FigureUnit::Amount, 0, {}, FigureGroup::Always, true,
         NotALoanFigure},
        Outgoing},
    {{"Capital emprunté", "capital", FigureUnit::Amount, 0, {}, FigureGroup::Always, true, NotALoanFigure},
        Capital},
}};
constexpr std::array<CapacityFigure, 2> figuresAfter{{
    {{"Taux d'endettement", "taux_endettement", FigureUnit::IncomePercent, ratioDecimals, {},
         FigureGroup::Always, false, NotALoanFigure},
        DebtRatio},
    {{"Durée d'au plus 25 ans", "duree_dans_la_regle", FigureUnit::Count, 0, {}, FigureGroup::Always, false,
         NotALoanFigure},
        WithinMonths},
}};
constexpr std::string_view loanCapitalKey = "capital";

// The loan's columns as mensualite has them, its capital left to the rule's.
FigureColumns LoanColumns(const Loan& loan)
{
    FigureColumns columns = ReportColumns(loan, Unknown::Payment, false);
    const std::span<const Figure> table = FigureTable();
    for (std::size_t place = 0; place < table.size(); ++place) {
        if (columns.Has(table[place].group) && table[place].key != loanCapitalKey)
            columns.asked.push_back(place);
    }
    return columns;
}

// Every figure, the rule's around the loan's, to one writer.
void WriteAll(FigureWriter& writer, const CapacitySource& capacity, const FigureColumns& columns,
    const FigureSource& loan)
{
    for (const CapacityFigure& row : figuresBefore)
        writer.Add(row.figure, row.read(capacity));
    WriteFigures(writer, columns, loan);
    for (const CapacityFigure& row : figuresAfter)
        writer.Add(row.figure, row.read(capacity));
}

std::string Output(OutputFormat format, const CapacitySource& capacity, const FigureColumns& columns,
    const FigureSource& loan, std::string_view decimalSeparator)
{
    switch (format) {
    case OutputFormat::Text: {
        TextFigures text(decimalSeparator);
        WriteAll(text, capacity, columns, loan);
        return text.Text();
    }
    case OutputFormat::Csv: {
        CsvFields header;
        for (const CapacityFigure& row : figuresBefore)
            header.Add(row.figure.key);
        AddCsvHeader(header, columns);
        for (const CapacityFigure& row : figuresAfter)
            header.Add(row.figure.key);
        CsvFields fields;
        CsvFigures writer(fields);
        WriteAll(writer, capacity, columns, loan);
        return std::move(header).Text() + '\n' + std::move(fields).Text() + '\n';
    }
    case OutputFormat::Json: {
        JsonObject object;
        JsonFigures writer(object);
        WriteAll(writer, capacity, columns, loan);
        return std::move(object).Text() + '\n';
    }
    }
    return {};
}

// No loan: the reason on the standard error, and in JSON as the object written.
int NoCapacity(std::string_view reason, OutputFormat format, std::ostream& out, std::ostream& err)
{
    if (format == OutputFormat::Json && !(out << JsonFailure(reason)).flush())
        return TellOutputLost(out, err);
    Tell(err, reason);
    return exitNoFigures;
}

std::string NoRoomMessage(const Household& household, std::int64_t outgoingCents, std::string_view separator)
{
    return "Les autres charges, " + MessageCents(household.chargesCents, separator)
        + " par mois, ne laissent rien sous les 35 % des revenus de "
        + MessageCents(household.incomeCents, separator) + " ("
        + MessageCents(outgoingCents + household.chargesCents, separator)
        + ") : aucune mensualité ne tient dans la règle.";
}

std::string NoCapitalMessage(std::int64_t outgoingCents, std::string_view separator)
{
    return "Sous les 35 % des revenus, il reste " + MessageCents(outgoingCents, separator)
        + " par mois : à ce taux et sur cette durée, aucun capital d'au moins un centime ne s'y rembourse, "
          "assurance comprise.";
}

std::string BeyondRuleNote(double months, std::string_view separator)
{
    return "la durée de " + MonthsText(months, separator) + " mois dépasse les 25 ans ("
        + NumberText(static_cast<double>(ruleMonths)) + " mois) de la règle ; 27 ans ("
        + NumberText(static_cast<double>(ruleMonthsWithDeferral))
        + " mois) ne sont admis qu'avec un différé d'amortissement, que la commande capacite ne prend pas";
}

std::string EntryMessage(
    std::string_view option, std::string_view text, EntryError::Kind kind, std::string_view rule)
{
    const std::string value = "la valeur " + Quoted(text) + " de l'option " + std::string(option);
    switch (kind) {
    case EntryError::Kind::Empty:
        return "l'option " + std::string(option) + " n'a pas de valeur";
    case EntryError::Kind::OutOfRange:
        return value + " ne convient pas : " + std::string(rule);
    default:
        return value + " n'est pas un nombre";
    }
}

} // namespace

std::variant<Household, std::string> ReadHousehold(const HouseholdTexts& texts)
{
    Household household;
    const struct {
        std::string_view option;
        std::optional<std::string_view> text;
        std::int64_t& cents;
        double& value;
        bool positive;
        std::string_view rule;
    } amounts[] = {
        {"--revenus", texts.income, household.incomeCents, household.income, true,
            "les revenus doivent être positifs"},
        {"--charges", texts.charges, household.chargesCents, household.charges, false,
            "les charges doivent être positives ou nulles"},
    };
    for (const auto& amount : amounts) {
        if (!amount.text)
            continue;
        AmountReading read = ReadAmountText(*amount.text);
        if (read.error)
            return EntryMessage(amount.option, *amount.text, *read.error, amount.rule);
        const std::optional<std::int64_t> cents = ToCents(*read.value);
        if (!cents || *cents > maxCents / 100 || (amount.positive && *cents < 1))
            return EntryMessage(amount.option, *amount.text, EntryError::Kind::OutOfRange,
                cents ? amount.rule : "le montant dépasse ce que le calcul au centime peut compter");
        amount.cents = *cents;
        amount.value = *read.value;
        if (!read.note.empty())
            household.notes.push_back(std::move(read.note));
    }
    return household;
}

std::variant<LoanQuestion, std::string> CapacityQuestion(const Loan& loan)
{
    // Any capital, for the question to have one until it is found.
    Loan asked = loan;
    asked.capital = 1;
    return QuestionOf(asked, Unknown::Payment, EntrySource::Option);
}

int RunCapacity(const Loan& loan, LoanQuestion question, const Household& household, OutputFormat format,
    std::string_view decimalSeparator, std::ostream& out, std::ostream& err)
{
    const std::int64_t outgoing = LargestOutgoingCents(household.incomeCents, household.chargesCents);
    if (outgoing < 1)
        return NoCapacity(NoRoomMessage(household, outgoing, decimalSeparator), format, out, err);
    const CapacityInsurance insurance{ToCents(loan.insurance).value_or(0), loan.insuranceRatePercent};
    const BorrowingCapacity capacity
        = LargestCapital(outgoing, question.ratePercent, question.months, insurance);
    if (capacity.status == ContractStatus::BelowOneCent)
        return NoCapacity(NoCapitalMessage(outgoing, decimalSeparator), format, out, err);
    // Refused by its rate or its months, the loan of any capital is refused as
    // mensualite refuses it: that of the question's capital of 1, the one
    // LargestCapital tries first.
    if (capacity.status == ContractStatus::Found)
        question.capital = static_cast<double>(capacity.loan.capital) / 100;
    const FigureColumns columns = LoanColumns(loan);
    const LoanReport report = ReportLoan(question, columns.NeedCosts(), false, decimalSeparator);
    if (!report.failure.empty() || capacity.status != ContractStatus::Found)
        return NoCapacity(
            MessageOnOneLine(
                report.failure.empty() ? NoCapitalMessage(outgoing, decimalSeparator) : report.failure),
            format, out, err);

    const ContractLoan& drawn = capacity.loan;
    const std::int64_t outgoings
        = std::max(drawn.payment, drawn.lastPayment) + capacity.insuranceCents + household.chargesCents;
    const bool within = WithinRuleMonths(question.months, false);
    const CapacitySource source{
        household, outgoing, drawn.capital, DebtRatioPercent(outgoings, household.incomeCents), within};
    out << Output(format, source, columns, ReportSource(loan, report, Unknown::Payment), decimalSeparator);
    if (!report.note.empty())
        Tell(err, report.note);
    if (within)
        return exitComputed;
    if (!out.flush())
        return TellOutputLost(out, err);
    Tell(err, BeyondRuleNote(question.months, decimalSeparator));
    return exitNoFigures;
}

} // namespace morvanel
