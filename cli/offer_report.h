// SPDX-License-Identifier: GPL-3.0-or-later
// The command offre: a loan offer read from its TOML file, and its figures
// written for a reader, with its table on demand.
#pragma once

#include "calc/offer_figures.h"

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace morvanel {

// The French message of an offer that has no table or no rate.
std::string OfferFailureText(const LoanOffer& offer, const OfferFigures& figures);

// The offer's figures, one "label : value" line each: each loan's
// instalments, rates and cost, then the offer's costs and rates, every rate
// with the one-decimal figure the law displays. The figures must have no
// failure.
std::string OfferText(const LoanOffer& offer, const OfferFigures& figures, std::string_view decimalSeparator);

struct OfferOptions {
    bool table = false; // --tableau
};

// Reads the offer from in, named fileName in messages, and writes its figures
// to out; the messages go to err. Returns the exit status.
int RunOffer(std::istream& in, std::string_view fileName, const OfferOptions& options,
    std::string_view decimalSeparator, std::ostream& out, std::ostream& err);

} // namespace morvanel
