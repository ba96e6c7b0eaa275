// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the desktop's program for mail links, and starting it.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace morvanel {

// The program that opens "mailto:" links, as the freedesktop.org rules pick
// it: the default handler (what "xdg-mime query default
// x-scheme-handler/mailto" answers), else another program that declares
// the links, installed and not taken away. Inside a Flatpak or Snap sandbox,
// and off the freedesktop platforms, the desktop's shell decides. Only
// regular files are read, each up to mailFileBytes: a list that is a pipe or
// a device cannot hold the lookup.
struct MailProgram {
    enum class Start {
        None,    // no program for the links
        Desktop, // the desktop's own launcher (QDesktopServices, xdg-open)
        Exec,    // the entry's command line
        DBus,    // the entry's application, activated on the session bus
    };
    Start start = Start::None;
    QString entryPath;        // the desktop entry chosen
    QString applicationId;    // its identifier without ".desktop": its bus name
    QStringList commandLine;  // Exec split into its program and arguments, field codes left
    QString name;             // Name, for %c
    QString icon;             // Icon, for %i
    QString workingDirectory; // Path
};

inline constexpr qint64 mailFileBytes = 1 << 20;

// The lookup. It reads files: call it off the window's thread.
MailProgram FindMailProgram();

// Whether the desktop has a program that opens "mailto:" links.
bool MailProgramFound();

// The command line of an entry's Exec with its field codes expanded for the
// link, as freedesktop.org's Desktop Entry rules say: arguments split at spaces
// outside double quotes, %u and %U the link, %i the icon, %c the name, %k the
// entry, %% a percent sign, the codes of files and the deprecated ones
// dropped. Empty when Exec cannot be read.
QStringList ExpandedCommand(const MailProgram& program, const QUrl& link);

// Starts the entry's program with the link, itself or by D-Bus activation,
// without a shell: false when it cannot. Any thread may call it; the
// desktop's own launcher is not its to call.
bool StartMailEntry(const MailProgram& program, const QUrl& link);

} // namespace morvanel
