// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the window program's command line.
#include "program_version.h"
#include "ui/command_line.h"

#include <QRegularExpression>
#include <QTest>

using namespace morvanel;

class CommandLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row: the arguments after the program's name, whether the window
    // opens, the exit status and the whole text that is printed, as a pattern.
    void readsTheArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("opensWindow");
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<QString>("text");

        const QString version = QRegularExpression::escape(QLatin1String(programVersion));
        const QString help = QStringLiteral("morvanel %1 : calcul du taux effectif global .*\n"
                                            "Utilisation : morvanel \\[option\\]\n.*"
                                            "  -h, --help .*\n  -v, --version .*")
                                 .arg(version);
        const QString versionLine = QStringLiteral("morvanel \\(Morvanel\\) %1\nCopyright \\(C\\) .*\n"
                                                   "Licence GPLv3\\+ : .*")
                                        .arg(version);
        const QString refusal = QStringLiteral("morvanel : %1\nPour l'aide : morvanel --help\n");

        QTest::newRow("nothing") << QStringList{} << true << 0 << "";
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen"} << true << 0 << "";
        QTest::newRow("--platform") << QStringList{"--platform", "offscreen"} << true << 0 << "";
        QTest::newRow("-platformpluginpath")
            << QStringList{"-platformpluginpath", "plugins"} << true << 0 << "";
        QTest::newRow("-platformtheme") << QStringList{"-platformtheme", "gtk3"} << true << 0 << "";
        QTest::newRow("-plugin") << QStringList{"-plugin", "evdevtouch"} << true << 0 << "";
        QTest::newRow("-qmljsdebugger=") << QStringList{"-qmljsdebugger=port:3768"} << true << 0 << "";
        QTest::newRow("-qwindowgeometry")
            << QStringList{"-qwindowgeometry", "640x460+0+0"} << true << 0 << "";
        QTest::newRow("-qwindowicon") << QStringList{"-qwindowicon", "icone.png"} << true << 0 << "";
        QTest::newRow("-qwindowtitle") << QStringList{"-qwindowtitle", "Prêt"} << true << 0 << "";
        QTest::newRow("-reverse") << QStringList{"-reverse"} << true << 0 << "";
        QTest::newRow("-session") << QStringList{"-session", "10ab"} << true << 0 << "";
        QTest::newRow("-style") << QStringList{"-style", "fusion"} << true << 0 << "";
        QTest::newRow("-style=") << QStringList{"-style=fusion"} << true << 0 << "";
        QTest::newRow("-testability") << QStringList{"-testability"} << true << 0 << "";
        QTest::newRow("-stylesheet") << QStringList{"-stylesheet", "vert.qss"} << true << 0 << "";
        QTest::newRow("-stylesheet=") << QStringList{"-stylesheet=vert.qss"} << true << 0 << "";
        QTest::newRow("-widgetcount") << QStringList{"-widgetcount"} << true << 0 << "";
        QTest::newRow("-display") << QStringList{"-display", ":1"} << true << 0 << "";
        QTest::newRow("-geometry") << QStringList{"-geometry", "640x460"} << true << 0 << "";
        QTest::newRow("-icon") << QStringList{"-icon", "icone.png"} << true << 0 << "";
        QTest::newRow("-name") << QStringList{"-name", "morvanel"} << true << 0 << "";
        QTest::newRow("-title") << QStringList{"-title", "Prêt"} << true << 0 << "";
        QTest::newRow("-visual") << QStringList{"-visual", "0x21"} << true << 0 << "";
        QTest::newRow("-nograb -dograb") << QStringList{"-nograb", "-dograb"} << true << 0 << "";
        QTest::newRow("a value like an option") << QStringList{"-qwindowtitle", "--help"} << true << 0 << "";

        QTest::newRow("--help") << QStringList{"--help"} << false << 0 << help;
        QTest::newRow("-h") << QStringList{"-h"} << false << 0 << help;
        QTest::newRow("--help after --version") << QStringList{"--version", "--help"} << false << 0 << help;
        QTest::newRow("--version") << QStringList{"--version"} << false << 0 << versionLine;
        QTest::newRow("-v") << QStringList{"-v"} << false << 0 << versionLine;
        QTest::newRow("--version among Qt's options")
            << QStringList{"-platform", "offscreen", "--version", "-reverse"} << false << 0 << versionLine;

        QTest::newRow("unknown long option") << QStringList{"--frobnicate"} << false << 2
                                             << refusal.arg("option inconnue « --frobnicate »\\.");
        QTest::newRow("unknown short option")
            << QStringList{"-x"} << false << 2 << refusal.arg("option inconnue « -x »\\.");
        QTest::newRow("unknown option with a value")
            << QStringList{"--taux=3"} << false << 2 << refusal.arg("option inconnue « --taux »\\.");
        QTest::newRow("unknown option after Qt's") << QStringList{"-style", "fusion", "-q"} << false << 2
                                                   << refusal.arg("option inconnue « -q »\\.");
        QTest::newRow("a file") << QStringList{"facture.txt"} << false << 2
                                << refusal.arg("argument inattendu « facture\\.txt » : .*\\.");
        QTest::newRow("an option after --") << QStringList{"--", "--help"} << false << 2
                                            << refusal.arg("argument inattendu « --help » : .*\\.");
        QTest::newRow("a lone dash") << QStringList{"-"} << false << 2
                                     << refusal.arg("argument inattendu « - » : .*\\.");
        QTest::newRow("a missing value") << QStringList{"-platform"} << false << 2
                                         << refusal.arg("valeur manquante ou en trop après « -platform »\\.");
        QTest::newRow("a needless value") << QStringList{
            "--version=2"} << false << 2 << refusal.arg("valeur manquante ou en trop après « --version »\\.");
    }

    void readsTheArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, opensWindow);
        QFETCH(int, exitStatus);
        QFETCH(QString, text);

        arguments.prepend(QStringLiteral("morvanel"));
        const CommandLine commandLine = ReadCommandLine(arguments);
        QCOMPARE(commandLine.opensWindow, opensWindow);
        QCOMPARE(commandLine.exitStatus, exitStatus);
        const QRegularExpression whole(
            QRegularExpression::anchoredPattern(text), QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(whole.match(commandLine.text).hasMatch(), qPrintable(commandLine.text));
    }

    // The texts of main()'s argv, accents included, reach the parser intact.
    void readsArgvAsUtf8()
    {
        char program[] = "morvanel";
        char title[] = "Prêt à 3 %";
        char* argv[] = {program, title};
        QCOMPARE(ArgumentList(2, argv), (QStringList{"morvanel", QStringLiteral("Prêt à 3 %")}));
    }
};

QTEST_APPLESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
