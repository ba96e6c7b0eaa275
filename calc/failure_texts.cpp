// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of those messages, one for each cause.
#include "calc/failure_texts.h"

#include <cmath>

namespace morvanel {

namespace {

// What is told of an entry below zero, and of one too large to be a number
// of the calculation, in the order of the entries.
struct EntryRange {
    double LoanFigures::*value;
    std::string_view negative;
    std::string_view tooLarge;
};
constexpr EntryRange entryRanges[] = {
    {&LoanFigures::capital,
        "Le capital emprunté doit être positif.\r\n"
        "Saisissez un capital emprunté supérieur à zéro.",
        "Le capital emprunté est trop grand pour être calculé.\r\n"
        "Saisissez un capital emprunté plus petit."},
    {&LoanFigures::payment,
        "La mensualité doit être positive.\r\n"
        "Saisissez une mensualité supérieure à zéro.",
        "La mensualité est trop grande pour être calculée.\r\n"
        "Saisissez une mensualité plus petite."},
    {&LoanFigures::months,
        "La durée de l'emprunt doit être positive.\r\n"
        "Saisissez une durée supérieure à zéro.",
        durationTooLongMessage},
};

} // namespace

std::string_view RateFailureMessage(RateStatus status)
{
    switch (status) {
    case RateStatus::Found:
        return {};
    case RateStatus::ZeroCapital:
        return "Le capital emprunté est nul : aucun taux ne peut être calculé.\r\n"
               "Saisissez un capital emprunté différent de zéro.";
    case RateStatus::ZeroDuration:
        return "La durée de l'emprunt est nulle : aucun taux ne peut être calculé.\r\n"
               "Saisissez une durée différente de zéro.";
    case RateStatus::ZeroPayment:
        return "La mensualité est nulle : aucun taux ne peut être calculé.\r\n"
               "Saisissez une mensualité différente de zéro.";
    case RateStatus::PowerVanishes:
        return "Ces montants ne décrivent pas un emprunt : aucun taux ne peut être calculé.\r\n"
               "Vérifiez le signe du capital, de la mensualité et de la durée.";
    case RateStatus::ChargesTooSmall:
        return "Les frais de l'emprunt sont trop faibles pour que le taux puisse être calculé.\r\n"
               "Augmentez la mensualité.";
    case RateStatus::PassLimit:
        return "La recherche du taux n'a pas abouti en 32\u00a0767 itérations : "
               "les frais de l'emprunt sont trop faibles.\r\n"
               "Augmentez la mensualité.";
    case RateStatus::NotFinite:
        return "Le calcul du taux dépasse les limites des nombres : aucun taux ne peut être calculé.\r\n"
               "Vérifiez le capital, la mensualité et la durée.";
    }
    return {};
}

std::string_view EntryRangeMessage(const LoanFigures& figures)
{
    for (const EntryRange& entry : entryRanges) {
        const double value = figures.*entry.value;
        if (value < 0)
            return entry.negative;
        if (!std::isfinite(value))
            return entry.tooLarge;
    }
    return {};
}

} // namespace morvanel
