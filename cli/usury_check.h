// SPDX-License-Identifier: GPL-3.0-or-later
// The usury section of verifier: the offer's TAEG against the threshold of
// its category at its date, from the installed table or that of --seuils.
#pragma once

#include "cli/offer_check.h"

#include <ostream>

namespace morvanel {

// Writes the section: the TAEG, the offer's date and category, and the
// verdict. Passes below the threshold, fails above it; judges nothing
// without a date, a threshold for the period, or the installed table. A
// table given by --seuils that cannot be read makes it Unusable, its message
// on err.
CheckVerdict CheckUsury(const CheckInput& input, std::ostream& out, std::ostream& err);

} // namespace morvanel
