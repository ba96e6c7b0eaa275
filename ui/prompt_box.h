// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message box.
#pragma once

#include <QMessageBox>
#include <QTextDocument>

class QLabel;

namespace morvanel {

// The program's message box: a prompt, a title, one OK button and no icon, in
// the windows' normal scheme. A word too long for the screen, such as a bound
// of hundreds of digits, wraps inside the box, so that every line of the prompt
// shows and the box stays within the screen. Qt's own box cuts such a word, or
// the lines after it.
class PromptBox : public QMessageBox {
public:
    PromptBox(const QString& title, const QString& prompt, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitScreen();
    void DrawPrompt();

    QLabel* promptLabel;
    QTextDocument lines; // the prompt laid out at the label's width
};

} // namespace morvanel
