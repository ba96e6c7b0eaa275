// SPDX-License-Identifier: GPL-3.0-or-later
//
// Which rule a bank computed its interest by, told from its own table.
//
// The offer's rule (calc/offer_schedule) gives a period's interest on the
// capital R owed before it, at the period rate r of a yearly rate t = r q (q
// periods a year), as
//
//     I = [R × r],   and   I₁ = [R × t × D / 365]   for a first period of D days   (1)
//
// when the first instalment does not fall one period after the funds; [x]
// rounds to the nearest cent, half away from zero. A bank may instead have
//
//     counted a year of 360 days:   I = [R × r × 365/360],  I₁ = [R × t × D / 360]  (2)
//     or every period's real days d over 360:   I = [R × t × d / 360]               (3)
//     truncated the cents:   ⌊x⌋ in place of [x]                                    (4)
//     counted the first period as a whole one:   I₁ = [R × r]   (× 365/360 with 2)  (5)
//     or applied another rate t', near I q / R on its largest R, to 2 or 3 decimals  (6)
//
// Each rule is tried on every bank line whose capital owed before is the
// bank's own (its line before, or the capital lent), so that one slip does not
// carry into the lines after: the rule the bank used gives its interest to the
// cent on every line, where the others give it only where their roundings
// happen to agree (on small amounts, often). A rule is diagnosed when it
// gives more lines than the offer's and all but at most one in fifty: a
// bank's last line may carry a residue, and an export a hand-corrected line,
// which should not hide a rule that holds everywhere else. The rate of (6) is
// sought only when no rule holds at the offer's: a year of 360 days is a rate
// 365/360 times the offer's, which that rule names better.
//
// A product within a few units in the last place below a whole cent counts as
// that cent when truncated, as in calc/schedule_month's rounding: a decimal
// rate in binary comes out a hair below what a bank computes in decimal.

#include "calc/interest_diagnosis.h"

#include "calc/amortisation.h"
#include "calc/schedule_month.h"

#include <algorithm>
#include <cmath>

namespace morvanel {

namespace {

constexpr double daysOf365 = 365;
constexpr double daysOf360 = 360;

std::optional<CalendarDate> DateOf(const OfferLoanTable& table, const BankRow& bank, std::size_t offerRow)
{
    return bank.date ? bank.date : table.rows[offerRow].date;
}

std::optional<std::int64_t> DaysBetween(
    const std::optional<CalendarDate>& from, const std::optional<CalendarDate>& to)
{
    if (!from || !to)
        return {};
    return DayNumber(*to) - DayNumber(*from);
}

// (4): ⌊R × rate⌋, the allowance taken on the rate.
std::optional<std::int64_t> TruncatedCents(std::int64_t owed, double rate)
{
    const auto capital = static_cast<double>(owed);
    const double product = capital * (rate * halfCentAllowance);
    if (!(product >= 0 && product <= largestCents))
        return {};
    return static_cast<std::int64_t>(std::floor(product));
}

// The rate that the rule applies to the line's capital owed: (1), (2), (3), (5).
std::optional<double> LineRate(const InterestRule& rule, const InterestLine& line, double r, int q)
{
    const double yearlyRate = r * q;
    const bool realDays = line.brokenFirst && rule.first == FirstPeriod::RealDays;
    if ((realDays || rule.basis == YearBasis::Days360) && !line.days)
        return {};
    const auto days = static_cast<double>(line.days.value_or(0));
    switch (rule.basis) {
    case YearBasis::Days365:
        return realDays ? yearlyRate * days / daysOf365 : r;
    case YearBasis::Ratio365To360:
        return realDays ? yearlyRate * days / daysOf360 : r * daysOf365 / daysOf360;
    case YearBasis::Days360:
        return yearlyRate * days / daysOf360;
    }
    return {};
}

int Departures(const InterestRule& rule)
{
    return (rule.basis != offerRule.basis) + (rule.rounding != offerRule.rounding)
        + (rule.first != offerRule.first);
}

// The lines whose interest the rule gives to the cent.
std::size_t LinesGiven(const InterestRule& rule, std::span<const InterestLine> lines, double r, int q)
{
    return static_cast<std::size_t>(std::ranges::count_if(
        lines, [&](const InterestLine& line) { return RuleInterest(rule, line, r, q) == line.interest; }));
}

// All lines but at most one in fifty.
bool Holds(std::size_t given, std::size_t checked)
{
    return (checked - given) * 50 <= checked;
}

// (6): the yearly rates near the one the bank's interest shows on its largest
// capital owed, I × q / R, to two decimals, then three, and one unit of the
// last decimal either side.
std::vector<NearbyRate> NearbyRates(std::span<const InterestLine> lines, int q)
{
    const InterestLine* largest = nullptr;
    for (const InterestLine& line : lines)
        if (!line.brokenFirst && line.owedBefore > 0 && (!largest || line.owedBefore > largest->owedBefore))
            largest = &line;
    std::vector<NearbyRate> rates;
    if (!largest || largest->interest <= 0)
        return rates;
    const double shown
        = static_cast<double>(largest->interest) * q * 100 / static_cast<double>(largest->owedBefore);
    for (const int decimals : {2, 3}) {
        const double unit = std::pow(10.0, -decimals);
        for (const int step : {0, -1, 1})
            rates.push_back({(std::round(shown / unit) + step) * unit, decimals});
    }
    return rates;
}

} // namespace

std::vector<InterestLine> InterestLinesOf(
    const OfferLoanTable& table, std::span<const BankRow> bank, const BankComparison& comparison)
{
    std::vector<InterestLine> lines;
    for (std::size_t place = 0; place < bank.size(); ++place) {
        const std::optional<std::size_t> row = comparison.lines[place].offerRow;
        if (!row)
            continue;
        const std::int64_t period = table.rows[*row].period;
        InterestLine line;
        line.bankRow = place;
        line.interest = bank[place].interest;
        const std::optional<CalendarDate> date = DateOf(table, bank[place], *row);
        if (period == 1) {
            line.owedBefore = table.capitalCents;
            line.brokenFirst = table.brokenPeriodDays.has_value();
            line.days = DaysBetween(table.disbursement, date);
        } else {
            const std::optional<std::size_t> before
                = place > 0 ? comparison.lines[place - 1].offerRow : std::nullopt;
            if (!before || table.rows[*before].period != period - 1)
                continue;
            line.owedBefore = bank[place - 1].capitalOwed;
            line.days = DaysBetween(DateOf(table, bank[place - 1], *before), date);
        }
        lines.push_back(line);
    }
    return lines;
}

std::optional<std::int64_t> RuleInterest(
    const InterestRule& rule, const InterestLine& line, double periodRate, int periodsPerYear)
{
    if (line.owedBefore < 0)
        return {};
    const std::optional<double> rate = LineRate(rule, line, periodRate, periodsPerYear);
    if (!rate)
        return {};
    if (rule.rounding == CentRounding::Truncated)
        return TruncatedCents(line.owedBefore, *rate);
    return InterestCents(line.owedBefore, *rate);
}

std::vector<InterestRule> RulesToTry(std::span<const InterestLine> lines)
{
    // An offer without dates has no first period's days, when the bank's
    // dates give the others': days over 360 then miss that one line.
    const bool dated = std::ranges::any_of(lines, [](const InterestLine& l) { return l.days.has_value(); });
    const bool broken = std::ranges::any_of(lines, &InterestLine::brokenFirst);
    std::vector<InterestRule> rules;
    for (const YearBasis basis : {YearBasis::Days365, YearBasis::Ratio365To360, YearBasis::Days360}) {
        if (basis == YearBasis::Days360 && !dated)
            continue;
        for (const CentRounding rounding : {CentRounding::Nearest, CentRounding::Truncated}) {
            rules.push_back({basis, rounding, FirstPeriod::RealDays});
            // Over every period's real days, a first period has its own.
            if (broken && basis != YearBasis::Days360)
                rules.push_back({basis, rounding, FirstPeriod::WholePeriod});
        }
    }
    std::ranges::stable_sort(rules, {}, Departures);
    return rules;
}

InterestDiagnosis DiagnoseInterest(std::span<const InterestLine> lines, double periodRate, int periodsPerYear)
{
    InterestDiagnosis diagnosis;
    diagnosis.checked = lines.size();
    bool first = true;
    for (const InterestRule& rule : RulesToTry(lines)) {
        const std::size_t count = LinesGiven(rule, lines, periodRate, periodsPerYear);
        if (rule == offerRule)
            diagnosis.byOffer = count;
        if (first || count > diagnosis.byBest) {
            diagnosis.best = rule;
            diagnosis.byBest = count;
            first = false;
        }
    }
    diagnosis.diagnosed = diagnosis.best != offerRule && diagnosis.byBest > diagnosis.byOffer
        && Holds(diagnosis.byBest, diagnosis.checked);
    if (diagnosis.diagnosed)
        return diagnosis;
    // (6): the offer's rule at another rate.
    const double offerPercent = periodRate * periodsPerYear * 100;
    for (const NearbyRate& rate : NearbyRates(lines, periodsPerYear)) {
        if (std::fabs(rate.percent - offerPercent) < 1e-6)
            continue;
        const std::size_t count
            = LinesGiven(offerRule, lines, rate.percent / 100 / periodsPerYear, periodsPerYear);
        if (count > diagnosis.byBest && Holds(count, diagnosis.checked)) {
            diagnosis.best = offerRule;
            diagnosis.byBest = count;
            diagnosis.bankRate = rate;
            diagnosis.diagnosed = true;
        }
    }
    return diagnosis;
}

} // namespace morvanel
