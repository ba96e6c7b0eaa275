// SPDX-License-Identifier: GPL-3.0-or-later
// The icon's sizes, from the program's resources.
#include "ui/program_icon.h"

namespace morvanel {

QIcon ProgramIcon()
{
    QIcon icon;
    for (const char* size : {"16", "32", "64"})
        icon.addFile(QStringLiteral(":/assets/hicolor/%1/morvanel.png").arg(QLatin1String(size)));
    return icon;
}

} // namespace morvanel
