// SPDX-License-Identifier: GPL-3.0-or-later
// The usury section of verifier, its lines and its verdict.
#include "cli/usury_check.h"

#include "calc/number_writing.h"
#include "cli/diagnostics.h"
#include "cli/offer_table.h"
#include "cli/offer_writer.h"
#include "cli/usury_table.h"
#include "cli/usury_texts.h"

namespace morvanel {

namespace {

CheckVerdict VerdictOf(UsuryVerdict::Status status)
{
    switch (status) {
    case UsuryVerdict::Status::Below:
        return CheckVerdict::Passes;
    case UsuryVerdict::Status::Above:
        return CheckVerdict::Fails;
    default:
        return CheckVerdict::NotJudged;
    }
}

} // namespace

CheckVerdict CheckUsury(const CheckInput& input, std::ostream& out, std::ostream& err)
{
    out << "Seuil de l'usure\n";
    const UsuryTableReading thresholds = LoadUsuryTable(input.options.thresholds);
    if (!thresholds.table && input.options.thresholds) {
        Tell(err, thresholds.error);
        return CheckVerdict::Unusable;
    }
    if (!thresholds.table) {
        out << thresholds.error << " ; rien n'est jugé.\n";
        return CheckVerdict::NotJudged;
    }
    const LoanOffer& offer = input.offer;
    const UsuryVerdict verdict = JudgeOfferUsury(*thresholds.table, offer, input.figures.taegPercent);
    std::string taeg;
    AppendFixed(taeg, input.figures.taegPercent, 4, input.options.decimalSeparator);
    LabelledLines lines{{"TAEG de l'offre", taeg + " % l'an"}};
    if (const auto date = UsuryDateOf(offer))
        lines.push_back({"Date de l'offre", DateText(*date) + (offer.date ? "" : " (celle du déblocage)")});
    const bool business = verdict.status == UsuryVerdict::Status::NotSubject;
    // A category found without objet, from the amount alone, is said to be one.
    lines.push_back({"Catégorie",
        std::string(business ? "prêt professionnel" : UsuryCategoryText(verdict.category))
            + (offer.purpose ? "" : " (d'après le montant : l'offre n'a pas de clé objet)")});
    lines.push_back({"Verdict", UsuryVerdictText(verdict, input.options.decimalSeparator)});
    out << AlignedLines(lines);
    return VerdictOf(verdict.status);
}

} // namespace morvanel
