// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+Q, which closes the program from either window.
#pragma once

class QWidget;

namespace morvanel {

// Ctrl+Q in the window closes every window of the program, which then ends
// as it always does, with its last window.
void AddQuitShortcut(QWidget* window);

} // namespace morvanel
