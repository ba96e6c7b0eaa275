// SPDX-License-Identifier: GPL-3.0-or-later
// The command offre: reading the offer, its figures as text, its table, and
// the messages of an offer without figures.
#include "cli/offer_report.h"

#include "calc/number_writing.h"
#include "cli/diagnostics.h"
#include "cli/file_streams.h"
#include "cli/offer_file.h"
#include "cli/offer_table.h"
#include "cli/text_width.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace morvanel {

namespace {

// The largest offer file read: far beyond any offer, and a bound on memory.
constexpr std::size_t largestOfferBytes = 1 << 20;

using Lines = std::vector<std::pair<std::string, std::string>>;

// "label : value" lines, the colons aligned.
std::string Aligned(const Lines& lines)
{
    std::size_t width = 0;
    for (const auto& [label, value] : lines)
        width = std::max(width, TextWidth(label));
    std::string text;
    for (const auto& [label, value] : lines)
        text += label + std::string(width - TextWidth(label), ' ') + " : " + value + '\n';
    return text;
}

std::string_view PeriodWord(Periodicity periodicity)
{
    constexpr std::array<std::string_view, 4> words{"mois", "trimestre", "semestre", "an"};
    return words[static_cast<std::size_t>(periodicity)];
}

std::string_view PeriodicityWord(Periodicity periodicity)
{
    constexpr std::array<std::string_view, 4> words{
        "mensuelles", "trimestrielles", "semestrielles", "annuelles"};
    return words[static_cast<std::size_t>(periodicity)];
}

// A yearly rate in percent, with the one decimal the law displays.
std::string RateText(double percent, std::string_view separator)
{
    return FormatNumber(percent, "0.0000", separator) + " % l'an, soit "
        + FormatNumber(LegalRatePercent(percent), "0.0", separator) + " %";
}

// Points of a TAEA, in the singular below 2 as French writes them.
std::string PointsText(double points, std::string_view separator)
{
    const double legal = LegalRatePercent(points);
    return FormatNumber(points, "0.0000", separator) + (points < 2 ? " point" : " points") + ", soit "
        + FormatNumber(legal, "0.0", separator) + (legal < 2 ? " point" : " points");
}

std::string PeriodRateText(double rate, Periodicity periodicity, std::string_view separator)
{
    return FormatNumber(100 * rate, "0.000000", separator) + " % par " + std::string(PeriodWord(periodicity));
}

std::string LoanTitle(const LoanOffer& offer, std::size_t index)
{
    const std::string& name = offer.loans[index].name;
    return "Prêt " + std::to_string(index + 1) + (name.empty() ? "" : " (" + name + ")");
}

// The first instalment after the deferral, and the first of all when its period is broken.
const OfferRow* FirstRow(const OfferFigures& figures, std::size_t loan, std::int64_t period)
{
    const auto& rows = figures.schedule.rows;
    const auto found = std::ranges::find_if(
        rows, [&](const OfferRow& row) { return row.loan == loan && row.period == period; });
    return found == rows.end() ? nullptr : &*found;
}

std::string LoanText(
    const LoanOffer& offer, const OfferFigures& figures, std::size_t index, std::string_view separator)
{
    const OfferLoan& loan = offer.loans[index];
    const OfferLoanTerms& terms = figures.schedule.loans[index];
    const OfferLoanFigures& loanFigures = figures.loans[index];
    const int months = MonthsPerPeriod(loan.periodicity);
    Lines lines{{"Capital emprunté", CentsText(loan.capitalCents, separator)},
        {"Durée",
            std::to_string(loan.periods * months) + " mois, échéances "
                + std::string(PeriodicityWord(loan.periodicity))},
        {"Taux débiteur",
            FormatNumber(loan.ratePercent.value_or(100 * terms.periodRate * PeriodsPerYear(loan.periodicity)),
                "0.0000", separator)
                + " % l'an" + (loan.ratePercent ? "" : ", celui de l'échéance donnée")}};
    if (loan.deferralPeriods > 0)
        lines.push_back({loan.deferralKind == DeferralKind::Partial ? "Différé partiel" : "Différé total",
            std::to_string(loan.deferralPeriods * months) + " mois, échéance "
                + CentsText(terms.deferralPayment, separator) + " hors assurance"});
    if (terms.brokenPeriodDays) {
        const OfferRow* first = FirstRow(figures, index, 1);
        lines.push_back({"Première échéance",
            CentsText(first->payment, separator) + " le " + DateText(*first->date) + ", après "
                + std::to_string(*terms.brokenPeriodDays) + " jours"});
    }
    lines.push_back({"Échéance", CentsText(terms.payment, separator)});
    lines.push_back({"Dernière échéance", CentsText(terms.lastPayment, separator)});
    lines.push_back({"Taux de période", PeriodRateText(loanFigures.periodRate, loan.periodicity, separator)});
    lines.push_back(
        {"Taux nominal", FormatNumber(loanFigures.nominalPercent, "0.0000", separator) + " % l'an"});
    lines.push_back({"TEG",
        RateText(loanFigures.tegPercent, separator) + ", taux de période "
            + PeriodRateText(loanFigures.tegPeriodRate, loan.periodicity, separator)});
    lines.push_back({"Coût des intérêts", CentsText(loanFigures.interest, separator)});
    if (loanFigures.insurance > 0)
        lines.push_back({"Assurance", CentsText(loanFigures.insurance, separator)});
    return LoanTitle(offer, index) + '\n' + Aligned(lines);
}

std::string CostText(const LoanOffer& offer, const OfferFigures& figures, std::string_view separator)
{
    Lines lines{{"Montant emprunté", CentsText(figures.capital, separator)},
        {"Intérêts", CentsText(figures.interest, separator)}};
    for (const OfferFee& fee : offer.fees)
        lines.push_back({"Frais (" + fee.name + ")",
            CentsText(fee.amountCents, separator) + (fee.date ? " le " + DateText(*fee.date) : "")});
    lines.push_back({"Frais", CentsText(figures.fees, separator)});
    lines.push_back({"Assurance obligatoire", CentsText(figures.compulsoryInsurance, separator)});
    lines.push_back({"Coût du crédit", CentsText(figures.costOfCredit, separator)});
    lines.push_back({"Montant total dû", CentsText(figures.owed, separator)});
    if (figures.optionalInsurance > 0)
        lines.push_back({"Assurance facultative", CentsText(figures.optionalInsurance, separator)});
    lines.push_back({"TAEG", RateText(figures.taegPercent, separator)});
    if (figures.taegEqualMonthsPercent)
        lines.push_back({"TAEG en mois normalisés", RateText(*figures.taegEqualMonthsPercent, separator)});
    lines.push_back({"TAEG hors assurance", RateText(figures.taegWithoutInsurancePercent, separator)});
    if (figures.taegAllInsurancePercent)
        lines.push_back(
            {"TAEG avec l'assurance facultative", RateText(*figures.taegAllInsurancePercent, separator)});
    const Periodicity period = offer.loans.front().periodicity;
    lines.push_back({"Taux de période", PeriodRateText(figures.periodRate, period, separator)});
    lines.push_back({"TEG", RateText(figures.tegPercent, separator)});
    lines.push_back({"TAEA", PointsText(figures.taeaPoints, separator)});
    for (const BorrowerFigures& borrower : figures.borrowers)
        lines.push_back({"TAEA (" + borrower.borrower + (borrower.compulsory ? ")" : ", facultative)"),
            PointsText(borrower.taeaPoints, separator) + ", assurance "
                + CentsText(borrower.insurance, separator)});
    return "Offre\n" + Aligned(lines);
}

std::string LoanRefusal(OfferStatus status)
{
    switch (status) {
    case OfferStatus::Drawn:
    case OfferStatus::NoLoan:
        return "l'offre n'a aucun prêt.";
    case OfferStatus::CapitalNotPositive:
        return "le capital doit être d'au moins un centime.";
    case OfferStatus::RateOrPayment:
        return "donnez soit le taux, soit la mensualité.";
    case OfferStatus::RateNegative:
        return "le taux doit être positif ou nul.";
    case OfferStatus::PaymentNotPositive:
        return "la mensualité doit être d'au moins un centime.";
    case OfferStatus::PeriodsOutOfRange:
        return "la durée doit compter de 1 à 12000 échéances.";
    case OfferStatus::DeferralTooLong:
        return "le différé doit être plus court que le prêt.";
    case OfferStatus::PaymentWithDeferral:
        return "avec un différé, donnez le taux : la mensualité en dépend.";
    case OfferStatus::PaymentsBelowCapital:
        return "les échéances données font moins que le capital : aucun taux ne les rend égales.";
    case OfferStatus::NeverRepaid:
        return "l'échéance ne dépasse pas les intérêts de la première période : le capital ne serait jamais "
               "remboursé.";
    case OfferStatus::RoundingDrift:
        return "les centimes de l'arrondi des intérêts de chaque période, avec leurs intérêts, dépassent une "
               "échéance : son tableau ne peut pas être dressé.";
    case OfferStatus::AmountTooLarge:
        return "les montants de son tableau dépassent ce que le calcul au centime peut compter.";
    case OfferStatus::DatesOutOfOrder:
        return "sa première échéance vient avant le déblocage des fonds.";
    case OfferStatus::InsuranceNotValid:
        return "son assurance n'est pas valide.";
    }
    return {};
}

std::string ReadAll(std::istream& in, bool& tooLarge)
{
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > largestOfferBytes) {
            tooLarge = true;
            break;
        }
    }
    return text;
}

} // namespace

std::string OfferFailureText(const LoanOffer& offer, const OfferFigures& figures)
{
    const std::size_t index = figures.schedule.failedLoan;
    switch (figures.status) {
    case OfferStatus::Drawn:
        break;
    case OfferStatus::NoLoan:
        return "L'offre n'a aucun prêt.";
    case OfferStatus::InsuranceNotValid:
        return "L'assurance n° " + std::to_string(index + 1)
            + " n'est pas valide : un taux positif ou nul, une quotité de 0 à 100 % et un prêt de l'offre.";
    case OfferStatus::DatesOutOfOrder:
        if (index < offer.fees.size() && offer.fees[index].date)
            return "Les frais « " + offer.fees[index].name
                + " » sont datés avant le déblocage des fonds, ou l'offre n'a pas de date de déblocage.";
        [[fallthrough]];
    default:
        return LoanTitle(offer, index) + " : " + LoanRefusal(figures.status);
    }
    switch (figures.rateStatus) {
    case DatedRateStatus::Found:
        return {};
    case DatedRateStatus::PaidBelowReceived:
        return "Les paiements de l'offre font moins que ce qu'elle prête : son taux serait négatif.";
    default:
        return "Le taux de l'offre ne peut pas être trouvé : les frais payés au déblocage égalent ou "
               "dépassent ce "
               "qui est prêté, ou les montants sont hors d'échelle.";
    }
}

std::string OfferText(const LoanOffer& offer, const OfferFigures& figures, std::string_view decimalSeparator)
{
    std::string text;
    for (std::size_t index = 0; index < offer.loans.size(); ++index)
        text += LoanText(offer, figures, index, decimalSeparator) + '\n';
    return text + CostText(offer, figures, decimalSeparator);
}

int RunOffer(std::istream& in, std::string_view fileName, const OfferOptions& options,
    std::string_view decimalSeparator, std::ostream& out, std::ostream& err)
{
    bool tooLarge = false;
    const std::string text = ReadAll(in, tooLarge);
    if (ReadFailed(in))
        return TellInputLost(err, "le fichier « " + std::string(fileName) + " »", StreamError(in));
    if (tooLarge) {
        Tell(err, std::string(fileName) + " : le fichier dépasse 1 Mo, ce n'est pas une offre.");
        return exitUnusable;
    }
    const OfferReading reading = ReadOffer(text, fileName);
    if (!reading.offer) {
        Tell(err, reading.error);
        return exitUnusable;
    }
    const OfferFigures figures = FigureOffer(*reading.offer);
    if (const std::string failure = OfferFailureText(*reading.offer, figures); !failure.empty()) {
        Tell(err, failure);
        return exitNoFigures;
    }
    out << OfferText(*reading.offer, figures, decimalSeparator);
    if (options.table)
        out << '\n' << OfferTableText(*reading.offer, figures, decimalSeparator);
    return exitComputed;
}

} // namespace morvanel
