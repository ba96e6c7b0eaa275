// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a loan offer, one row each: its French label, its CSV column
// and JSON key, its unit and decimals, whether the law displays it with one
// decimal too, and how it is read from the offer's figures. Three tables:
// each loan's, the offer's, each borrower's. Every writer reads them.
#pragma once

#include "calc/offer_figures.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvanel {

// What the figures are read from: the offer, its figures, and the loan or
// the borrower of the row.
struct OfferSource {
    const LoanOffer& offer;
    const OfferFigures& figures;
    std::size_t index = 0;
};

// What a figure counts, which the text writes after its number.
enum class OfferUnit {
    Amount,        // currency units
    YearPercent,   // « % l'an »
    PeriodPercent, // « % par mois », « par trimestre »…: the loan's period, or the first loan's
    Points,        // « point », « points »: a difference of rates
    Months,        // « mois »
    Days,          // « jours »
    Date,          // 10/04/2025 in the text, 2025-04-10 in CSV and JSON
    Text,          // a word or a name, as it stands
};

// A figure's value, before a writer writes it.
struct OfferValue {
    enum class Form { None, Cents, Number, Date, Text, Boolean };
    Form form = Form::None; // None: the figure does not apply, and is left out or null
    std::int64_t cents = 0;
    double number = 0;
    CalendarDate date;
    std::string text;
    bool boolean = false; // « oui » or « non » in the text and the CSV
};

struct OfferFigure {
    std::string_view label; // in the text
    std::string_view key;   // the CSV column and the JSON key
    OfferUnit unit;
    int decimals; // of a Number
    bool legal;   // a rate the law displays with one decimal, rounded half up: that figure is written too
    OfferValue (*read)(const OfferSource& source);
};

// The figures of a loan (source.index is the loan's), of the offer, and of a
// borrower's insurance (source.index is the borrower's).
std::span<const OfferFigure> LoanFigureTable();
std::span<const OfferFigure> OfferFigureTable();
std::span<const OfferFigure> BorrowerFigureTable();

// The period a PeriodPercent of the source is a rate of.
Periodicity PeriodOf(const OfferSource& source, std::span<const OfferFigure> table);

// The key of the one-decimal figure of a legal row: "taeg_affiche".
std::string LegalKey(const OfferFigure& figure);

} // namespace morvanel
