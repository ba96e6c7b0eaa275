// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the window program: its command line, Qt's French texts, the main window.
#include "ui/command_line.h"
#include "ui/form1.h"
#include "ui/qt_translation.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Read before QApplication, which needs a display, so that --help and
    // --version answer anywhere and a wrong argument opens no window.
    const morvanel::CommandLine commandLine = morvanel::ReadCommandLine(morvanel::ArgumentList(argc, argv));
    if (!commandLine.opensWindow) {
        std::fputs(qPrintable(commandLine.text), commandLine.exitStatus == 0 ? stdout : stderr);
        return commandLine.exitStatus;
    }

    QApplication application(argc, argv);
    morvanel::TranslateQtTexts();
    // Lets the desktop match the windows with the installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.morvanel.Morvanel"));
    morvanel::Form1 form1;
    form1.show();
    return application.exec();
}
