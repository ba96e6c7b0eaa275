#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as on the desktop of a screen reader's user: on an X server
# and a session bus of its own (Xvfb, dbus-run-session), where the
# accessibility bus is started and told that a screen reader listens, as Orca
# tells it. Qt's accessibility bridge then reports to that bus.
set -eu
if [ "${ATSPI_SESSION:-}" != inner ]; then
    # Settings in memory only: the bus launcher would keep the screen
    # reader's switch in the user's own settings.
    export GSETTINGS_BACKEND=memory
    ATSPI_SESSION=inner exec dbus-run-session -- \
        xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
# Starts the accessibility bus on the first call to it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    variant:boolean:true >/dev/null
QT_QPA_PLATFORM=xcb exec "$@"
