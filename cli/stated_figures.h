// SPDX-License-Identifier: GPL-3.0-or-later
// verifier's first section: each figure the offer states ([annonce]) against
// the one recomputed, and what the rules require it to state that it does not.
#pragma once

#include "cli/offer_check.h"

#include <ostream>
#include <string>

namespace morvanel {

// The section's text: its title « Chiffres annoncés », a line for each
// figure stated (« conforme », « écart inférieur à la décimale » or « écart »,
// with both figures and the difference, the stated one less the recomputed
// one), a line for each figure missing, and its verdict.
std::string StatedFiguresText(const CheckInput& input, CheckVerdict& verdict);

// The section, as verifier calls it.
CheckVerdict CheckStatedFigures(const CheckInput& input, std::ostream& out, std::ostream& err);

} // namespace morvanel
