// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon, shared by both windows.
#pragma once

#include <QIcon>

namespace morvanel {

// The banknote icon of both windows: the 32 × 32 pixel art, the hand-made
// 16 × 16, and the 64 × 64 enlarged pixel for pixel for screens of two device
// pixels to a pixel. Larger sizes come from the installed icon theme: each size
// given here is decoded before the window shows.
QIcon ProgramIcon();

} // namespace morvanel
