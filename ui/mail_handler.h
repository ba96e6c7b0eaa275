// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the desktop has a program for mail links.
#pragma once

namespace morvanel {

// Whether the desktop has a program that opens "mailto:" links: the default
// handler that a desktop following the freedesktop.org rules would start
// (what "xdg-mime query default x-scheme-handler/mailto" answers), or another
// program that declares the links, installed and not taken away. Links that
// no program takes are handed to xdg-open all the same, which starts and then
// fails on its own. Inside a Flatpak or Snap sandbox, and off the freedesktop
// platforms, the desktop's shell decides: the answer is yes.
bool MailProgramFound();

} // namespace morvanel
