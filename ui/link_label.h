// SPDX-License-Identifier: GPL-3.0-or-later
// A label that is a link: clicked with the mouse, or opened by a screen reader.
#pragma once

#include <QLabel>

namespace morvanel {

// A label that acts as a link. A click on it (pressed and released over it
// with the left button) activates it; a double-click is a click followed by a
// double-click, whose release is no click of its own. Screen readers know it
// as a link, named by its text, whose press action activates it as a click
// does. It takes no keyboard focus.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    LinkLabel(const QString& text, QWidget* parent);

Q_SIGNALS:
    void Activated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed = false;
};

} // namespace morvanel
