// SPDX-License-Identifier: GPL-3.0-or-later
// A loan offer read from a TOML file with French keys, and the messages that
// name the file, the line and the key of what cannot be read.
#pragma once

#include "calc/loan_offer.h"

#include <optional>
#include <string>
#include <string_view>

namespace morvanel {

// An offer as read, or the French message of the first thing that cannot be.
struct OfferReading {
    std::optional<LoanOffer> offer;
    std::string error; // « offre.toml », ligne 4, [[pret]] n° 1, clé « taux » : …
};

// Reads the offer of a TOML text, named fileName in messages:
//   [[pret]]   capital, taux (yearly %) or mensualite, duree (« 20 ans »,
//              « 240 mois » or months), periodicite (« mensuelle »,
//              « trimestrielle », « semestrielle », « annuelle »), differe
//              = { mois = 12, type = "partiel" | "total" }, nom;
//   [[frais]]  nom, montant, date;
//   [[assure]] nom, taux (yearly %) and base (« capital initial » or
//              « capital restant dû »), or montant (a month); quotite (%,
//              100 by default), obligatoire (true by default), pret (its
//              number, from 1; every loan by default);
//   [dates]    deblocage, premiere_echeance, offre (TOML dates);
//   [annonce]  what the offer states: taeg, teg, taux_periode (%), periode
//              (« mois », « trimestre »…), taea (points, or an array of
//              each borrower's), cout_total, montant_total_du, mensualite
//              (an array of one a loan when there are several), each with
//              the decimals it is written with, a TOML number's read from
//              the text;
// and, for usury, objet = "immobilier" | "consommation" | "relais" |
// "professionnel" at the top, type_taux = "fixe" (by default) | "variable"
// in [[pret]].
// At the top, revenus and charges: the household's monthly net income and its
// other loans' monthly charges, for the debt-ratio rule of verifier.
// Numbers may be TOML numbers or strings written the French way (« 180 000 »,
// « 3,45 % », « 1 500 € »). A key that is not one of these is refused.
OfferReading ReadOffer(std::string_view text, std::string_view fileName);

} // namespace morvanel
