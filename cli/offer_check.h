// SPDX-License-Identifier: GPL-3.0-or-later
// The command verifier: an offer's file read, its figures recomputed, and
// each check written as a section of French text, one after the other.
#pragma once

#include "calc/offer_figures.h"

#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace morvanel {

// What one section found.
enum class CheckVerdict {
    Passes,    // every figure it judges holds
    Fails,     // a figure differs, or something the rules require is missing
    NotJudged, // it had nothing to judge, and its lines say why
    Unusable,  // its own input cannot be read: its message is on the standard error
};

// The options of verifier. A section that needs an option of its own (a
// file to read) adds it here, and the command line fills it in.
struct CheckOptions {
    std::string_view decimalSeparator = ",";
    std::optional<std::string_view>
        thresholds;                            // --seuils: the usury thresholds' file, else the installed one
    std::optional<std::string_view> bankTable; // --tableau-banque: the bank's table to compare
};

// What every section reads.
struct CheckInput {
    const LoanOffer& offer;
    const OfferFigures& figures; // without failure
    const CheckOptions& options;
};

// A section: writes its title and its lines to out, its messages to err,
// and says what it found.
using CheckSection = CheckVerdict (*)(const CheckInput& input, std::ostream& out, std::ostream& err);

// The exit status of the sections' verdicts: 2 when one cannot read its
// input, otherwise 1 when one fails, otherwise 0.
int CheckStatus(std::span<const CheckVerdict> verdicts);

// Reads the offer from in, named fileName in messages, recomputes its
// figures and writes each section, a blank line between them. Returns the
// exit status: CheckStatus's, or offre's when the offer cannot be read or
// has no figures.
int RunCheck(std::istream& in, std::string_view fileName, const CheckOptions& options, std::ostream& out,
    std::ostream& err);

} // namespace morvanel
