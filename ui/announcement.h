// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

namespace morvanel {

// Tells screen readers a text that appeared elsewhere in the window, without
// moving the focus: as an announcement where Qt has them (6.8 on), else as
// the accessible description of the control that has the focus, whose change
// screen readers speak. An empty text takes the description away.
void Announce(QWidget* focused, const QString& text);

} // namespace morvanel
