// SPDX-License-Identifier: GPL-3.0-or-later
// The table of a whole loan offer as aligned text, one line per date.
#pragma once

#include "calc/offer_figures.h"

#include <string>
#include <string_view>

namespace morvanel {

// A date as French texts write it: 10/04/2025.
std::string DateText(const CalendarDate& date);

// The table of the offer: a line for the disbursement (the capital lent, the
// fees paid then), then one per date (per month from the disbursement when
// the offer has no dates) with each loan's instalment, interest, capital
// repaid, insurance and capital owed, and all that is paid that day, fees
// included; a total line sums the columns of amounts paid.
std::string OfferTableText(
    const LoanOffer& offer, const OfferFigures& figures, std::string_view decimalSeparator);

} // namespace morvanel
