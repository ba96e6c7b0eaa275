// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut that closes every window.
#include "ui/quit_shortcut.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace morvanel {

void AddQuitShortcut(QWidget* window)
{
    // The desktop's own key where it names one, Ctrl+Q elsewhere.
    QKeySequence quit(QKeySequence::Quit);
    if (quit.isEmpty())
        quit = QKeySequence(Qt::CTRL | Qt::Key_Q);
    // One for each window: the main window may be closed while the About
    // window stays open.
    auto* shortcut = new QShortcut(quit, window);
    QObject::connect(shortcut, &QShortcut::activated, qApp, &QApplication::closeAllWindows);
}

} // namespace morvanel
