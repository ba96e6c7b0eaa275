// SPDX-License-Identifier: GPL-3.0-or-later
// The About window's single object, and the mail link.
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace morvanel {

// The About window's one object. Its window exists from a show to the next
// close; each show after a close builds it afresh.
class About {
public:
    About() = default;
    About(const About&) = delete;
    About& operator=(const About&) = delete;
    ~About();

    // Opens the window modeless and without an owner, or brings it to the front.
    void Show();

private:
    QPointer<QWidget> window;
};

// The link that a click on the address hands to the desktop.
QUrl MailLink();

} // namespace morvanel
