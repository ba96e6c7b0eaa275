// SPDX-License-Identifier: GPL-3.0-or-later
// Words compared as people type them, whatever their case and accents.
#pragma once

#include <string>
#include <string_view>

namespace morvanel {

// The word without the blanks around it, in lower case, its accented letters
// without their accents and its spaces and hyphens as "_": « Mensualité »,
// « MENSUALITE » and « mensualité » give "mensualite", « Assurance-taux »
// "assurance_taux". Other characters stay as they are.
std::string WordKey(std::string_view word);

} // namespace morvanel
