// SPDX-License-Identifier: GPL-3.0-or-later
// The light colour scheme that the windows were designed in, on any desktop.
#pragma once

#include <QPalette>

#include <span>

class QWidget;

namespace morvanel {

// A colour scheme's colour for one role: in an active or inactive window, and
// when disabled.
struct SchemeColour {
    QPalette::ColorRole role;
    QRgb enabled;
    QRgb disabled;
};

// The palette of a scheme given as a table; the roles it leaves out keep the
// application's colours.
QPalette SchemePalette(std::span<const SchemeColour> colours);

// The windows fix light backgrounds and were drawn in a light colour scheme:
// dark texts on light faces. Their scheme colours come from this normal
// scheme, the desktop's own when it is light, else Qt's standard light one,
// so that a dark desktop scheme's light texts never land on a light
// background and the windows keep the look they were designed with.
QPalette NormalPalette();

// On a dark desktop, draws the window and what it holds in the normal scheme,
// every role of it, so that none follows the desktop's later changes. On a
// light one the window keeps the desktop's scheme.
void UseNormalScheme(QWidget* window);

} // namespace morvanel
