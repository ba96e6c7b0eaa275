// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in French.
#pragma once

namespace morvanel {

// Gives Qt's own texts (the entries' context menus, shortcut names, standard
// buttons) in French, as the program's are, from Qt's installed translation.
// Call once the application exists and before the windows are built; answers
// whether the translation was found.
bool TranslateQtTexts();

} // namespace morvanel
