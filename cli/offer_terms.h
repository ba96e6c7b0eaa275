// SPDX-License-Identifier: GPL-3.0-or-later
// The terms of an offer that the loan commands take as options: the
// periodicity, the deferral, the dates and the insurance's base and quotité;
// and the one-loan offer of a loan given with them.
#pragma once

#include "calc/loan_answer.h"
#include "calc/offer_figures.h"
#include "cli/loan_entries.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace morvanel {

// The entries of the terms, as options and as columns of a file of loans.
inline constexpr std::array<Entry, 7> offerTermEntries{Entry::Periodicity, Entry::Deferral,
    Entry::DeferralKind, Entry::Disbursement, Entry::FirstInstalment, Entry::InsuranceBase, Entry::Coverage};

bool IsOfferTerm(Entry entry);

// The entry's text, when it is given and not blank.
std::optional<std::string_view> GivenEntry(const LoanEntries& entries, Entry entry);

// The message of a given entry that is not what it should be: « la valeur
// « x » de la colonne date ne convient pas : » and what is expected.
std::string EntryRefusal(
    const LoanEntries& entries, Entry entry, EntrySource source, std::string_view expected);

// A date as the options and columns write it: 2025-03-10 or 10/03/2025;
// nothing for any other text or a day the calendar has not.
std::optional<CalendarDate> ReadDateText(std::string_view text);

// Whether the loan gives one of the terms.
bool AnyTerm(const LoanEntries& entries);

// The offer of one loan as read (a contract rate or an instalment, and the
// months of its duration), its fees paid at the disbursement and its
// insurance (a monthly amount, or a yearly rate of the base given, with its
// quotité, optional when the loan says so), with the terms: --periodicite
// « mensuelle », « trimestrielle », « semestrielle » or « annuelle »,
// --differe N months and --differe-type « partiel » (by default) or
// « total », --deblocage and --premiere-echeance as 2025-03-10 or
// 10/03/2025, --assurance-base « initial » (by default) or « restant »,
// --quotite a percentage up to 100, read from the loan's texts. Otherwise
// the French message of the first term that cannot be read, naming the
// option or the column.
std::variant<LoanOffer, std::string> OfferOfLoan(const Loan& loan, EntrySource source);

// The answer of the writers of a loan (cli/report_figures) from the figures
// of its one-loan offer: its period rate, its nominal and actuarial rates,
// its costs, and the offer's TEG, TAEG by the dates and TAEA; the insurance
// of its first instalment.
LoanAnswer AnswerOfOffer(const LoanOffer& offer, const OfferFigures& figures);

} // namespace morvanel
