// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a loan offer from its dated flows: each loan's rate and
// cost, the cost of the credit, the TAEG by the dates and in equal months,
// the TAEG without insurance, the TEG and each borrower's TAEA.
#pragma once

#include "calc/dated_flows_rate.h"
#include "calc/offer_schedule.h"
#include "calc/usury.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace morvanel {

// One loan's figures.
struct OfferLoanFigures {
    double periodRate = 0;      // the rate of its instalments against its capital, a period's
    double nominalPercent = 0;  // periodRate × periods a year, in percent
    double tegPeriodRate = 0;   // the rate of its instalments and its compulsory insurance, a period's
    double tegPercent = 0;      // tegPeriodRate × periods a year, in percent
    std::int64_t paid = 0;      // its instalments
    std::int64_t interest = 0;  // paid − capital
    std::int64_t insurance = 0; // every insurance on it
};

// One borrower's insurance: its cost and the TAEA it adds.
struct BorrowerFigures {
    std::string borrower;
    std::int64_t insurance = 0;
    bool compulsory = true;
    double taeaPoints = 0; // the TAEG with this insurance − the TAEG without insurance
};

struct OfferFigures {
    OfferStatus status = OfferStatus::Drawn;
    DatedRateStatus rateStatus = DatedRateStatus::Found; // when status is Drawn: why a rate has none
    OfferSchedule schedule;
    std::vector<OfferLoanFigures> loans;
    std::int64_t capital = 0;
    std::int64_t interest = 0;
    std::int64_t fees = 0;
    std::int64_t compulsoryInsurance = 0;
    std::int64_t optionalInsurance = 0;
    std::int64_t costOfCredit = 0; // interest + fees + compulsory insurance
    std::int64_t owed = 0;         // capital + cost of the credit
    double taegPercent = 0;        // fees and compulsory insurance, by the dates (standard periods without)
    std::optional<double> taegEqualMonthsPercent;  // the same in equal months, when dated
    double taegWithoutInsurancePercent = 0;        // fees only
    std::optional<double> taegAllInsurancePercent; // with the optional insurance too, when there is one
    double periodRate = 0;                         // of the TAEG's flows, a period of the first loan
    double tegPercent = 0;                         // periodRate × the first loan's periods a year
    double taeaPoints = 0;                         // TAEG with every insurance − TAEG without
    std::vector<BorrowerFigures> borrowers;        // in the order they first appear
    std::optional<UsuryVerdict> usury;             // the TAEG against a table of thresholds, when given one
};

// The figures of the offer's table (DrawOffer). A rate that has no root
// (rateStatus) leaves the figures after the costs at 0.
OfferFigures FigureOffer(const LoanOffer& offer);

// A rate in percent as the law displays it: one decimal, rounded half up.
double LegalRatePercent(double percent);

} // namespace morvanel
