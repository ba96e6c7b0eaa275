// SPDX-License-Identifier: GPL-3.0-or-later
// The table of a loan's figures, and their values read from its answer.
#include "cli/report_figures.h"

#include "calc/amortisation.h"
#include "calc/number_reading.h"
#include "calc/number_writing.h"
#include "calc/window_texts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace morvanel {

namespace {

using Form = FigureValue::Form;

// The window's amounts, with the leading zero that its own labels leave out.
constexpr std::string_view windowAmountPattern = "0.00";

FigureValue Cents(std::int64_t cents)
{
    FigureValue value;
    value.form = Form::Cents;
    value.cents = cents;
    return value;
}

FigureValue Number(double number, Form form = Form::Number)
{
    FigureValue value;
    value.form = form;
    value.number = number;
    return value;
}

// An entry as given in its shortest form, or, when it is too large to be a
// number, the text it was read from.
FigureValue Given(std::optional<double> value, std::optional<std::string_view> written)
{
    if (value && std::isfinite(*value))
        return Number(*value, Form::Given);
    FigureValue text;
    if (written) {
        text.form = Form::Text;
        text.text = TrimBlanks(*written);
    }
    return text;
}

// An entry of a loan that could not be read, as written.
FigureValue Written(const FigureSource& s, Entry entry)
{
    FigureValue text;
    if (s.written && (*s.written)[EntryIndex(entry)]) {
        text.form = Form::Text;
        text.text = TrimBlanks(*(*s.written)[EntryIndex(entry)]);
    }
    return text;
}

// An amount of the loan: found, when it is the question's and the answer has
// it, else as given, or as written when the loan could not be read.
template <Unknown term, double LoanAnswer::*found, std::optional<double> Loan::*given, Entry entry>
FigureValue Amount(const FigureSource& s)
{
    if (s.answer && s.unknown == term)
        return Cents(ToCents(s.answer->*found).value_or(0));
    if (!s.loan)
        return Written(s, entry);
    return Given(s.loan->*given, s.loan->written[EntryIndex(entry)]);
}

// The months: found by duree; at a contract rate, those of the table drawn,
// which may end before the months given, and which the text, showing the
// term found alone, leaves out; else as given.
FigureValue Months(const FigureSource& s)
{
    if (s.answer && s.unknown != Unknown::Rate)
        return Number(s.answer->months, s.unknown == Unknown::Duration ? Form::Number : Form::Given);
    if (!s.loan)
        return Written(s, Entry::Duration);
    return Given(s.loan->months, s.loan->written[EntryIndex(Entry::Duration)]);
}

FigureValue LastPayment(const FigureSource& s)
{
    return s.answer && s.answer->lastPaymentCents ? Cents(*s.answer->lastPaymentCents) : FigureValue{};
}

FigureValue PeriodRate(const FigureSource& s)
{
    return s.answer ? Number(100 * s.answer->monthlyRate) : FigureValue{};
}

template <double LoanAnswer::*figure> FigureValue AnswerNumber(const FigureSource& s)
{
    return s.answer ? Number(s.answer->*figure) : FigureValue{};
}

template <std::int64_t LoanAnswer::*figure> FigureValue AnswerCents(const FigureSource& s)
{
    return s.answer ? Cents(s.answer->*figure) : FigureValue{};
}

FigureValue Fees(const FigureSource& s)
{
    return s.loan ? Given(s.loan->fees, {}) : Written(s, Entry::Fees);
}

// The insurance of a month: as given, or found from its yearly rate.
FigureValue Insurance(const FigureSource& s)
{
    if (!s.loan)
        return Written(s, Entry::Insurance);
    if (!s.loan->insuranceRatePercent)
        return Given(s.loan->insurance, {});
    return s.answer ? Cents(s.answer->insuranceCents) : FigureValue{};
}

template <auto LoanFigures::*figure> FigureValue WindowNumber(const FigureSource& s)
{
    return s.answer && s.window ? Number(static_cast<double>(s.window->*figure)) : FigureValue{};
}

// The threshold and the margin of a verdict that judged the TAEG.
FigureValue UsuryThreshold(const FigureSource& s)
{
    using Status = UsuryVerdict::Status;
    if (!s.usury || (s.usury->status != Status::Below && s.usury->status != Status::Above))
        return {};
    return Number(static_cast<double>(s.usury->thresholdHundredths) / 100);
}

FigureValue UsuryMargin(const FigureSource& s)
{
    if (UsuryThreshold(s).form == Form::None)
        return {};
    return Number(static_cast<double>(s.usury->marginHundredths) / 100);
}

constexpr int periodDecimals = 6;
constexpr int rateDecimals = 4;
constexpr int shareDecimals = 4;

using Unit = FigureUnit;
using Group = FigureGroup;

// Every figure in the order of the columns: label, key, unit, decimals or
// pattern, group, shown by the text only when found, and its reading. The
// legal rates follow the costs, which they take in.
constexpr std::array<Figure, 24> figures{{
    {"Capital emprunté", "capital", Unit::Amount, 0, {}, Group::Always, true,
        Amount<Unknown::Capital, &LoanAnswer::capital, &Loan::capital, Entry::Capital>},
    {"Mensualité", "mensualite", Unit::Amount, 0, {}, Group::Always, true,
        Amount<Unknown::Payment, &LoanAnswer::payment, &Loan::payment, Entry::Payment>},
    {"Dernière mensualité", "derniere_mensualite", Unit::Amount, 0, {}, Group::LastPayment, false,
        LastPayment},
    {"Durée", "mois", Unit::Months, 0, {}, Group::Always, true, Months},
    {"Taux de période", "taux_periode", Unit::PeriodPercent, periodDecimals, {}, Group::Always, false,
        PeriodRate},
    {"Taux nominal", "taux_nominal", Unit::YearPercent, rateDecimals, {}, Group::Always, false,
        AnswerNumber<&LoanAnswer::nominalRatePercent>},
    {"Taux actuariel", "taux_actuariel", Unit::YearPercent, rateDecimals, {}, Group::Always, false,
        AnswerNumber<&LoanAnswer::actuarialRatePercent>},
    {"Coût des intérêts", "cout_interets", Unit::Amount, 0, {}, Group::Always, false,
        AnswerCents<&LoanAnswer::interestCents>},
    {"Soit", "interets_pourcent", Unit::CapitalPercent, shareDecimals, {}, Group::Always, false,
        AnswerNumber<&LoanAnswer::interestPercent>},
    {"Frais à la signature", "frais", Unit::Amount, 0, {}, Group::Costs, false, Fees},
    {"Assurance par mois", "assurance", Unit::Amount, 0, {}, Group::Costs, false, Insurance},
    {"Coût du crédit", "cout_credit", Unit::Amount, 0, {}, Group::Costs, false,
        AnswerCents<&LoanAnswer::costOfCreditCents>},
    {"Montant total dû", "total_du", Unit::Amount, 0, {}, Group::Costs, false,
        AnswerCents<&LoanAnswer::owedCents>},
    {"TEG", "teg", Unit::YearPercent, rateDecimals, {}, Group::Always, false,
        AnswerNumber<&LoanAnswer::legalTegPercent>},
    {"TAEG", "taeg", Unit::YearPercent, rateDecimals, {}, Group::Always, false,
        AnswerNumber<&LoanAnswer::legalTaegPercent>},
    {"TAEG hors assurance", "taeg_hors_assurance", Unit::YearPercent, rateDecimals, {}, Group::Insurance,
        false, AnswerNumber<&LoanAnswer::taegWithoutInsurancePercent>},
    {"TAEA", "taea", Unit::Points, rateDecimals, {}, Group::Insurance, false,
        AnswerNumber<&LoanAnswer::taeaPoints>},
    {"Seuil de l'usure", "seuil_usure", Unit::YearPercent, 2, {}, Group::Usury, false, UsuryThreshold},
    {"Marge sous le seuil de l'usure", "marge_usure", Unit::Points, 2, {}, Group::Usury, false, UsuryMargin},
    {"Fenêtre : Taux Effectif Global", "teg_fenetre", Unit::YearPercent, 0, ratePattern, Group::Window, false,
        WindowNumber<&LoanFigures::annualRate>},
    {"Fenêtre : Nb d'Itérations du calcul", "iterations", Unit::Count, 0, {}, Group::Window, false,
        WindowNumber<&LoanFigures::iterations>},
    {"Fenêtre : Vérification de la Mensualité", "mensualite_verifiee", Unit::Amount, 0, windowAmountPattern,
        Group::Window, false, WindowNumber<&LoanFigures::checkPayment>},
    {"Fenêtre : Total des Frais", "total_frais", Unit::Amount, 0, windowAmountPattern, Group::Window, false,
        WindowNumber<&LoanFigures::totalCost>},
    {"Fenêtre : Soit", "frais_pourcent", Unit::CapitalPercent, 0, costPercentPattern, Group::Window, false,
        WindowNumber<&LoanFigures::costPercent>},
}};

} // namespace

bool FigureColumns::Has(FigureGroup group) const
{
    switch (group) {
    case FigureGroup::Always:
        return true;
    case FigureGroup::LastPayment:
        return lastPayment;
    case FigureGroup::Costs:
        return costs;
    case FigureGroup::Insurance:
        return insurance;
    case FigureGroup::Window:
        return window;
    case FigureGroup::Usury:
        return usury;
    }
    return false;
}

bool FigureColumns::NeedCosts() const
{
    // The legal rates take the costs in, and the costs' figures are theirs.
    const auto takesCosts = [](const Figure& f) {
        return f.group == FigureGroup::Costs || f.group == FigureGroup::Insurance || f.key == "teg"
            || f.key == "taeg";
    };
    if (!costs || asked.empty())
        return costs;
    return std::ranges::any_of(asked, [&](std::size_t place) { return takesCosts(figures[place]); });
}

bool FigureColumns::NeedWindow() const
{
    if (asked.empty())
        return window;
    return std::ranges::any_of(
        asked, [](std::size_t place) { return figures[place].group == FigureGroup::Window; });
}

std::span<const Figure> FigureTable()
{
    return figures;
}

std::span<const std::string_view> FigureKeys()
{
    static const auto keys = [] {
        std::array<std::string_view, figures.size()> all{};
        std::ranges::transform(figures, all.begin(), &Figure::key);
        return all;
    }();
    return keys;
}

void AppendFigureNumber(std::string& text, const Figure& figure, double number, std::string_view separator)
{
    if (figure.unit == FigureUnit::Months || figure.unit == FigureUnit::Count)
        text.append(NumberText(number));
    else if (!figure.pattern.empty())
        text.append(FormatNumber(number, figure.pattern, separator));
    else
        AppendFixed(text, number, figure.decimals, separator);
}

std::string_view UnitText(FigureUnit unit, double number)
{
    switch (unit) {
    case FigureUnit::Amount:
    case FigureUnit::Count:
        return "";
    case FigureUnit::Months:
        return " mois";
    case FigureUnit::PeriodPercent:
        return " % par mois";
    case FigureUnit::YearPercent:
        return " % l'an";
    case FigureUnit::CapitalPercent:
        return " % du capital emprunté";
    case FigureUnit::Points:
        return std::fabs(number) < 2 ? " point" : " points";
    case FigureUnit::IncomePercent:
        return " % des revenus";
    }
    return "";
}

void WriteFigures(FigureWriter& writer, const FigureColumns& columns, const FigureSource& source)
{
    ForEachFigure(columns, [&](const Figure& figure) { writer.Add(figure, figure.read(source)); });
}

} // namespace morvanel
