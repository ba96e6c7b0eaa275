// SPDX-License-Identifier: GPL-3.0-or-later
// A private set of XDG folders for a test, with the desktop entries it writes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace morvanel::test {

// A desktop of the test's own: the base directories of the freedesktop.org
// rules in a temporary folder, the system's own lists and entries out of
// sight. The environment is as it was once the desktop is gone.
class PrivateDesktop {
public:
    PrivateDesktop()
    {
        Set("XDG_CONFIG_HOME", Path("config"));
        Set("XDG_DATA_HOME", Path("data"));
        Set("XDG_CONFIG_DIRS", Path("system-config"));
        Set("XDG_DATA_DIRS", Path("system-data"));
        Set("XDG_CURRENT_DESKTOP", std::nullopt);
        for (const char* dir : {"config", "data/applications", "system-config", "system-data/applications"})
            QDir().mkpath(Path(dir));
    }
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;
    ~PrivateDesktop()
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            const auto& [name, value] = *it;
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    // A path under the desktop's folder.
    QString Path(const QString& relative) const { return folder.filePath(relative); }

    void Write(const QString& relative, const QByteArray& text) const
    {
        const QString path = Path(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A file not written would make a desktop without it, and tests that
        // expect none pass for the wrong reason.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    void Set(const char* name, const std::optional<QString>& value)
    {
        saved.emplace_back(
            name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value)
            qputenv(name, QFile::encodeName(*value));
        else
            qunsetenv(name);
    }

private:
    QTemporaryDir folder;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
};

// A mail program's desktop entry; "true" is on every PATH.
inline QByteArray MailEntry(const QByteArray& extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=Courrier\nExec=true %u\n"
           "MimeType=text/plain;x-scheme-handler/mailto;\n"
        + extra;
}

} // namespace morvanel::test
