// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace morvanel {

// The banknote icon of both windows: the 32 × 32 pixel art, the hand-made
// 16 × 16, and the pixel art enlarged pixel for pixel for larger screens, so
// that the desktop never has to blur it.
QIcon ProgramIcon();

} // namespace morvanel
