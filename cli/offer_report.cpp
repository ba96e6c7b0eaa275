// SPDX-License-Identifier: GPL-3.0-or-later
// The command offre: reading the offer, its figures as text, its table, and
// the messages of an offer without figures.
#include "cli/offer_report.h"

#include "calc/number_writing.h"
#include "cli/diagnostics.h"
#include "cli/file_streams.h"
#include "cli/offer_file.h"
#include "cli/offer_table.h"
#include "cli/offer_writer.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace morvanel {

namespace {

// The largest offer file read: far beyond any offer, and a bound on memory.
constexpr std::size_t largestOfferBytes = 1 << 20;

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

int WriteOffer(const LoanOffer& offer, const OfferOptions& options, std::string_view decimalSeparator,
    std::ostream& out, std::ostream& err)
{
    OfferFigures figures = FigureOffer(offer);
    if (const std::string failure = OfferFailureText(offer, figures); !failure.empty()) {
        Tell(err, failure);
        return exitNoFigures;
    }
    if (options.thresholds)
        figures.usury = JudgeOfferUsury(*options.thresholds, offer, figures.taegPercent);
    switch (options.format) {
    case OutputFormat::Text:
        if (options.figures)
            out << OfferText(offer, figures, decimalSeparator) << (options.table ? "\n" : "");
        if (options.table)
            out << OfferTableText(offer, figures, decimalSeparator);
        break;
    case OutputFormat::Csv:
        out << (options.table ? OfferTableCsv(offer, figures) : OfferCsv(offer, figures));
        break;
    case OutputFormat::Json:
        out << OfferJson(offer, figures) << '\n';
        break;
    }
    return exitComputed;
}

std::variant<LoanOffer, int> ReadOfferInput(std::istream& in, std::string_view fileName, std::ostream& err)
{
    bool tooLarge = false;
    const std::string text = ReadAll(in, tooLarge);
    if (ReadFailed(in))
        return TellInputLost(err, "le fichier « " + std::string(fileName) + " »", StreamError(in));
    if (tooLarge) {
        Tell(err, std::string(fileName) + " : le fichier dépasse 1 Mo, ce n'est pas une offre.");
        return exitUnusable;
    }
    OfferReading reading = ReadOffer(text, fileName);
    if (!reading.offer) {
        Tell(err, reading.error);
        return exitUnusable;
    }
    return std::move(*reading.offer);
}

int RunOffer(std::istream& in, std::string_view fileName, const OfferOptions& options,
    std::string_view decimalSeparator, std::ostream& out, std::ostream& err)
{
    const auto read = ReadOfferInput(in, fileName, err);
    if (const int* status = std::get_if<int>(&read))
        return *status;
    return WriteOffer(std::get<LoanOffer>(read), options, decimalSeparator, out, err);
}

} // namespace morvanel
