// SPDX-License-Identifier: GPL-3.0-or-later
// The terms of an offer that the loan commands take as options: the
// periodicity, the deferral, the dates and the insurance's base and quotité;
// and the one-loan offer of a loan given with them.
#pragma once

#include "calc/loan_offer.h"
#include "cli/loan_entries.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace morvanel {

enum class OfferTerm {
    Periodicity,
    Deferral,
    DeferralKind,
    Disbursement,
    FirstInstalment,
    InsuranceBase,
    Coverage
};
inline constexpr std::array<std::string_view, 7> offerTermOptions{"--periodicite", "--differe",
    "--differe-type", "--deblocage", "--premiere-echeance", "--assurance-base", "--quotite"};

// The option of a term, or nothing when the name is none.
std::optional<OfferTerm> OfferTermOption(std::string_view name);

// The texts of the terms given, by OfferTerm.
using OfferTermTexts = std::array<std::optional<std::string_view>, offerTermOptions.size()>;

bool AnyTerm(const OfferTermTexts& terms);

// The offer of one loan as read (a contract rate or an instalment, and the
// months of its duration), its fees paid at the disbursement and its
// insurance (a monthly amount, or a yearly rate of the base given, with its
// quotité, optional when the loan says so), with the terms: --periodicite
// « mensuelle », « trimestrielle », « semestrielle » or « annuelle »,
// --differe N months and --differe-type « partiel » (by default) or
// « total », --deblocage and --premiere-echeance as 2025-03-10 or
// 10/03/2025, --assurance-base « initial » (by default) or « restant »,
// --quotite a percentage up to 100. Otherwise the French message of the
// first term that cannot be read.
std::variant<LoanOffer, std::string> OfferOfLoan(const Loan& loan, const OfferTermTexts& terms);

} // namespace morvanel
