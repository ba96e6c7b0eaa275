// SPDX-License-Identifier: GPL-3.0-or-later
// Writing an offer's figures, read from its tables, as aligned text, CSV or
// JSON.
#pragma once

#include "cli/offer_figure_table.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvanel {

// "label : value" lines, one each, the colons aligned.
using LabelledLines = std::vector<std::pair<std::string, std::string>>;
std::string AlignedLines(const LabelledLines& lines);

// A loan's title: « Prêt 2 (PTZ) ».
std::string LoanTitle(const LoanOffer& offer, std::size_t index);

// The offer's figures for a reader: each loan's lines under its title, then
// the offer's (with each fee) and each borrower's insurance, one "label :
// value" line each, the labels aligned; a figure that does not apply is left
// out, and a rate the law displays is followed by its one-decimal figure.
// The figures must have no failure.
std::string OfferText(const LoanOffer& offer, const OfferFigures& figures, std::string_view decimalSeparator);

// The offer's figures in CSV, a header line and a line of values, with the
// decimal comma: the offer's columns, then each loan's and each borrower's,
// their keys followed by their number (echeance_pret1, taea_assure2). A figure that
// does not apply is an empty field; a rate the law displays has its
// one-decimal figure beside, in the column of its key and "_affiche".
std::string OfferCsv(const LoanOffer& offer, const OfferFigures& figures);

// The offer's figures as one JSON object on one line, numbers with the
// decimal point and amounts in euros: the offer's keys (taeg, taeg_affiche,
// taeg_mois_normalises, taeg_hors_assurance, teg, taux_periode, taea,
// cout_credit, montant_total_du…), null where a figure does not apply, then
// "detail_frais", "prets" and "assures", arrays of one object each, and "tableau",
// the table's lines as cli/offer_table writes them.
std::string OfferJson(const LoanOffer& offer, const OfferFigures& figures);

} // namespace morvanel
