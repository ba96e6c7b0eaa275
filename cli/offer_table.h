// SPDX-License-Identifier: GPL-3.0-or-later
// The table of a whole loan offer as aligned text, one line per date.
#pragma once

#include "calc/offer_figures.h"

#include <string>
#include <string_view>

namespace morvanel {

// A date as French texts write it: 10/04/2025.
std::string DateText(const CalendarDate& date);

// A date as ISO 8601, CSV and JSON write it: 2025-04-10.
std::string IsoDateText(const CalendarDate& date);

// The table of the offer: a line for the disbursement (the capital lent, the
// fees paid then), then one per date (per month from the disbursement when
// the offer has no dates) with each loan's instalment, interest, capital
// repaid, insurance and capital owed, and all that is paid that day, fees
// included; a total line sums the columns of amounts paid.
std::string OfferTableText(
    const LoanOffer& offer, const OfferFigures& figures, std::string_view decimalSeparator);

// The same table in CSV, one line per instalment of each loan (its date, its
// months from the disbursement, the loan's number, the amounts, and what the
// instalment and its insurance make), and one per date of fees (no loan,
// their amount paid), with the decimal comma and ISO dates.
std::string OfferTableCsv(const LoanOffer& offer, const OfferFigures& figures);

// The same lines as a JSON array of objects, under the CSV's column names,
// amounts as numbers in euros, the date a string or null, null for an
// amount or a loan that does not apply.
std::string OfferTableJson(const LoanOffer& offer, const OfferFigures& figures);

} // namespace morvanel
