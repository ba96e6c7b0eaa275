// SPDX-License-Identifier: GPL-3.0-or-later
// The words of an offer's terms, one table each, read by the offer files, the
// options and the columns, and written by the figures: the periodicities,
// the kinds of deferral, the bases of an insurance rate, the purposes and the
// kinds of rate.
#pragma once

#include "calc/loan_offer.h"
#include "calc/number_reading.h"
#include "cli/word_key.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace morvanel {

template <typename Value> struct TermWord {
    std::string_view text;
    Value value;
};

inline constexpr std::array<TermWord<Periodicity>, 4> periodicityWords{
    {{"mensuelle", Periodicity::Monthly}, {"trimestrielle", Periodicity::Quarterly},
        {"semestrielle", Periodicity::HalfYearly}, {"annuelle", Periodicity::Yearly}}};
// The period of a rate, as an offer names it (« 0,27 % par mois »).
inline constexpr std::array<TermWord<Periodicity>, 9> periodWords{
    {{"mois", Periodicity::Monthly}, {"trimestre", Periodicity::Quarterly},
        {"semestre", Periodicity::HalfYearly}, {"an", Periodicity::Yearly}, {"année", Periodicity::Yearly},
        {"mensuelle", Periodicity::Monthly}, {"trimestrielle", Periodicity::Quarterly},
        {"semestrielle", Periodicity::HalfYearly}, {"annuelle", Periodicity::Yearly}}};
inline constexpr std::array<TermWord<DeferralKind>, 2> deferralWords{
    {{"partiel", DeferralKind::Partial}, {"total", DeferralKind::Total}}};
// The offer files write the base in full, the options and columns in short.
inline constexpr std::array<TermWord<InsuranceBase>, 4> baseWords{
    {{"capital initial", InsuranceBase::InitialCapital},
        {"capital restant dû", InsuranceBase::RemainingCapital}, {"initial", InsuranceBase::InitialCapital},
        {"restant", InsuranceBase::RemainingCapital}}};

// The purposes of objet (offer files, lot's column) and the kinds of rate of
// type_taux, for usury.
inline constexpr std::array<TermWord<LoanPurpose>, 4> purposeWords{
    {{"immobilier", LoanPurpose::Home}, {"consommation", LoanPurpose::Consumer},
        {"relais", LoanPurpose::Bridging}, {"professionnel", LoanPurpose::Business}}};
inline constexpr std::array<TermWord<RateKind>, 2> rateKindWords{
    {{"fixe", RateKind::Fixed}, {"variable", RateKind::Variable}}};

// The value a text names, in any case, with or without accents and blanks around.
template <typename Value, std::size_t count>
std::optional<Value> FindWord(std::string_view text, const std::array<TermWord<Value>, count>& words)
{
    const std::string key = WordKey(TrimBlanks(text));
    for (const TermWord<Value>& word : words)
        if (key == WordKey(word.text))
            return word.value;
    return {};
}

// The first word of a value.
template <typename Value, std::size_t count>
std::string_view WordOf(Value value, const std::array<TermWord<Value>, count>& words)
{
    for (const TermWord<Value>& word : words)
        if (word.value == value)
            return word.text;
    return {};
}

// The words, for a message: « partiel » ou « total ».
template <typename Value, std::size_t count>
std::string WordList(const std::array<TermWord<Value>, count>& words)
{
    std::string list;
    for (const TermWord<Value>& word : words)
        list += (list.empty() ? "« " : " ou « ") + std::string(word.text) + " »";
    return list;
}

} // namespace morvanel
