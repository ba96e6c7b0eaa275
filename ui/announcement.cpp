// SPDX-License-Identifier: GPL-3.0-or-later
// The notification object that screen readers read when it shows, or Qt's announcement.
#include "ui/announcement.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

namespace morvanel {

namespace {

// The notification: the window's, named by the text told, with nothing to show
// on the screen and no focus to take.
class NotificationAccessible : public QAccessibleObject {
public:
    explicit NotificationAccessible(Announcer* announcer) : QAccessibleObject(announcer) { }

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? Owner()->Told() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    Announcer* Owner() const { return static_cast<Announcer*>(object()); }
};

} // namespace

Announcer::Announcer(QWidget* window) : QObject(window)
{
    // Kept by Qt's cache of interfaces, which drops it with this object.
    QAccessible::registerAccessibleInterface(new NotificationAccessible(this));
}

void Announcer::Tell(const QString& text, QWidget* focused)
{
    if (text.isEmpty())
        return;
    told = text;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // A program built with Qt 6.8 runs on 6.8 or later only.
    QAccessibleAnnouncementEvent event(focused, text);
#else
    Q_UNUSED(focused);
    QAccessibleEvent event(this, QAccessible::ObjectShow);
#endif
    QAccessible::updateAccessibility(&event);
}

} // namespace morvanel
