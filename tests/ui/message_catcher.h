// SPDX-License-Identifier: GPL-3.0-or-later
// Closes the modal message boxes that the tests open, with what they showed.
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
    Qt::TextInteractionFlags interaction;
};

// Closes the message box open now, if any, with its OK button, after handing it
// to inspect.
inline std::optional<ShownMessage> CloseMessage(const std::function<void(QMessageBox&)>& inspect = {})
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return std::nullopt;
    const ShownMessage shown{box->windowTitle(), box->text(), box->icon(),
        static_cast<int>(box->buttons().size()), box->windowModality(), box->textInteractionFlags()};
    if (inspect)
        inspect(*box);
    box->button(QMessageBox::Ok)->click();
    return shown;
}

// Runs the action and closes the message box it opens and waits in, if any.
inline std::optional<ShownMessage> CatchMessage(
    const std::function<void()>& action, const std::function<void(QMessageBox&)>& inspect = {})
{
    std::optional<ShownMessage> shown;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        shown = CloseMessage(inspect);
        if (shown)
            closer.stop();
    });
    closer.start();
    action();
    closer.stop();
    return shown;
}

} // namespace morvanel::test
