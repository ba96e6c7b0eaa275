// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of an offer's figures, and how each is read.
#include "cli/offer_figure_table.h"

#include "cli/offer_words.h"

#include <array>

namespace morvanel {

namespace {

OfferValue Cents(std::int64_t cents)
{
    OfferValue value;
    value.form = OfferValue::Form::Cents;
    value.cents = cents;
    return value;
}

OfferValue Number(double number)
{
    OfferValue value;
    value.form = OfferValue::Form::Number;
    value.number = number;
    return value;
}

OfferValue Text(std::string text)
{
    OfferValue value;
    value.form = OfferValue::Form::Text;
    value.text = std::move(text);
    return value;
}

OfferValue Boolean(bool yes)
{
    OfferValue value;
    value.form = OfferValue::Form::Boolean;
    value.boolean = yes;
    return value;
}

OfferValue Date(const CalendarDate& date)
{
    OfferValue value;
    value.form = OfferValue::Form::Date;
    value.date = date;
    return value;
}

const OfferLoan& LoanOf(const OfferSource& s)
{
    return s.offer.loans[s.index];
}

const OfferLoanTerms& TermsOf(const OfferSource& s)
{
    return s.figures.schedule.loans[s.index];
}

const OfferLoanFigures& FiguresOf(const OfferSource& s)
{
    return s.figures.loans[s.index];
}

const BorrowerFigures& BorrowerOf(const OfferSource& s)
{
    return s.figures.borrowers[s.index];
}

// The loan's first row: its first instalment and its date.
const OfferRow& FirstRow(const OfferSource& s)
{
    for (const OfferRow& row : s.figures.schedule.rows)
        if (row.loan == s.index)
            return row;
    return s.figures.schedule.rows.front();
}

constexpr std::array<OfferFigure, 19> loanFigures{{
    {"Nom", "nom", OfferUnit::Text, 0, false,
        [](const OfferSource& s) { return LoanOf(s).name.empty() ? OfferValue{} : Text(LoanOf(s).name); }},
    {"Capital emprunté", "capital", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) { return Cents(LoanOf(s).capitalCents); }},
    {"Durée", "duree", OfferUnit::Months, 0, false,
        [](const OfferSource& s) {
            return Number(static_cast<double>(LoanOf(s).periods * MonthsPerPeriod(LoanOf(s).periodicity)));
        }},
    {"Périodicité", "periodicite", OfferUnit::Text, 0, false,
        [](const OfferSource& s) {
            return Text(std::string(WordOf(LoanOf(s).periodicity, periodicityWords)));
        }},
    {"Taux débiteur", "taux", OfferUnit::YearPercent, 4, false,
        [](const OfferSource& s) {
            return Number(LoanOf(s).ratePercent.value_or(
                100 * TermsOf(s).periodRate * PeriodsPerYear(LoanOf(s).periodicity)));
        }},
    {"Différé", "differe", OfferUnit::Months, 0, false,
        [](const OfferSource& s) {
            const OfferLoan& loan = LoanOf(s);
            return loan.deferralPeriods == 0
                ? OfferValue{}
                : Number(static_cast<double>(loan.deferralPeriods * MonthsPerPeriod(loan.periodicity)));
        }},
    {"Type de différé", "differe_type", OfferUnit::Text, 0, false,
        [](const OfferSource& s) {
            return LoanOf(s).deferralPeriods == 0
                ? OfferValue{}
                : Text(std::string(WordOf(LoanOf(s).deferralKind, deferralWords)));
        }},
    {"Échéance pendant le différé", "echeance_differe", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) {
            return LoanOf(s).deferralPeriods == 0 ? OfferValue{} : Cents(TermsOf(s).deferralPayment);
        }},
    {"Première période", "premiere_periode", OfferUnit::Days, 0, false,
        [](const OfferSource& s) {
            return TermsOf(s).brokenPeriodDays ? Number(static_cast<double>(*TermsOf(s).brokenPeriodDays))
                                               : OfferValue{};
        }},
    {"Première échéance", "premiere_echeance", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) {
            return TermsOf(s).brokenPeriodDays ? Cents(FirstRow(s).payment) : OfferValue{};
        }},
    {"Date de la première échéance", "date_premiere_echeance", OfferUnit::Date, 0, false,
        [](const OfferSource& s) { return FirstRow(s).date ? Date(*FirstRow(s).date) : OfferValue{}; }},
    {"Échéance", "echeance", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) { return Cents(TermsOf(s).payment); }},
    {"Dernière échéance", "derniere_echeance", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) { return Cents(TermsOf(s).lastPayment); }},
    {"Taux de période", "taux_periode", OfferUnit::PeriodPercent, 6, false,
        [](const OfferSource& s) { return Number(100 * FiguresOf(s).periodRate); }},
    {"Taux nominal", "taux_nominal", OfferUnit::YearPercent, 4, false,
        [](const OfferSource& s) { return Number(FiguresOf(s).nominalPercent); }},
    {"TEG", "teg", OfferUnit::YearPercent, 4, true,
        [](const OfferSource& s) { return Number(FiguresOf(s).tegPercent); }},
    {"Taux de période du TEG", "taux_periode_teg", OfferUnit::PeriodPercent, 6, false,
        [](const OfferSource& s) { return Number(100 * FiguresOf(s).tegPeriodRate); }},
    {"Coût des intérêts", "cout_interets", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) { return Cents(FiguresOf(s).interest); }},
    {"Assurance", "assurance", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) {
            return FiguresOf(s).insurance > 0 ? Cents(FiguresOf(s).insurance) : OfferValue{};
        }},
}};

// The verdict's threshold and margin, when it judged the TAEG.
bool Judged(const OfferSource& s)
{
    using Status = UsuryVerdict::Status;
    return s.figures.usury
        && (s.figures.usury->status == Status::Below || s.figures.usury->status == Status::Above);
}

constexpr std::array<OfferFigure, 16> offerFigures{{
    {"Montant emprunté", "montant_emprunte", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) { return Cents(s.figures.capital); }},
    {"Intérêts", "interets", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) { return Cents(s.figures.interest); }},
    {"Frais", "frais", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) { return Cents(s.figures.fees); }},
    {"Assurance obligatoire", "assurance_obligatoire", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) { return Cents(s.figures.compulsoryInsurance); }},
    {"Coût du crédit", "cout_credit", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) { return Cents(s.figures.costOfCredit); }},
    {"Montant total dû", "montant_total_du", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) { return Cents(s.figures.owed); }},
    {"Assurance facultative", "assurance_facultative", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) {
            return s.figures.optionalInsurance > 0 ? Cents(s.figures.optionalInsurance) : OfferValue{};
        }},
    {"TAEG", "taeg", OfferUnit::YearPercent, 4, true,
        [](const OfferSource& s) { return Number(s.figures.taegPercent); }},
    {"TAEG en mois normalisés", "taeg_mois_normalises", OfferUnit::YearPercent, 4, true,
        [](const OfferSource& s) {
            return s.figures.taegEqualMonthsPercent ? Number(*s.figures.taegEqualMonthsPercent)
                                                    : OfferValue{};
        }},
    {"TAEG hors assurance", "taeg_hors_assurance", OfferUnit::YearPercent, 4, true,
        [](const OfferSource& s) { return Number(s.figures.taegWithoutInsurancePercent); }},
    {"TAEG avec l'assurance facultative", "taeg_assurance_facultative", OfferUnit::YearPercent, 4, true,
        [](const OfferSource& s) {
            return s.figures.taegAllInsurancePercent ? Number(*s.figures.taegAllInsurancePercent)
                                                     : OfferValue{};
        }},
    {"Taux de période", "taux_periode", OfferUnit::PeriodPercent, 6, false,
        [](const OfferSource& s) { return Number(100 * s.figures.periodRate); }},
    {"TEG", "teg", OfferUnit::YearPercent, 4, true,
        [](const OfferSource& s) { return Number(s.figures.tegPercent); }},
    {"TAEA", "taea", OfferUnit::Points, 4, true,
        [](const OfferSource& s) { return Number(s.figures.taeaPoints); }},
    {"Seuil de l'usure", "seuil_usure", OfferUnit::YearPercent, 2, false,
        [](const OfferSource& s) {
            return Judged(s) ? Number(static_cast<double>(s.figures.usury->thresholdHundredths) / 100)
                             : OfferValue{};
        }},
    {"Marge sous le seuil de l'usure", "marge_usure", OfferUnit::Points, 2, false,
        [](const OfferSource& s) {
            return Judged(s) ? Number(static_cast<double>(s.figures.usury->marginHundredths) / 100)
                             : OfferValue{};
        }},
}};

constexpr std::array<OfferFigure, 4> borrowerFigures{{
    {"Nom", "nom", OfferUnit::Text, 0, false,
        [](const OfferSource& s) { return Text(BorrowerOf(s).borrower); }},
    {"Obligatoire", "obligatoire", OfferUnit::Text, 0, false,
        [](const OfferSource& s) { return Boolean(BorrowerOf(s).compulsory); }},
    {"Assurance", "assurance", OfferUnit::Amount, 0, false,
        [](const OfferSource& s) { return Cents(BorrowerOf(s).insurance); }},
    {"TAEA", "taea", OfferUnit::Points, 4, true,
        [](const OfferSource& s) { return Number(BorrowerOf(s).taeaPoints); }},
}};

} // namespace

std::span<const OfferFigure> LoanFigureTable()
{
    return loanFigures;
}

std::span<const OfferFigure> OfferFigureTable()
{
    return offerFigures;
}

std::span<const OfferFigure> BorrowerFigureTable()
{
    return borrowerFigures;
}

Periodicity PeriodOf(const OfferSource& source, std::span<const OfferFigure> table)
{
    const bool ofLoan = table.data() == loanFigures.data();
    return source.offer.loans[ofLoan ? source.index : 0].periodicity;
}

std::string LegalKey(const OfferFigure& figure)
{
    return std::string(figure.key) + "_affiche";
}

} // namespace morvanel
