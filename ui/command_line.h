// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line: --help, --version and Qt's options.
#pragma once

#include <QString>
#include <QStringList>

namespace morvanel {

// What the command line asks for: the window, or a text to print and an exit
// status (0: the text goes to the standard output, else to the standard error).
struct CommandLine {
    bool opensWindow = true;
    QString text;
    int exitStatus = 0;
};

// Reads the program's arguments, the program's name first. Qt's own options
// are accepted and left for QApplication; it needs no application object, so
// --help and --version work without a display.
CommandLine ReadCommandLine(const QStringList& arguments);

// The arguments of main() as texts.
QStringList ArgumentList(int argc, char* argv[]);

} // namespace morvanel
