// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the mailto: handler by the freedesktop.org rules, mimeapps.list and
// desktop entries, and starting it as a desktop would.
#include "ui/mail_handler.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvanel {

namespace {

// The desktop's shell decides.
MailProgram TheDesktops()
{
    MailProgram program;
    program.start = MailProgram::Start::Desktop;
    return program;
}

} // namespace

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)

namespace {

const QString mailType = QStringLiteral("x-scheme-handler/mailto");

// The groups of a desktop entry or a list of applications, each key with its
// value as written.
using Groups = QHash<QString, QHash<QString, QString>>;

// The text of a regular file of at most mailFileBytes; nothing for any other
// file. Opened without waiting, so that a named pipe holds nothing up.
QByteArray ReadRegularFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat status { };
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > mailFileBytes
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return file.read(mailFileBytes);
}

Groups ReadGroups(const QString& path)
{
    Groups groups;
    QByteArray text = ReadRegularFile(path);
    QTextStream in(&text, QIODevice::ReadOnly);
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

// Exec as freedesktop.org's Desktop Entry rules read it: the escapes of a string
// first (\s, \n, \t, \r, \\), then arguments separated by spaces, where
// an argument in double quotes keeps its spaces and a backslash there
// escapes ", `, $ and itself. Empty when a quote is not closed.
QStringList ExecArguments(const QString& exec)
{
    QString value;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar next = i + 1 < exec.size() ? exec[i + 1] : QChar();
        const qsizetype escape = QStringLiteral("sntr\\").indexOf(next);
        if (exec[i] == u'\\' && escape >= 0) {
            value += QStringLiteral(" \n\t\r\\")[escape];
            ++i;
        } else {
            value += exec[i]; // kept for the quoting rule below
        }
    }
    QStringList arguments;
    QString argument;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < value.size()) {
                argument += value[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                argument += c;
            }
        } else if (c == u'"') {
            quoted = inArgument = true;
        } else if (c == u' ') {
            if (inArgument)
                arguments << argument;
            argument.clear();
            inArgument = false;
        } else {
            argument += c;
            inArgument = true;
        }
    }
    if (quoted)
        return {};
    if (inArgument)
        arguments << argument;
    return arguments;
}

// Whether a program is there: a path to an executable file, or a name found
// on the PATH.
bool ProgramFound(const QString& program)
{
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
    return ProgramFound(ExecArguments(entry.value(QStringLiteral("Exec"))).value(0))
        || entry.value(QStringLiteral("DBusActivatable")) == QLatin1String("true");
}

MailProgram ChosenEntry(const QString& path, const QHash<QString, QString>& entry)
{
    MailProgram program;
    program.entryPath = path;
    program.applicationId = QFileInfo(path).completeBaseName();
    program.name = entry.value(QStringLiteral("Name"));
    program.icon = entry.value(QStringLiteral("Icon"));
    program.workingDirectory = entry.value(QStringLiteral("Path"));
    const bool dbus = entry.value(QStringLiteral("DBusActivatable")) == QLatin1String("true");
    program.start = dbus ? MailProgram::Start::DBus : MailProgram::Start::Exec;
    program.commandLine = ExecArguments(entry.value(QStringLiteral("Exec")));
    return program;
}

} // namespace

MailProgram FindMailProgram()
{
    // A sandbox hands links to the desktop's portal, beyond what it can see.
    if (QFile::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP"))
        return TheDesktops();

    const QStringList configDirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const QStringList applicationDirs
        = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);

    const QHash<QString, QString> entries = DesktopEntries(applicationDirs);
    const auto startable = [&entries](const QString& id) -> std::optional<MailProgram> {
        const auto path = entries.find(id);
        if (path == entries.end())
            return {};
        const QHash<QString, QString> entry = DesktopEntry(*path);
        if (!Startable(entry))
            return {};
        return ChosenEntry(*path, entry);
    };
    QList<Groups> lists;
    for (const QString& list : ApplicationLists(configDirs, applicationDirs))
        lists << ReadGroups(list);

    // The default: the first of a list's defaults that is installed.
    for (const Groups& list : lists) {
        for (const QString& id : Items(list.value(QStringLiteral("Default Applications")).value(mailType))) {
            if (const auto program = startable(id))
                return *program;
        }
    }
    // Else the programs associated with the links, by a list or by their own
    // entry, less those that a more important list took away.
    QSet<QString> removed;
    for (const Groups& list : lists) {
        for (const QString& id : Items(list.value(QStringLiteral("Added Associations")).value(mailType))) {
            if (const auto program = removed.contains(id) ? std::nullopt : startable(id))
                return *program;
        }
        for (const QString& id : Items(list.value(QStringLiteral("Removed Associations")).value(mailType)))
            removed.insert(id);
    }
    QStringList ids = entries.keys();
    ids.sort(); // the same choice on every run
    for (const QString& id : ids) {
        if (removed.contains(id))
            continue;
        const QHash<QString, QString> desktopEntry = DesktopEntry(entries.value(id));
        if (Items(desktopEntry.value(QStringLiteral("MimeType"))).contains(mailType)
            && Startable(desktopEntry))
            return ChosenEntry(entries.value(id), desktopEntry);
    }
    return {};
}

QStringList ExpandedCommand(const MailProgram& program, const QUrl& link)
{
    QStringList expanded;
    for (const QString& argument : program.commandLine) {
        // A field code alone in its argument may stand for no argument at all.
        if (argument == QLatin1String("%i")) {
            if (!program.icon.isEmpty())
                expanded << QStringLiteral("--icon") << program.icon;
            continue;
        }
        QString text;
        bool dropped = false;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument[i] != u'%' || i + 1 == argument.size()) {
                text += argument[i];
                continue;
            }
            const QChar code = argument[++i];
            if (code == u'u' || code == u'U')
                text += link.toString(QUrl::FullyEncoded);
            else if (code == u'c')
                text += program.name;
            else if (code == u'k')
                text += program.entryPath;
            else if (code == u'%')
                text += u'%';
            else
                dropped = true; // %f %F: no file; %d %D %n %N %v %m: deprecated
        }
        if (!(dropped && text.isEmpty()))
            expanded << text;
    }
    return expanded;
}

bool StartMailEntry(const MailProgram& program, const QUrl& link)
{
    if (program.start == MailProgram::Start::DBus) {
        // org.freedesktop.Application, at the path of the entry's identifier.
        QString path = u'/' + program.applicationId;
        path.replace(u'.', u'/').replace(u'-', u'_');
        QDBusMessage open = QDBusMessage::createMethodCall(program.applicationId, path,
            QStringLiteral("org.freedesktop.Application"), QStringLiteral("Open"));
        open << QStringList{link.toString(QUrl::FullyEncoded)} << QVariantMap{};
        // An entry that also has Exec is started so when the bus cannot.
        if (QDBusConnection::sessionBus().call(open).type() == QDBusMessage::ReplyMessage)
            return true;
    }
    if (program.start == MailProgram::Start::None || program.start == MailProgram::Start::Desktop)
        return false;
    QStringList command = ExpandedCommand(program, link);
    if (command.isEmpty())
        return false;
    const QString executable = command.takeFirst();
    const QString found = executable.contains(u'/') ? executable : QStandardPaths::findExecutable(executable);
    return !found.isEmpty() && QProcess::startDetached(found, command, program.workingDirectory);
}

bool MailProgramFound()
{
    return FindMailProgram().start != MailProgram::Start::None;
}

#else

MailProgram FindMailProgram()
{
    return TheDesktops();
}

bool MailProgramFound()
{
    return true;
}

QStringList ExpandedCommand(const MailProgram&, const QUrl&)
{
    return {};
}

bool StartMailEntry(const MailProgram&, const QUrl&)
{
    return false;
}

#endif

} // namespace morvanel
