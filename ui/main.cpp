// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"
#include "ui/qt_translation.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    morvanel::TranslateQtTexts();
    // Lets the desktop match the windows with the installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.morvanel.Morvanel"));
    morvanel::Form1 form1;
    form1.show();
    return application.exec();
}
