// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <optional>

namespace morvanel::test {

// What a modal message box showed before the test closed it with its OK button.
struct ShownMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    int buttonCount;
    Qt::WindowModality modality;
};

// Runs the action and closes the message box it opens, if any, after handing
// the open box to whileShown.
inline std::optional<ShownMessage> CatchMessage(
    const std::function<void()>& action, const std::function<void(QMessageBox*)>& whileShown = {})
{
    std::optional<ShownMessage> shown;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        closer.stop();
        if (whileShown)
            whileShown(box);
        shown = ShownMessage{box->windowTitle(), box->text(), box->icon(),
            static_cast<int>(box->buttons().size()), box->windowModality()};
        box->button(QMessageBox::Ok)->click();
    });
    closer.start();
    action();
    closer.stop();
    return shown;
}

} // namespace morvanel::test
