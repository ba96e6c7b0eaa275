// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of finding the mail program, on private desktops with and without one.
#include "tests/ui/private_desktop.h"
#include "ui/mail_handler.h"

#include <QStandardPaths>
#include <QTest>

using namespace morvanel;

namespace {

using Files = QList<QPair<QString, QByteArray>>;

const QByteArray noType = "[Desktop Entry]\nType=Application\nName=Courrier\nExec=true %u\n";

QByteArray List(const char* group, const char* value)
{
    return QByteArray("[") + group + "]\nx-scheme-handler/mailto=" + value + "\n";
}

} // namespace

class MailHandlerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void desktopHasAMailProgram_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("currentDesktop");
        QTest::addColumn<bool>("found");
        const QString data = QStringLiteral("data/applications/");
        const QString system = QStringLiteral("system-data/applications/");
        const QString lists = QStringLiteral("config/mimeapps.list");
        const QByteArray truePath = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("true")));
        const auto row = [](const char* name, const Files& files, bool found, const QString& desktop = {}) {
            QTest::newRow(name) << files << desktop << found;
        };

        row("nothing installed", {}, false);
        row("entry of the user's", {{data + "courrier.desktop", test::MailEntry()}}, true);
        row("entry of the system's", {{system + "courrier.desktop", test::MailEntry()}}, true);
        row("entry for other links only",
            {{data + "web.desktop",
                "[Desktop Entry]\nType=Application\nExec=true\nMimeType=x-scheme-handler/http;\n"}},
            false);
        row("default without the type in its entry",
            {{data + "courrier.desktop", noType}, {lists, List("Default Applications", "courrier.desktop")}},
            true);
        row("default of a vendor's subfolder",
            {{system + "org/courrier.desktop", noType},
                {lists, List("Default Applications", "absent.desktop;org-courrier.desktop;")}},
            true);
        row("default not installed", {{lists, List("Default Applications", "absent.desktop")}}, false);
        row("association added",
            {{data + "courrier.desktop", noType}, {lists, List("Added Associations", "courrier.desktop")}},
            true);
        row("association taken away",
            {{data + "courrier.desktop", test::MailEntry()},
                {lists, List("Removed Associations", "courrier.desktop")}},
            false);
        row("default beside a taken association",
            {{data + "courrier.desktop", test::MailEntry()},
                {lists,
                    List("Removed Associations", "courrier.desktop")
                        + List("Default Applications", "courrier.desktop")}},
            true);
        row("entry hidden", {{data + "courrier.desktop", test::MailEntry("Hidden=true\n")}}, false);
        row("user's hidden entry over the system's",
            {{system + "courrier.desktop", test::MailEntry()},
                {data + "courrier.desktop", test::MailEntry("Hidden=true\n")}},
            false);
        row("not an application",
            {{data + "courrier.desktop",
                "[Desktop Entry]\nType=Link\nURL=mailto:\n"
                "MimeType=x-scheme-handler/mailto;\n"}},
            false);
        row("program not on the PATH",
            {{data + "courrier.desktop",
                "[Desktop Entry]\nType=Application\nExec=morvanel-no-such-mailer "
                "%u\nMimeType=x-scheme-handler/mailto;\n"}},
            false);
        row("TryExec not on the PATH",
            {{data + "courrier.desktop", test::MailEntry("TryExec=morvanel-no-such-mailer\n")}}, false);
        row("program by its path, quoted",
            {{data + "courrier.desktop",
                "[Desktop Entry]\nType=Application\nExec=\"" + truePath
                    + "\" %u\nMimeType=x-scheme-handler/mailto;\n"}},
            true);
        row("started by D-Bus",
            {{data + "courrier.desktop",
                "[Desktop "
                "Entry]\nType=Application\nDBusActivatable=true\nMimeType=x-scheme-handler/mailto;\n"}},
            true);
        const Files desktopList{{data + "courrier.desktop", noType},
            {"config/test-mimeapps.list", List("Default Applications", "courrier.desktop")}};
        row("default in the desktop's own list", desktopList, true, QStringLiteral("Autre:Test"));
        row("default in another desktop's list", desktopList, false);
    }
    void desktopHasAMailProgram()
    {
        QFETCH(Files, files);
        QFETCH(QString, currentDesktop);
        QFETCH(bool, found);
        test::PrivateDesktop desktop;
        for (const auto& [path, text] : files)
            desktop.Write(path, text);
        if (!currentDesktop.isEmpty())
            desktop.Set("XDG_CURRENT_DESKTOP", currentDesktop);
        QCOMPARE(MailProgramFound(), found);
    }
};

QTEST_GUILESS_MAIN(MailHandlerTest)
#include "mail_handler_test.moc"
