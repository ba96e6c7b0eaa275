// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the window program's arguments, without a display.
#include "ui/command_line.h"

#include "program_version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <array>

namespace morvanel {

namespace {

// The options that Qt reads from the command line itself: QCoreApplication,
// QGuiApplication, QApplication and the X11 platform plugin. They stay in
// argv for QApplication; the parser only has to let them through.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr std::array qtOptions{
    QtOption{"qmljsdebugger", true},
    QtOption{"platform", true},
    QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},
    QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true},
    QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},
    QtOption{"reverse", false},
    QtOption{"session", true},
    QtOption{"style", true},
    QtOption{"testability", false},
    QtOption{"stylesheet", true},
    QtOption{"widgetcount", false},
    QtOption{"display", true},
    QtOption{"geometry", true},
    QtOption{"icon", true},
    QtOption{"name", true},
    QtOption{"title", true},
    QtOption{"visual", true},
    QtOption{"nograb", false},
    QtOption{"dograb", false},
};

QString HelpText()
{
    return QStringLiteral("morvanel %1 : calcul du taux effectif global (TEG) d'un emprunt remboursé par\n"
                          "mensualités constantes.\n"
                          "\n"
                          "Utilisation : morvanel [option]\n"
                          "\n"
                          "Sans option, morvanel ouvre sa fenêtre : saisissez le capital emprunté, la\n"
                          "mensualité et la durée, choisissez « année » ou « mois », puis cliquez sur\n"
                          "« Calculer ».\n"
                          "\n"
                          "Options :\n"
                          "  -h, --help      affiche cette aide et quitte\n"
                          "  -v, --version   affiche le nom, la version et la licence du programme et\n"
                          "                  quitte\n"
                          "\n"
                          "Les options de Qt (-platform, -style, -reverse, -qwindowgeometry...) sont\n"
                          "transmises à Qt. Le manuel : man morvanel\n")
        .arg(QLatin1String(programVersion));
}

// As GNU programs write it, and as morvanel-calcul does: the name, the
// package and its version, the copyright and the licence.
QString VersionText()
{
    return QStringLiteral("morvanel (Morvanel) %1\n").arg(QLatin1String(programVersion))
        + QString::fromUtf8(programNotice);
}

CommandLine Refused(const QString& reason)
{
    return {false, QStringLiteral("morvanel : %1\nPour l'aide : morvanel --help\n").arg(reason), 2};
}

// An unknown option as it was typed, with its dashes and without any "=value".
QString Typed(const QStringList& arguments, const QString& name)
{
    for (const QString& argument : arguments) {
        const QString option = argument.section(u'=', 0, 0);
        if (option == QStringLiteral("-") + name || option == QStringLiteral("--") + name)
            return option;
    }
    return name;
}

} // namespace

CommandLine ReadCommandLine(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return {};
    QCommandLineParser parser;
    // Qt's options are words after a single dash: -platform, -style.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOptions({help, version});
    for (const QtOption& option : qtOptions) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name), QString(),
            option.takesValue ? QStringLiteral("valeur") : QString()));
    }

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return Refused(QStringLiteral("option inconnue « %1 ».").arg(Typed(arguments, unknown.front())));
        // Otherwise a value is missing or needless; Qt's message quotes the option.
        return Refused(QStringLiteral("valeur manquante ou en trop après « %1 ».")
                           .arg(parser.errorText().section(u'\'', 1, -2)));
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Refused(QStringLiteral("argument inattendu « %1 » : le programme ne lit aucun fichier.")
                           .arg(parser.positionalArguments().front()));
    }
    if (parser.isSet(help))
        return {false, HelpText(), 0};
    if (parser.isSet(version))
        return {false, VersionText(), 0};
    return {};
}

QStringList ArgumentList(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace morvanel
