// SPDX-License-Identifier: GPL-3.0-or-later
// The French texts of usury: the categories, the periods and the verdict.
#pragma once

#include "calc/usury.h"

#include <string>
#include <string_view>

namespace morvanel {

// « prêts immobiliers à taux fixe de 20 ans et plus ».
std::string_view UsuryCategoryText(UsuryCategory category);

// The period's name: « 1er trimestre 2026 », « février 2023 », « du
// 01/01/2023 au 15/02/2023 ».
std::string UsuryPeriodName(const UsuryPeriod& period);

// The period with its preposition: « au 1er trimestre 2026 » for a calendar
// quarter, « en février 2023 » for a month, « du 01/01/2023 au 15/02/2023 »
// otherwise.
std::string UsuryPeriodText(const UsuryPeriod& period);

// The verdict in a sentence: « sous le seuil de l'usure (5,13 % au 1er
// trimestre 2026, prêts immobiliers à taux fixe de 20 ans et plus) : marge
// 1,05 point », « au-dessus du seuil … : dépassement 0,12 point », or why
// nothing is judged.
std::string UsuryVerdictText(const UsuryVerdict& verdict, std::string_view decimalSeparator);

} // namespace morvanel
