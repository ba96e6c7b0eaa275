// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/announcement.h"

#include <QAccessible>
#include <QString>
#include <QWidget>

namespace morvanel {

void Announce(QWidget* focused, const QString& text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // A program built with Qt 6.8 runs on 6.8 or later only.
    if (!text.isEmpty()) {
        QAccessibleAnnouncementEvent event(focused, text);
        QAccessible::updateAccessibility(&event);
    }
#else
    // Qt may leave a text set again unchanged unreported: told all the same.
    if (focused->accessibleDescription() != text) {
        focused->setAccessibleDescription(text);
    } else if (!text.isEmpty()) {
        QAccessibleEvent event(focused, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
#endif
}

} // namespace morvanel
