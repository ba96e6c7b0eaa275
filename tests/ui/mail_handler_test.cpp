// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of finding the mail program, on private desktops with and without one.
#include "tests/ui/private_desktop.h"
#include "ui/mail_handler.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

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
        row("list beyond a megabyte",
            {{data + "courrier.desktop", noType},
                {lists, List("Default Applications", "courrier.desktop") + QByteArray(2 << 20, '#')}},
            false);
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

    // The entry that the rules pick is the one started, with its own
    // command line: a hidden default is passed over for the next.
    void chosenEntryIsTheOneStarted_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("command");
        const QByteArray hiddenFirst = List("Default Applications", "cache.desktop;bon.desktop");
        QTest::newRow("hidden default passed over")
            << hiddenFirst << "bon.desktop" << int(MailProgram::Start::Exec)
            << QStringList{"true", "--compose", "mailto:a@b.example"};
        QTest::newRow("D-Bus activation")
            << List("Default Applications", "org.example.Courrier.desktop") << "org.example.Courrier.desktop"
            << int(MailProgram::Start::DBus) << QStringList{};
    }
    void chosenEntryIsTheOneStarted()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, entry);
        QFETCH(int, start);
        QFETCH(QStringList, command);
        test::PrivateDesktop desktop;
        desktop.Write("config/mimeapps.list", list);
        desktop.Write("data/applications/cache.desktop", test::MailEntry("Hidden=true\n"));
        desktop.Write(
            "data/applications/bon.desktop", "[Desktop Entry]\nType=Application\nExec=true --compose %u\n");
        desktop.Write("data/applications/org.example.Courrier.desktop",
            "[Desktop Entry]\nType=Application\nDBusActivatable=true\n");
        const MailProgram program = FindMailProgram();
        QCOMPARE(int(program.start), start);
        QCOMPARE(QFileInfo(program.entryPath).fileName(), entry);
        QCOMPARE(ExpandedCommand(program, QUrl(QStringLiteral("mailto:a@b.example"))), command);
        if (program.start == MailProgram::Start::DBus)
            QCOMPARE(program.applicationId, QStringLiteral("org.example.Courrier"));
    }

    // Exec as freedesktop.org's Desktop Entry rules read it, for a link.
    void execFieldCodesAreExpanded_data()
    {
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<QStringList>("command");
        const QString link = QStringLiteral("mailto:a@b.example");
        QTest::newRow("link") << QByteArray("courrier %u") << QStringList{"courrier", link};
        QTest::newRow("links") << QByteArray("courrier %U") << QStringList{"courrier", link};
        QTest::newRow("inside an argument")
            << QByteArray("courrier --to=%u") << QStringList{"courrier", "--to=" + link};
        QTest::newRow("no link asked") << QByteArray("courrier") << QStringList{"courrier"};
        QTest::newRow("files dropped") << QByteArray("courrier %F %f") << QStringList{"courrier"};
        QTest::newRow("deprecated dropped")
            << QByteArray("courrier %d %m %u") << QStringList{"courrier", link};
        QTest::newRow("icon, name and entry") << QByteArray(
            "courrier %i %c %k") << QStringList{"courrier", "--icon", "lettre", "Courrier", "ENTRY"};
        QTest::newRow("percent") << QByteArray("courrier 100%%") << QStringList{"courrier", "100%"};
        QTest::newRow("quoted spaces")
            << QByteArray("\"/opt/mon courrier/bin\" %u") << QStringList{"/opt/mon courrier/bin", link};
        QTest::newRow("quoted escapes")
            << QByteArray(R"(sh -c "echo \\"\\$1\\"" %u)") << QStringList{"sh", "-c", R"(echo "$1")", link};
        QTest::newRow("string escapes first")
            << QByteArray(R"(mon\tcourrier\s%u)") << QStringList{"mon\tcourrier", link};
        QTest::newRow("no shell") << QByteArray("courrier %u; rm -rf x")
                                  << QStringList{"courrier", link + ";", "rm", "-rf", "x"};
        QTest::newRow("open quote") << QByteArray("\"courrier %u") << QStringList{};
    }
    void execFieldCodesAreExpanded()
    {
        QFETCH(QByteArray, exec);
        QFETCH(QStringList, command);
        test::PrivateDesktop desktop;
        // The program is found by its own name in the private desktop's folder.
        const QString entry = desktop.Path("data/applications/courrier.desktop");
        desktop.Write("data/applications/courrier.desktop",
            "[Desktop Entry]\nType=Application\nName=Courrier\nIcon=lettre\nDBusActivatable=true\nExec="
                + exec + "\nMimeType=x-scheme-handler/mailto;\n");
        const MailProgram program = FindMailProgram();
        QCOMPARE(program.entryPath, entry);
        command.replaceInStrings(QStringLiteral("ENTRY"), entry);
        QCOMPARE(ExpandedCommand(program, QUrl(QStringLiteral("mailto:a@b.example"))), command);
    }

    // A list that is a named pipe, which no program writes: the lookup reads
    // it as no list, at once.
    void namedPipeHoldsNothingUp()
    {
        test::PrivateDesktop desktop;
        desktop.Write("data/applications/courrier.desktop", test::MailEntry());
        const QByteArray pipe = QFile::encodeName(desktop.Path("config/mimeapps.list"));
        QCOMPARE(mkfifo(pipe.constData(), 0600), 0);
        auto lookup = std::async(std::launch::async, [] { return FindMailProgram(); });
        const bool answered = lookup.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        if (!answered) {
            // A writer that opens and closes the pipe ends the read that waits.
            ::close(::open(pipe.constData(), O_WRONLY | O_NONBLOCK));
        }
        QVERIFY(answered);
        QCOMPARE(int(lookup.get().start), int(MailProgram::Start::Exec));
    }
};

QTEST_GUILESS_MAIN(MailHandlerTest)
#include "mail_handler_test.moc"
