// SPDX-License-Identifier: GPL-3.0-or-later
// A French loan offer as it is written: its loans, its dates, its fees and
// each borrower's insurance. Amounts in cents.
#pragma once

#include "calc/calendar_date.h"
#include "calc/stated_figure.h"
#include "calc/usury.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvanel {

// How often a loan's instalments fall due.
enum class Periodicity { Monthly, Quarterly, HalfYearly, Yearly };

// The months of one period: 1, 3, 6 or 12.
int MonthsPerPeriod(Periodicity periodicity);

// The periods of a year: 12, 4, 2 or 1.
int PeriodsPerYear(Periodicity periodicity);

enum class DeferralKind {
    Partial, // différé partiel: the interest is paid, no capital repaid
    Total,   // différé total: the interest is added to the capital, nothing paid
};

// One loan of the offer (ligne de prêt).
struct OfferLoan {
    std::string name; // as the offer calls it (« prêt principal », « PTZ »), or empty
    std::int64_t capitalCents = 0;
    std::optional<double> ratePercent;        // the yearly contract rate (taux débiteur)
    std::optional<std::int64_t> paymentCents; // or the instalment, when the rate is not given
    std::int64_t periods = 0;                 // the instalments, the deferral's included
    Periodicity periodicity = Periodicity::Monthly;
    std::int64_t deferralPeriods = 0; // the first periods, without capital repaid
    DeferralKind deferralKind = DeferralKind::Partial;
    RateKind rateKind = RateKind::Fixed; // type_taux: its usury category among home loans
};

// A fee needed to get the credit (dossier, guarantee, broker).
struct OfferFee {
    std::string name;
    std::int64_t amountCents = 0;
    std::optional<CalendarDate> date; // at the disbursement when not given
};

enum class InsuranceBase {
    MonthlyAmount,    // a fixed amount a month
    InitialCapital,   // a yearly rate of the capital lent
    RemainingCapital, // a yearly rate of the capital still owed (capital restant dû)
};

// One borrower's insurance on one loan of the offer, or on each.
struct OfferInsurance {
    std::string borrower;
    InsuranceBase base = InsuranceBase::InitialCapital;
    double ratePercent = 0;          // yearly, of the base, for the rates
    std::int64_t monthlyCents = 0;   // for a monthly amount
    double coveragePercent = 100;    // the quotité, from 0 to 100
    bool compulsory = true;          // needed to get the credit: in the TAEG
    std::optional<std::size_t> loan; // the loan's index, or every loan when not given
};

struct OfferDates {
    std::optional<CalendarDate> disbursement;    // the funds' release (déblocage)
    std::optional<CalendarDate> firstInstalment; // by default one period after it
};

// What the offer states ([annonce]), each figure as it prints it, when it
// prints it: rates in percent, the TAEA in points, amounts in euros.
struct OfferAnnouncement {
    std::optional<StatedFigure> taegPercent;
    std::optional<StatedFigure> tegPercent;
    std::optional<StatedFigure> periodRatePercent; // the TEG's, a period's
    std::optional<Periodicity> period;             // the period it is of
    std::optional<StatedFigure> taeaPoints;        // of all the insurance
    std::vector<StatedFigure> borrowerTaeaPoints;  // or each borrower's, in the order they first appear
    std::optional<StatedFigure> costOfCreditEuros; // coût total du crédit
    std::optional<StatedFigure> owedEuros;         // montant total dû
    std::vector<StatedFigure> paymentEuros;        // each loan's instalment, or none
};

struct LoanOffer {
    std::vector<OfferLoan> loans;
    OfferDates dates;
    std::vector<OfferFee> fees;
    std::vector<OfferInsurance> insurances;
    std::optional<OfferAnnouncement> announcement;
    // The household's, for the debt-ratio rule, when the offer gives them:
    // its monthly net income (revenus) and its other loans' monthly charges
    // (charges).
    std::optional<std::int64_t> incomeCents;
    std::optional<std::int64_t> chargesCents;
    std::optional<LoanPurpose> purpose; // objet: what the loans finance, for usury
    std::optional<CalendarDate> date;   // [dates] offre: the offer's, for usury; the disbursement by default
};

// The usury category of the whole offer, whose TAEG takes in all its loans:
// their capitals added up, the longest of their durations, a variable rate
// when any loan has one, and its purpose, or for want of it DefaultPurpose.
std::optional<UsuryCategory> UsuryCategoryOf(const LoanOffer& offer);

// The date that picks the usury period: the offer's, else the disbursement's.
std::optional<CalendarDate> UsuryDateOf(const LoanOffer& offer);

// The offer's TAEG against the threshold of its category at its date.
UsuryVerdict JudgeOfferUsury(const UsuryTable& table, const LoanOffer& offer, double taegPercent);

} // namespace morvanel
