// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers read of the program's entries.
#pragma once

namespace morvanel {

// Gives every line edit of the program an accessible interface of its own, in
// place of Qt's, which reads wrong on Qt 6.4: its text-attribute run at any
// offset is empty (start = end), so that Orca, which builds a spoken line from
// the runs, drops a digit of every amount ("5000" for 50000); and it loops for
// ever when asked the word or the sentence at the end of the text, which
// freezes the window. Installed once, before the first entry's interface is
// asked for; the entries' text is never hidden (no password echo).
void UseEntryAccessible();

} // namespace morvanel
