// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the window program: its command line, a display, Qt's French texts, the main window.
#include "ui/command_line.h"
#include "ui/form1.h"
#include "ui/qt_translation.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// What Qt says while it opens the display, held back: where it fails, it ends
// the program with a fatal message in English and an abort (exit status 134);
// the window's users get a French sentence instead and the exit status 1.
QStringList heldBack;

void WhileOpeningTheDisplay(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        heldBack << message;
        return;
    }
    std::fputs("morvanel : la fenêtre a besoin d'un écran, et aucun n'a pu être ouvert.\n"
               "Lancez morvanel dans une session graphique (DISPLAY ou WAYLAND_DISPLAY) ;\n"
               "morvanel-calcul fait le même calcul sans écran.\n",
        stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

int main(int argc, char* argv[])
{
    // Read before QApplication, which needs a display, so that --help and
    // --version answer anywhere and a wrong argument opens no window.
    const morvanel::CommandLine commandLine = morvanel::ReadCommandLine(morvanel::ArgumentList(argc, argv));
    if (!commandLine.opensWindow) {
        std::fputs(qPrintable(commandLine.text), commandLine.exitStatus == 0 ? stdout : stderr);
        return commandLine.exitStatus;
    }

    qInstallMessageHandler(&WhileOpeningTheDisplay);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    for (const QString& message : heldBack)
        std::fprintf(stderr, "%s\n", qPrintable(message));

    morvanel::TranslateQtTexts();
    // Lets the desktop match the windows with the installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.morvanel.Morvanel"));
    morvanel::Form1 form1;
    form1.show();
    return application.exec();
}
