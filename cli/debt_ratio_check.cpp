// SPDX-License-Identifier: GPL-3.0-or-later
// The debt-ratio rule applied to an offer: what calc/debt_ratio leaves the
// household a month, against the offer's largest month (calc/offer_outgoings).
#include "cli/debt_ratio_check.h"

#include "calc/debt_ratio.h"
#include "calc/number_writing.h"
#include "calc/offer_outgoings.h"
#include "cli/loan_report.h"
#include "cli/offer_writer.h"

#include <cstdio>

namespace morvanel {

namespace {

// « en 04/2025 », or « au mois 13 » of an offer without dates.
std::string MonthText(const MonthlyOutgoing& outgoing)
{
    if (!outgoing.dated)
        return "au mois " + std::to_string(outgoing.month);
    char text[16];
    std::snprintf(text, sizeof text, "en %02d/%04d", static_cast<int>(outgoing.month % 12 + 1),
        static_cast<int>(outgoing.month / 12));
    return text;
}

} // namespace

std::string DebtRatioText(const CheckInput& input, CheckVerdict& verdict)
{
    const std::string title = "Règle d'endettement\n";
    const LoanOffer& offer = input.offer;
    if (!offer.incomeCents) {
        verdict = CheckVerdict::NotJudged;
        return title
            + "L'offre ne donne pas les revenus du foyer (clé revenus, et charges pour ses autres prêts) : "
              "la règle d'endettement n'est pas vérifiée.\n";
    }
    const std::string_view separator = input.options.decimalSeparator;
    const std::int64_t income = *offer.incomeCents;
    const std::int64_t charges = offer.chargesCents.value_or(0);
    const std::int64_t allowed = LargestOutgoingCents(income, charges);
    const MonthlyOutgoing largest = LargestMonthlyOutgoing(offer, input.figures.schedule);
    const bool ratioWithin = largest.cents <= allowed;
    const bool deferral = HasDeferral(offer);
    const std::int64_t months = OfferMonths(offer);
    const bool monthsWithin = WithinRuleMonths(static_cast<double>(months), deferral);

    std::string ratio;
    AppendFixed(ratio, DebtRatioPercent(largest.cents + charges, income), 2, separator);
    const std::int64_t margin = ratioWithin ? allowed - largest.cents : largest.cents - allowed;
    const std::string limit = deferral ? "au plus 27 ans avec un différé" : "au plus 25 ans sans différé";
    LabelledLines lines{
        {"Revenus", MessageCents(income, separator) + " par mois"},
        {"Autres charges", MessageCents(charges, separator) + " par mois"},
        {"Mensualité maximale",
            MessageCents(std::max<std::int64_t>(allowed, 0), separator)
                + " (35 % des revenus, moins les autres charges)"},
        {"Mois le plus chargé",
            MessageCents(largest.cents, separator) + " " + MonthText(largest)
                + " (échéances et assurance obligatoire)"},
        {"Taux d'endettement",
            ratio + " % des revenus : "
                + (ratioWithin ? "dans la règle, " + MessageCents(margin, separator) + " sous le maximum"
                               : "au-delà de 35 %, de " + MessageCents(margin, separator) + " par mois")},
        {"Durée",
            NumberText(static_cast<double>(months)) + " mois, " + limit + " : "
                + (monthsWithin ? "dans la règle" : "au-delà")},
    };
    verdict = ratioWithin && monthsWithin ? CheckVerdict::Passes : CheckVerdict::Fails;
    std::string summary = "conforme à la règle d'endettement";
    if (!ratioWithin || !monthsWithin)
        summary = std::string("non conforme : ") + (ratioWithin ? "" : "le taux d'endettement dépasse 35 %")
            + (!ratioWithin && !monthsWithin ? ", " : "")
            + (monthsWithin    ? ""
                    : deferral ? "la durée dépasse 27 ans"
                               : "la durée dépasse 25 ans");
    lines.push_back({"Bilan", std::move(summary)});
    return title + AlignedLines(lines);
}

CheckVerdict CheckDebtRatio(const CheckInput& input, std::ostream& out, std::ostream&)
{
    CheckVerdict verdict = CheckVerdict::NotJudged;
    out << DebtRatioText(input, verdict);
    return verdict;
}

} // namespace morvanel
