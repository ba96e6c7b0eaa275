// SPDX-License-Identifier: GPL-3.0-or-later
// A loan's question, its answer, the window's search beside it, and the
// French messages of the answers that have no figures.
#include "cli/loan_report.h"

#include "calc/amortisation.h"
#include "calc/failure_texts.h"
#include "calc/number_writing.h"
#include "calc/rate_outcome.h"
#include "calc/window_texts.h"

#include <algorithm>
#include <array>

namespace morvanel {

namespace {

// The terms that each question needs given.
struct QuestionTerms {
    Unknown unknown;
    std::array<Entry, 3> given;
};
constexpr std::array<QuestionTerms, 4> questionTerms{{
    {Unknown::Rate, {Entry::Capital, Entry::Payment, Entry::Duration}},
    {Unknown::Payment, {Entry::Capital, Entry::Rate, Entry::Duration}},
    {Unknown::Capital, {Entry::Payment, Entry::Rate, Entry::Duration}},
    {Unknown::Duration, {Entry::Capital, Entry::Payment, Entry::Rate}},
}};
constexpr std::array terms{Entry::Capital, Entry::Payment, Entry::Duration, Entry::Rate};

bool Given(const Loan& loan, Entry entry)
{
    switch (entry) {
    case Entry::Capital:
        return loan.capital.has_value();
    case Entry::Payment:
        return loan.payment.has_value();
    case Entry::Duration:
        return loan.months.has_value();
    default:
        return loan.ratePercent.has_value();
    }
}

// The one of the terms not given, where the contract rate is.
std::variant<Unknown, std::string> LeftOut(const Loan& loan)
{
    const auto missing = std::ranges::count_if(terms, [&](Entry e) { return !Given(loan, e); });
    if (missing == 0)
        return std::string("la ligne donne le capital, la mensualité, la durée et le taux : laissez vide la "
                           "valeur à calculer");
    if (missing > 1)
        return std::string("il faut trois des valeurs capital, mensualite, duree et taux, la quatrième "
                           "restant vide pour être calculée");
    if (!loan.capital)
        return Unknown::Capital;
    if (!loan.payment)
        return Unknown::Payment;
    return Unknown::Duration;
}

std::string Amount(double amount, std::string_view separator)
{
    return MessageCents(ToCents(amount).value_or(0), separator);
}

std::string ShortMessage(const LoanQuestion& q, const LoanAnswer& a, std::string_view separator)
{
    const std::int64_t payment = ToCents(q.payment).value_or(0);
    return "Les " + MonthsText(q.months, separator) + " mensualités de " + MessageCents(payment, separator)
        + " font " + MessageCents(InstalmentsCents(q.months, payment).value_or(0), separator)
        + ", moins que le capital emprunté de " + Amount(q.capital, separator)
        + " : aucun taux ne peut être calculé.\r\nIl faudrait une mensualité d'au moins "
        + MessageCents(a.minPaymentCents, separator) + " ou au moins " + NumberText(a.minMonths)
        + " mensualités.";
}

std::string FailureMessage(const LoanQuestion& q, const LoanAnswer& a, std::string_view separator)
{
    switch (a.status) {
    case AnswerStatus::Found:
        return {};
    case AnswerStatus::PaymentsBelowCapital:
        return ShortMessage(q, a, separator);
    case AnswerStatus::NotFinite:
        return std::string(RateFailureMessage(RateStatus::NotFinite));
    case AnswerStatus::DurationBelowOneMonth:
        return "La durée de l'emprunt est inférieure à un mois : aucun taux ne peut être calculé.\r\n"
               "Saisissez une durée d'au moins un mois.";
    case AnswerStatus::DurationTooLong:
        return std::string(durationTooLongMessage);
    case AnswerStatus::MonthsNotWhole:
        return "La durée de " + MonthsText(q.months, separator)
            + " mois n'est pas un nombre entier de mois, qu'il faut au taux du contrat et au tableau "
              "d'amortissement.\r\nSaisissez une durée en mois entiers.";
    case AnswerStatus::AmountTooLarge:
        return "Les montants de l'emprunt dépassent ce qu'un tableau au centime peut compter.\r\n"
               "Saisissez des montants plus petits.";
    case AnswerStatus::NeverRepaid:
        return NeverRepaidMessage(ToCents(a.payment).value_or(0), a.minPaymentCents, separator);
    case AnswerStatus::BelowOneCent:
        return "Le capital ou la mensualité, donné ou à trouver, serait inférieur à un centime.\r\nVérifiez "
               "les montants, le taux et la durée.";
    case AnswerStatus::FeesNotBelowCapital:
        return "Les frais atteignent le capital emprunté : aucun taux ne peut être calculé.\r\n"
               "Saisissez des frais inférieurs au capital emprunté.";
    case AnswerStatus::SearchFailed:
        return "La recherche du taux exact n'a pas abouti.\r\nVérifiez le capital, la mensualité et la "
               "durée.";
    }
    return {};
}

// Said when the bank's schedule of an instalment found from the contract
// rate ends before the months asked: its instalment, rounded up to the cent,
// repays the capital earlier.
std::string EarlyEndNote(const LoanQuestion& q, const LoanAnswer& a, std::string_view separator)
{
    if (a.status != AnswerStatus::Found || q.unknown != Unknown::Payment || !(a.months < q.months))
        return {};
    return "le tableau d'amortissement compte " + MonthsText(a.months, separator) + " mois et non "
        + MonthsText(q.months, separator)
        + " : la mensualité, arrondie au centime supérieur, rembourse le capital plus tôt";
}

} // namespace

std::string MessageCents(std::int64_t cents, std::string_view separator)
{
    return GroupedThousands(CentsText(cents, separator));
}

std::string NeverRepaidMessage(std::int64_t paymentCents, std::int64_t leastCents, std::string_view separator)
{
    return "La mensualité de " + MessageCents(paymentCents, separator)
        + " ne dépasse pas les intérêts du premier mois, " + MessageCents(leastCents - 1, separator)
        + " : elle ne rembourserait jamais le capital.\r\nIl faudrait une mensualité d'au moins "
        + MessageCents(leastCents, separator) + ".";
}

std::string ScheduleFailureMessage(
    const ScheduleTerms& terms, ScheduleStatus status, std::string_view separator)
{
    switch (status) {
    case ScheduleStatus::Drawn:
        return {};
    case ScheduleStatus::NeverRepaid:
        return NeverRepaidMessage(terms.payment,
            InterestCents(terms.capital, terms.monthlyRate).value_or(terms.payment) + 1, separator);
    case ScheduleStatus::RoundingDrift:
        return "Sur " + MonthsText(static_cast<double>(terms.months), separator)
            + " mois à ce taux, les centimes de l'arrondi des intérêts de chaque mois, avec leurs intérêts, "
              "dépassent une mensualité : le tableau d'amortissement ne peut pas être dressé.\r\nLe taux et "
              "les coûts que donne la commande taux restent exacts.";
    default:
        return "Le tableau d'amortissement ne peut pas être dressé au centime pour ces montants et cette "
               "durée.\r\nSaisissez un capital et une mensualité d'au moins un centime, et une durée d'au "
               "plus "
            + NumberText(static_cast<double>(maxLoanMonths)) + " mois.";
    }
}

std::variant<LoanQuestion, std::string> QuestionOf(
    const Loan& loan, std::optional<Unknown> asked, EntrySource source)
{
    if (loan.written[EntryIndex(Entry::Insurance)] && loan.written[EntryIndex(Entry::InsuranceRate)])
        return EntryPlace(Entry::Insurance, source) + " et " + EntryPlace(Entry::InsuranceRate, source)
            + " donnent toutes deux l'assurance : gardez-en une";
    Unknown unknown = asked.value_or(Unknown::Rate);
    if (!asked && loan.ratePercent) {
        const auto leftOut = LeftOut(loan);
        if (const auto* message = std::get_if<std::string>(&leftOut))
            return *message;
        unknown = std::get<Unknown>(leftOut);
    }
    const auto& needs = std::ranges::find(questionTerms, unknown, &QuestionTerms::unknown)->given;
    for (const Entry entry : needs) {
        if (!Given(loan, entry))
            return EntryErrorText({entry, EntryError::Kind::Empty, {}}, source);
    }
    LoanQuestion question;
    question.unknown = unknown;
    question.capital = loan.capital.value_or(0);
    question.payment = loan.payment.value_or(0);
    question.months = loan.months.value_or(0);
    question.ratePercent = loan.ratePercent.value_or(0);
    question.fees = loan.fees;
    question.insurance = loan.insurance;
    question.insuranceRatePercent = loan.insuranceRatePercent;
    question.insuranceOptional = loan.insuranceOptional;
    return question;
}

LoanFigures WindowFigures(const LoanQuestion& question)
{
    LoanFigures figures;
    figures.capital = question.capital;
    figures.payment = question.payment;
    figures.months = question.months;
    return figures;
}

void SetWindowFigures(LoanReport& report, const LoanFigures& figures, const RateOutcome& outcome)
{
    if (outcome.bounds)
        report.windowNote = WarningMessage(outcome.bounds->minPayment, outcome.bounds->minCount);
    else if (!outcome.failure.empty())
        report.windowNote = outcome.failure;
    else
        report.window = figures;
}

LoanReport ReportOfAnswer(
    const LoanQuestion& question, const LoanAnswer& answer, bool withCosts, std::string_view decimalSeparator)
{
    LoanReport report;
    report.withCosts = withCosts;
    report.answer = answer;
    report.failure = FailureMessage(question, report.answer, decimalSeparator);
    report.note = EarlyEndNote(question, report.answer, decimalSeparator);
    return report;
}

LoanReport ReportLoan(
    const LoanQuestion& question, bool withCosts, bool withWindow, std::string_view decimalSeparator)
{
    LoanReport report
        = ReportOfAnswer(question, AnswerLoan(question, withCosts), withCosts, decimalSeparator);
    if (withWindow && question.unknown == Unknown::Rate && report.failure.empty()) {
        LoanFigures figures = WindowFigures(question);
        const RateOutcome outcome = CalculateRate(figures);
        SetWindowFigures(report, figures, outcome);
    }
    return report;
}

} // namespace morvanel
