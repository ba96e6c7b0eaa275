// SPDX-License-Identifier: GPL-3.0-or-later
// A factory of the program's own accessible interfaces, installed once.
#pragma once

#include <QAccessible>

namespace morvanel {

// Installs the factory, once whatever the calls: before any interface of the
// widgets it answers for is asked for, so that none is Qt's own.
template <QAccessible::InterfaceFactory factory> void InstallAccessibleFactory()
{
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}

} // namespace morvanel
