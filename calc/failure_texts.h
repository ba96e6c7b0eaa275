// SPDX-License-Identifier: GPL-3.0-or-later
// The window's messages when no rate can be computed.
#pragma once

#include "calc/loan_figures.h"

#include <string_view>

namespace morvanel {

// What the window tells when the rate search stops without a rate: the cause,
// then the entry to change, on two lines. Empty for RateStatus::Found.
std::string_view RateFailureMessage(RateStatus status);

// What is told of a duration too long for the calculation.
inline constexpr std::string_view durationTooLongMessage
    = "La durée de l'emprunt est trop longue pour être calculée.\r\n"
      "Saisissez une durée plus courte.";

// What is told of the first entry below zero (zero itself is not: the rate
// search names it) or too large to be a number of the calculation, in the
// order capital, payment, months; empty when all three are finite and not
// negative.
std::string_view EntryRangeMessage(const LoanFigures& figures);

} // namespace morvanel
