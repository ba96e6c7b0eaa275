// SPDX-License-Identifier: GPL-3.0-or-later
// Writing an offer's figures, read from its tables, as aligned text or as
// CSV.
#pragma once

#include "cli/offer_figure_table.h"

#include <string>
#include <string_view>

namespace morvanel {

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

} // namespace morvanel
