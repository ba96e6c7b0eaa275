// SPDX-License-Identifier: GPL-3.0-or-later
// The rules by which a bank may have computed each period's interest, and the
// one that reproduces a bank's table, line by line, from its own capital owed.
#pragma once

#include "calc/bank_table.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace morvanel {

// The year a period's interest is counted on.
enum class YearBasis {
    Days365,       // the offer's: R × r a period, R × t × D / 365 for a first period of D days
    Ratio365To360, // each period's interest × 365/360, R × t × D / 360 for a first period of D days
    Days360,       // R × t × d / 360 for every period of d real days
};

// How a period's interest comes to whole cents.
enum class CentRounding { Nearest, Truncated };

// How a first period longer or shorter than the others is counted.
enum class FirstPeriod { RealDays, WholePeriod };

struct InterestRule {
    YearBasis basis = YearBasis::Days365;
    CentRounding rounding = CentRounding::Nearest;
    FirstPeriod first = FirstPeriod::RealDays;
    auto operator<=>(const InterestRule&) const = default;
};

// The offer's rule, the one of calc/offer_schedule.
inline constexpr InterestRule offerRule{};

// One bank line whose interest can be recomputed: what was owed before it by
// the bank's own table, the bank's interest, and the period's days.
struct InterestLine {
    std::size_t bankRow = 0; // in the bank's rows
    std::int64_t owedBefore
        = 0; // the bank's capital owed after the line before (the capital lent for the first)
    std::int64_t interest = 0; // the bank's
    std::optional<std::int64_t>
        days;                 // from the due date before (the funds' release for the first), when dated
    bool brokenFirst = false; // the first period of a loan whose first period is not one period
};

// The bank's lines whose interest can be recomputed: those matched to an
// instalment whose line before is the bank's line of the instalment before
// (or the first), the dates the bank's, else the offer's.
std::vector<InterestLine> InterestLinesOf(
    const OfferLoanTable& table, std::span<const BankRow> bank, const BankComparison& comparison);

// The interest of the line by the rule, at the period rate r of a loan of q
// periods a year (t = r q); nothing for a rule that needs days the line has
// not, or beyond maxCents.
std::optional<std::int64_t> RuleInterest(
    const InterestRule& rule, const InterestLine& line, double periodRate, int periodsPerYear);

// A yearly rate of the bank's, and the decimals it is written with.
struct NearbyRate {
    double percent = 0;
    int decimals = 2;
};

struct InterestDiagnosis {
    std::size_t checked = 0; // the lines recomputed
    std::size_t byOffer = 0; // of those, the lines whose interest the offer's rule gives to the cent
    InterestRule best;       // the rule that gives the most, the offer's and the simplest among equals
    std::size_t byBest = 0;  // the lines it gives
    bool diagnosed = false;  // the best is not the offer's, and gives all lines but at most 1 in 50
    std::optional<NearbyRate> bankRate; // when diagnosed, the best at this rate and not the offer's
};

// The rules tried, the offer's first and the others by how many ways they
// depart from it: a 365/360 ratio or days over 360 (when a line has its days), truncation,
// a first period counted whole (when the loan has one), and their mixtures.
std::vector<InterestRule> RulesToTry(std::span<const InterestLine> lines);

// Each rule tried on every line: the one that reproduces the bank's interest
// on the most lines; when none holds, the offer's rule at the rates near the
// one the bank's largest line shows.
InterestDiagnosis DiagnoseInterest(
    std::span<const InterestLine> lines, double periodRate, int periodsPerYear);

} // namespace morvanel
