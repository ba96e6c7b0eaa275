// SPDX-License-Identifier: GPL-3.0-or-later
// The names that spreadsheets and brokers' exports give the columns of a
// loan: the table of their words, and the unit a header gives in parentheses.
#pragma once

#include "cli/loan_entries.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvanel {

// What a header names, read by its words.
struct HeaderName {
    std::optional<Entry> entry;             // none for a column of the file's own
    std::optional<std::int16_t> unitMonths; // the duration's unit that the header gives
    bool exact = false;                     // the header is the entry's own name (« Durée »)
    std::string unfitUnit;                  // a unit that the entry cannot have (« Capital (k€) »)
};

// Reads a header by its words, whatever their case and accents: the words
// that do not change its meaning left out (« de », « la », « par »…), and a
// unit in parentheses or as its last word used: « Capital emprunté » names
// capital, « Durée (ans) » duree in years, « Nombre de mois » duree in months,
// « Taux nominal » and « Taux (%) » taux, « Assurance (€/mois) » assurance and
// « Assurance (%) » assurance_taux.
HeaderName ReadHeaderName(std::string_view header);

// The header's text as headers are compared: « Nb mois » and « NB MOIS »
// alike.
std::string HeaderKey(std::string_view header);

// A header's words as the table of names holds them: folded, joined by "_",
// without the words left out nor a last part in parentheses: « Capital
// restant dû (€) » gives "capital_restant_du", « Date d'échéance »
// "date_echeance". For the tables of other files' columns.
std::string NameKey(std::string_view header);

// The unit of a duration of so many months per unit, as a unit column writes it.
std::string_view DurationUnitText(std::int16_t months);

} // namespace morvanel
