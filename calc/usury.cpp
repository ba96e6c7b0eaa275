// SPDX-License-Identifier: GPL-3.0-or-later
// The usury category of a loan and its verdict against a table of thresholds.
//
// A loan is usurious when its TAEG exceeds the threshold of its category for
// the period in which it is granted (L314-6): the average rate of the previous
// quarter for the category, plus a third, as the Banque de France computes it
// and the Journal officiel publishes it. Consumer credit is classed by the
// capital lent: up to 3 000 €, above 3 000 € up to 6 000 €, above 6 000 €.
// Home loans (and works loans above 75 000 €) at a fixed rate by their
// duration: under 10 years, 10 to under 20, 20 and more; at a variable rate
// and bridging loans have one threshold each. Loans to businesses have none
// but for overdrafts (Code monétaire et financier L313-5-1).
#include "calc/usury.h"

#include <algorithm>
#include <cmath>

namespace morvanel {

namespace {

constexpr std::int64_t consumerFirstCents = 300'000;
constexpr std::int64_t consumerSecondCents = 600'000;
constexpr std::int64_t consumerCeilingCents = 7'500'000;
constexpr std::int64_t tenYearsMonths = 120;
constexpr std::int64_t twentyYearsMonths = 240;

// The TAEG's numeric noise left out of the comparison, in hundredths of a point.
constexpr double noiseHundredths = 1e-6;

} // namespace

std::optional<UsuryCategory> UsuryCategoryOf(
    LoanPurpose purpose, std::int64_t capitalCents, std::int64_t months, RateKind rate)
{
    switch (purpose) {
    case LoanPurpose::Business:
        return {};
    case LoanPurpose::Bridging:
        return UsuryCategory::Bridging;
    case LoanPurpose::Consumer:
        if (capitalCents <= consumerFirstCents)
            return UsuryCategory::ConsumerUpTo3000;
        return capitalCents <= consumerSecondCents ? UsuryCategory::Consumer3000To6000
                                                   : UsuryCategory::ConsumerAbove6000;
    case LoanPurpose::Home:
        break;
    }
    if (rate == RateKind::Variable)
        return UsuryCategory::HomeVariable;
    if (months < tenYearsMonths)
        return UsuryCategory::HomeFixedUnder10Years;
    return months < twentyYearsMonths ? UsuryCategory::HomeFixed10To20Years
                                      : UsuryCategory::HomeFixed20YearsAndMore;
}

LoanPurpose DefaultPurpose(std::int64_t capitalCents)
{
    return capitalCents > consumerCeilingCents ? LoanPurpose::Home : LoanPurpose::Consumer;
}

UsuryVerdict JudgeUsury(
    const UsuryTable& table, UsuryCategory category, const CalendarDate& date, double taegPercent)
{
    UsuryVerdict verdict;
    verdict.category = category;
    verdict.date = date;
    if (table.empty())
        return verdict;
    if (date > table.back().last) {
        verdict.status = UsuryVerdict::Status::AfterTable;
        verdict.period = &table.back();
        return verdict;
    }
    if (date < table.front().first) {
        verdict.status = UsuryVerdict::Status::BeforeTable;
        verdict.period = &table.front();
        return verdict;
    }
    const auto period = std::ranges::find_if(
        table, [&](const UsuryPeriod& p) { return p.first <= date && date <= p.last; });
    if (period == table.end())
        return verdict;
    verdict.period = &*period;
    const auto threshold = period->thresholdHundredths[static_cast<std::size_t>(category)];
    if (!threshold)
        return verdict;
    verdict.thresholdHundredths = *threshold;
    const double margin = static_cast<double>(*threshold) - 100 * taegPercent;
    verdict.marginHundredths = static_cast<std::int64_t>(std::floor(margin + noiseHundredths));
    verdict.status = verdict.marginHundredths < 0 ? UsuryVerdict::Status::Above : UsuryVerdict::Status::Below;
    return verdict;
}

} // namespace morvanel
