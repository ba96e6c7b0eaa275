// SPDX-License-Identifier: GPL-3.0-or-later
// Loading Qt's French translation from where Qt is installed.
#include "ui/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace morvanel {

bool TranslateQtTexts()
{
    // French whatever the user's locale: every other text of the program is.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace morvanel
