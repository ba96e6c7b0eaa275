// SPDX-License-Identifier: GPL-3.0-or-later
// Telling screen readers a text that appears away from the focus.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace morvanel {

// Tells screen readers a text that appeared in a window away from the focus,
// without moving the focus: as an announcement where Qt has them (6.8 on),
// else as a notification of the window, an object that screen readers read
// when it shows and that has nothing to draw. Qt 6.4 reports a changed name
// or description without the new text, which Orca 43 then cannot speak.
class Announcer : public QObject {
public:
    explicit Announcer(QWidget* window);

    // Told from the control that has the focus; an empty text tells nothing.
    void Tell(const QString& text, QWidget* focused);

    // The text last told.
    QString Told() const { return told; }

private:
    QString told;
};

} // namespace morvanel
