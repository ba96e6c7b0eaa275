// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the mailto: handler by the freedesktop.org rules: mimeapps.list and desktop entries.
#include "ui/mail_handler.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace morvanel {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)

namespace {

const QString mailType = QStringLiteral("x-scheme-handler/mailto");

// The groups of a desktop entry or a list of applications, each key with its
// value as written.
using Groups = QHash<QString, QHash<QString, QString>>;

Groups ReadGroups(const QString& path)
{
    Groups groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QTextStream in(&file);
    QHash<QString, QString>* group = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = &groups[line.mid(1, line.size() - 2)];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (group && equals > 0)
            group->insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return groups;
}

// A list value: items separated by ";", where "\;" stands in an item.
QStringList Items(const QString& value)
{
    QStringList items;
    QString item;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size() && value[i + 1] == u';') {
            item += u';';
            ++i;
        } else if (value[i] == u';') {
            items << item;
            item.clear();
        } else {
            item += value[i];
        }
    }
    items << item;
    items.removeAll(QString());
    return items;
}

// The lists of default and associated applications, the most important first,
// each desktop's own before the common one.
QStringList ApplicationLists(const QStringList& configDirs, const QStringList& applicationDirs)
{
    QStringList prefixes;
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        prefixes << desktop.toLower() + u'-';
    prefixes << QString();
    QStringList lists;
    for (const QString& dir : configDirs + applicationDirs) {
        for (const QString& prefix : prefixes)
            lists << dir + u'/' + prefix + QStringLiteral("mimeapps.list");
    }
    return lists;
}

// Every installed desktop entry by its identifier, its path under an
// applications folder with "/" made "-"; an entry hides those of the same
// identifier in the folders after it.
QHash<QString, QString> DesktopEntries(const QStringList& applicationDirs)
{
    QHash<QString, QString> entries;
    for (const QString& dir : applicationDirs) {
        const QDir root(dir);
        QDirIterator found(dir, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext()) {
            const QString path = found.next();
            const QString id = root.relativeFilePath(path).replace(u'/', u'-');
            if (!entries.contains(id))
                entries.insert(id, path);
        }
    }
    return entries;
}

// Whether the program that a command line starts is there: a path to an
// executable file, or a name found on the PATH.
bool ProgramFound(const QString& commandLine)
{
    QString program;
    if (commandLine.startsWith(u'"')) {
        program = commandLine.section(u'"', 1, 1);
    } else {
        program = commandLine.section(u' ', 0, 0, QString::SectionSkipEmpty);
    }
    if (program.isEmpty())
        return false;
    if (program.contains(u'/')) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QHash<QString, QString> DesktopEntry(const QString& path)
{
    return ReadGroups(path).value(QStringLiteral("Desktop Entry"));
}

// An application that the desktop could start.
bool Startable(const QHash<QString, QString>& entry)
{
    if (entry.value(QStringLiteral("Type")) != QLatin1String("Application")
        || entry.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return false;
    const QString tryExec = entry.value(QStringLiteral("TryExec"));
    if (!tryExec.isEmpty() && !ProgramFound(tryExec))
        return false;
    return ProgramFound(entry.value(QStringLiteral("Exec")))
        || entry.value(QStringLiteral("DBusActivatable")) == QLatin1String("true");
}

} // namespace

bool MailProgramFound()
{
    // A sandbox hands links to the desktop's portal, beyond what it can see.
    if (QFile::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP"))
        return true;

    const QStringList configDirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const QStringList applicationDirs
        = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);

    const QHash<QString, QString> entries = DesktopEntries(applicationDirs);
    const auto startable = [&entries](const QString& id) {
        const auto entry = entries.find(id);
        return entry != entries.end() && Startable(DesktopEntry(*entry));
    };
    QList<Groups> lists;
    for (const QString& list : ApplicationLists(configDirs, applicationDirs))
        lists << ReadGroups(list);

    // The default: the first of a list's defaults that is installed.
    for (const Groups& list : lists) {
        for (const QString& id : Items(list.value(QStringLiteral("Default Applications")).value(mailType))) {
            if (startable(id))
                return true;
        }
    }
    // Else the programs associated with the links, by a list or by their own
    // entry, less those that a more important list took away.
    QSet<QString> removed;
    for (const Groups& list : lists) {
        for (const QString& id : Items(list.value(QStringLiteral("Added Associations")).value(mailType))) {
            if (!removed.contains(id) && startable(id))
                return true;
        }
        for (const QString& id : Items(list.value(QStringLiteral("Removed Associations")).value(mailType)))
            removed.insert(id);
    }
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (removed.contains(entry.key()))
            continue;
        const QHash<QString, QString> desktopEntry = DesktopEntry(entry.value());
        if (Items(desktopEntry.value(QStringLiteral("MimeType"))).contains(mailType)
            && Startable(desktopEntry))
            return true;
    }
    return false;
}

#else

bool MailProgramFound()
{
    return true;
}

#endif

} // namespace morvanel
