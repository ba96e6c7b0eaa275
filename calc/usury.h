// SPDX-License-Identifier: GPL-3.0-or-later
// Usury (code de la consommation L314-6): the category of a loan, the period
// of its date in a table of thresholds, and whether its TAEG exceeds the
// threshold. The thresholds are data, read by the command line from a file.
#pragma once

#include "calc/calendar_date.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvanel {

// The categories of loans to individuals that have a threshold each, in the
// order of the table's columns.
enum class UsuryCategory {
    ConsumerUpTo3000,        // consumer credit of 3 000 € or less
    Consumer3000To6000,      // above 3 000 € up to 6 000 €
    ConsumerAbove6000,       // above 6 000 €
    HomeFixedUnder10Years,   // home loans at a fixed rate, under 10 years
    HomeFixed10To20Years,    // 10 years to under 20
    HomeFixed20YearsAndMore, // 20 years and more
    HomeVariable,            // home loans at a variable rate
    Bridging,                // bridging loans (prêts relais)
};
inline constexpr std::size_t usuryCategoryCount = 8;

// What a loan finances: a home (or works above 75 000 €), anything else, the
// bridge to a sale, or a business, whose loans have no threshold since 2005
// but for overdrafts (Code monétaire et financier L313-5-1).
enum class LoanPurpose { Home, Consumer, Bridging, Business };

enum class RateKind { Fixed, Variable };

// The category: consumer credit by the capital lent, home loans by their kind
// of rate and, at a fixed rate, their duration; none for a business loan.
std::optional<UsuryCategory> UsuryCategoryOf(
    LoanPurpose purpose, std::int64_t capitalCents, std::int64_t months, RateKind rate);

// The purpose of a loan whose offer does not say: a home loan above
// 75 000 €, the ceiling of consumer credit and of the works loans counted
// with it, consumer credit up to it.
LoanPurpose DefaultPurpose(std::int64_t capitalCents);

// The thresholds of one period, from its first day to its last, in
// hundredths of a percent (513 for 5,13 %); a category without a threshold
// known for the period has none.
struct UsuryPeriod {
    CalendarDate first;
    CalendarDate last;
    std::array<std::optional<std::int32_t>, usuryCategoryCount> thresholdHundredths;
    std::string source; // the Journal officiel's notice or the Banque de France's publication
};

// The periods in the order of their dates, none overlapping another.
using UsuryTable = std::vector<UsuryPeriod>;

struct UsuryVerdict {
    enum class Status {
        Below,       // the TAEG does not exceed the threshold
        Above,       // it does: the loan is usurious
        NoThreshold, // the period has no threshold for the category, or no period has the date
        AfterTable,  // the date is after the table's last period: nothing is judged
        BeforeTable, // before its first
        NoDate,      // the loan has no date to pick a period with
        NotSubject,  // a business loan, which has no threshold
    };
    Status status = Status::NoThreshold;
    UsuryCategory category = UsuryCategory::ConsumerUpTo3000;
    CalendarDate date;
    const UsuryPeriod* period = nullptr; // the date's, or the table's last or first one outside it
    std::int32_t thresholdHundredths = 0;
    // threshold − TAEG in hundredths of a point, rounded down: a margin is
    // never overstated, and an excess shows as at least one hundredth.
    std::int64_t marginHundredths = 0;
};

// The TAEG against the threshold of the category in the period of the date.
// The TAEG's last bits, below 10⁻⁶ hundredths, do not count, so that a rate
// found equal to a threshold is not above it. The table must outlive the
// verdict.
UsuryVerdict JudgeUsury(
    const UsuryTable& table, UsuryCategory category, const CalendarDate& date, double taegPercent);

} // namespace morvanel
