// SPDX-License-Identifier: GPL-3.0-or-later
// verifier's section of the debt-ratio rule: the month of the offer that asks
// the most, instalments and compulsory insurance, against 35 % of the
// household's income less its other charges (revenus and charges of the
// offer's file), and the offer's duration against 25 years, 27 with a
// deferral.
#pragma once

#include "cli/offer_check.h"

#include <ostream>
#include <string>

namespace morvanel {

// The section's text: its title « Règle d'endettement », the household, the
// most the rule leaves a month, the offer's month that asks the most and its
// debt ratio, the duration, and its verdict; without revenus in the offer,
// why nothing is judged.
std::string DebtRatioText(const CheckInput& input, CheckVerdict& verdict);

// The section, as verifier calls it.
CheckVerdict CheckDebtRatio(const CheckInput& input, std::ostream& out, std::ostream& err);

} // namespace morvanel
