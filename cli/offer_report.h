// SPDX-License-Identifier: GPL-3.0-or-later
// The command offre: a loan offer read from its TOML file, and its figures
// written as text, CSV or JSON, with its table on demand.
#pragma once

#include "calc/offer_figures.h"
#include "cli/report_writer.h"

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

namespace morvanel {

// The French message of an offer that has no table or no rate.
std::string OfferFailureText(const LoanOffer& offer, const OfferFigures& figures);

struct OfferOptions {
    bool figures = true; // in the text, before the table
    bool table = false;  // --tableau: the offer's table, after the figures in text, alone in CSV
    OutputFormat format = OutputFormat::Text;
    const UsuryTable* thresholds = nullptr; // the usury thresholds the TAEG is judged by, when given
};

// Writes the offer's figures (cli/offer_writer) or its table (cli/offer_table)
// to out, or the reason it has none to err. Returns the exit status.
int WriteOffer(const LoanOffer& offer, const OfferOptions& options, std::string_view decimalSeparator,
    std::ostream& out, std::ostream& err);

// Reads the offer from in, named fileName in messages: the offer, or the
// exit status once the reason it has none is written to err.
std::variant<LoanOffer, int> ReadOfferInput(std::istream& in, std::string_view fileName, std::ostream& err);

// Reads the offer from in, named fileName in messages, and writes it
// (WriteOffer); the messages go to err. Returns the exit status.
int RunOffer(std::istream& in, std::string_view fileName, const OfferOptions& options,
    std::string_view decimalSeparator, std::ostream& out, std::ostream& err);

} // namespace morvanel
