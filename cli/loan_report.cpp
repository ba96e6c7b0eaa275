// SPDX-License-Identifier: GPL-3.0-or-later
// Every figure of one loan, or the first reason why it has none.
#include "cli/loan_report.h"

#include "calc/exact_rate.h"
#include "calc/failure_texts.h"
#include "calc/rate_outcome.h"
#include "calc/window_texts.h"

#include <cmath>

namespace morvanel {

namespace {

std::string_view ExactRateMessage(ExactRateStatus status)
{
    switch (status) {
    case ExactRateStatus::Found:
        return {};
    case ExactRateStatus::NotFinite:
        return RateFailureMessage(RateStatus::NotFinite);
    case ExactRateStatus::CapitalNotPositive:
        return "Le capital emprunté n'est pas positif : aucun taux exact ne peut être calculé.\r\n"
               "Saisissez un capital emprunté positif.";
    case ExactRateStatus::PaymentNotPositive:
        return "La mensualité n'est pas positive : aucun taux exact ne peut être calculé.\r\n"
               "Saisissez une mensualité positive.";
    case ExactRateStatus::DurationBelowOneMonth:
        return "La durée de l'emprunt est inférieure à un mois : aucun taux exact ne peut être calculé.\r\n"
               "Saisissez une durée d'au moins un mois.";
    case ExactRateStatus::DurationTooLong:
        return durationTooLongMessage;
    case ExactRateStatus::PaymentsBelowCapital:
        return "Les mensualités ne dépassent pas le capital emprunté : aucun taux exact ne peut être "
               "calculé.\r\n"
               "Augmentez la mensualité ou la durée.";
    case ExactRateStatus::IterationLimit:
        return "La recherche du taux exact n'a pas abouti.\r\n"
               "Vérifiez le capital, la mensualité et la durée.";
    }
    return {};
}

// Why the fees and the insurance admit no rate; empty when they do.
std::string_view CostsMessage(const Loan& loan)
{
    if (!std::isfinite(loan.fees) || !std::isfinite(loan.insurance))
        return "Les frais ou l'assurance sont trop grands pour être calculés.\r\n"
               "Saisissez des frais et une assurance plus petits.";
    if (loan.fees < 0)
        return "Les frais sont négatifs : aucun taux ne peut être calculé.\r\n"
               "Saisissez des frais positifs ou nuls.";
    if (loan.insurance < 0)
        return "L'assurance est négative : aucun taux ne peut être calculé.\r\n"
               "Saisissez une assurance positive ou nulle.";
    if (!(loan.fees < loan.figures.capital))
        return "Les frais atteignent le capital emprunté : aucun taux ne peut être calculé.\r\n"
               "Saisissez des frais inférieurs au capital emprunté.";
    return {};
}

// The window's path on the figures' inputs: empty when a rate is found.
std::string WindowFailure(LoanFigures& figures)
{
    const RateOutcome outcome = CalculateRate(figures);
    if (outcome.bounds)
        return WarningMessage(outcome.bounds->minPayment, outcome.bounds->minCount);
    return std::string(outcome.failure);
}

struct Taeg {
    std::string_view failure;
    double percent = 0;
    ExactRate rate{};
};

Taeg ExactTaeg(double capital, double payment, double months)
{
    const ExactRate rate = SolveExactRate(capital, payment, months);
    if (rate.status != ExactRateStatus::Found)
        return {ExactRateMessage(rate.status)};
    const double percent = 100 * EquivalentAnnualRate(rate.monthlyRate);
    if (!std::isfinite(percent))
        return {RateFailureMessage(RateStatus::NotFinite)};
    return {{}, percent, rate};
}

// The figures of the flows with the fees and the insurance.
void ReportCosts(const Loan& loan, LoanReport& report)
{
    if (const std::string_view message = CostsMessage(loan); !message.empty()) {
        report.failure = message;
        return;
    }
    LoanFigures& global = report.globalSearchFigures;
    global.capital = loan.figures.capital - loan.fees;
    global.payment = loan.figures.payment + loan.insurance;
    global.months = loan.figures.months;
    report.failure = WindowFailure(global);
    if (!report.failure.empty())
        return;
    const Taeg all = ExactTaeg(global.capital, global.payment, global.months);
    const Taeg feesAlone = ExactTaeg(global.capital, loan.figures.payment, global.months);
    report.failure = !all.failure.empty() ? all.failure : feesAlone.failure;
    report.globalTaegPercent = all.percent;
    report.taeaPoints = all.percent - feesAlone.percent;
}

} // namespace

LoanReport ReportLoan(const Loan& loan, bool withCosts)
{
    LoanReport report;
    report.searchFigures = loan.figures;
    report.failure = WindowFailure(report.searchFigures);
    if (!report.failure.empty())
        return report;
    const Taeg base = ExactTaeg(loan.figures.capital, loan.figures.payment, loan.figures.months);
    if (!base.failure.empty()) {
        report.failure = base.failure;
        return report;
    }
    report.monthlyRate = base.rate.monthlyRate;
    report.exactIterations = base.rate.iterations;
    report.taegPercent = base.percent;
    if (withCosts)
        ReportCosts(loan, report);
    return report;
}

} // namespace morvanel
