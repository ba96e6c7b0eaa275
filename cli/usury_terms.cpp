// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a loan's usury terms, and judging its answer by them.
#include "cli/usury_terms.h"

#include "calc/amortisation.h"
#include "cli/offer_terms.h"
#include "cli/offer_words.h"

#include <cmath>

namespace morvanel {

std::variant<UsuryTerms, std::string> ReadUsuryTerms(const LoanEntries& entries, EntrySource source)
{
    UsuryTerms terms;
    for (const Entry entry : {Entry::OfferDate, Entry::Disbursement}) {
        const auto given = GivenEntry(entries, entry);
        if (!given || terms.date)
            continue;
        terms.date = ReadDateText(*given);
        if (!terms.date)
            return EntryRefusal(entries, entry, source, "une date comme 2025-03-10 ou 10/03/2025");
    }
    if (const auto given = GivenEntry(entries, Entry::Purpose)) {
        terms.purpose = FindWord(*given, purposeWords);
        if (!terms.purpose)
            return EntryRefusal(entries, Entry::Purpose, source, WordList(purposeWords));
    }
    return terms;
}

std::optional<UsuryVerdict> JudgeLoanUsury(
    const UsuryTable& table, const UsuryTerms& terms, const LoanAnswer& answer)
{
    if (!terms.date)
        return {};
    const std::int64_t capitalCents = ToCents(answer.capital).value_or(0);
    const auto months = static_cast<std::int64_t>(std::ceil(answer.months));
    const auto category = UsuryCategoryOf(
        terms.purpose.value_or(DefaultPurpose(capitalCents)), capitalCents, months, RateKind::Fixed);
    if (!category) {
        UsuryVerdict verdict;
        verdict.status = UsuryVerdict::Status::NotSubject;
        return verdict;
    }
    return JudgeUsury(table, *category, *terms.date, answer.legalTaegPercent);
}

} // namespace morvanel
