// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a loan's usury terms, and judging its answer by them.
#include "cli/usury_terms.h"

#include "calc/amortisation.h"
#include "calc/number_reading.h"
#include "cli/offer_terms.h"
#include "cli/offer_words.h"
#include "cli/quoted_text.h"

#include <cmath>

namespace morvanel {

std::variant<UsuryTerms, std::string> ReadUsuryTerms(const LoanEntries& entries, EntrySource source)
{
    const auto text = [&](Entry entry) -> std::optional<std::string_view> {
        const auto& given = entries[EntryIndex(entry)];
        return given && !TrimBlanks(*given).empty() ? given : std::nullopt;
    };
    const auto refused = [&](Entry entry, std::string_view expected) {
        return "la valeur " + Quoted(*text(entry)) + " de " + EntryPlace(entry, source)
            + " ne convient pas : " + std::string(expected);
    };
    UsuryTerms terms;
    for (const Entry entry : {Entry::OfferDate, Entry::Disbursement}) {
        const auto given = text(entry);
        if (!given || terms.date)
            continue;
        terms.date = ReadDateText(*given);
        if (!terms.date)
            return refused(entry, "une date comme 2025-03-10 ou 10/03/2025");
    }
    if (const auto given = text(Entry::Purpose)) {
        terms.purpose = FindWord(*given, purposeWords);
        if (!terms.purpose)
            return refused(Entry::Purpose, WordList(purposeWords));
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
