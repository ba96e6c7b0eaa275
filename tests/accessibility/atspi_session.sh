#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as on the desktop of a screen reader's user: on an X server
# and a session bus of its own (Xvfb, dbus-run-session), where the
# accessibility bus is started and told that a screen reader listens, as Orca
# tells it. Qt's accessibility bridge then reports to that bus.
set -eu
if [ "${ATSPI_SESSION:-}" != inner ]; then
    # Settings in memory only: the bus launcher would keep the screen
    # reader's switch in the user's own settings. A runtime folder of its
    # own: the accessibility bus has its socket there.
    export GSETTINGS_BACKEND=memory
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    status=0
    ATSPI_SESSION=inner dbus-run-session -- "$0" "$@" || status=$?
    rm -rf "$XDG_RUNTIME_DIR"
    exit "$status"
fi

# Xvfb takes the first free display itself, so that tests run side by side.
folder=$XDG_RUNTIME_DIR
trap 'kill "$server" 2>/dev/null || :' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/log" &
server=$!
tries=0
until [ -s "$folder/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "atspi_session.sh: Xvfb did not start" >&2
        cat "$folder/log" >&2
        exit 1
    fi
    sleep 0.1
done
DISPLAY=:$(cat "$folder/display")
export DISPLAY

# Starts the accessibility bus on the first call to it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    variant:boolean:true >/dev/null
QT_QPA_PLATFORM=xcb "$@"
