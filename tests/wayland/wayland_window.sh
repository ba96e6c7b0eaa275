#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program on a headless weston of its own and checks, in the client
# side of the Wayland protocol log, that its top-level window gets the title
# "Morvanel", the desktop entry's app id and a buffer on its surface.
# Usage: wayland_window.sh WESTON PROGRAM
set -u
weston=$1
program=$2

# Both are started under timeout, so that neither outlives a test killed
# without notice; each is ended by its own PID when the test is done.
limit=120
tries=300 # polls of 0.2 s, for the socket and for the window each

runtime=$(mktemp -d "${TMPDIR:-/tmp}/morvanel-wayland.XXXXXX") || exit 1
chmod 700 "$runtime"
socket="morvanel-$$"
weston_pid=""
program_pid=""

finish() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap finish EXIT
trap 'exit 1' HUP INT TERM

fail() {
    echo "wayland_window: $1" >&2
    for log in "$runtime/weston.log" "$runtime/client.log"; do
        [ -f "$log" ] && { echo "--- end of $log" >&2; tail -n 30 "$log" >&2; }
    done
    exit 1
}

XDG_RUNTIME_DIR="$runtime" timeout "$limit" "$weston" --backend=headless-backend.so --shell=kiosk-shell.so \
    --socket="$socket" --no-config --idle-time=0 --log="$runtime/weston.log" >/dev/null 2>&1 &
weston_pid=$!
try=0
until [ -S "$runtime/$socket" ]; do
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended before opening its socket"
    try=$((try + 1))
    [ "$try" -le "$tries" ] || fail "weston opened no socket"
    sleep 0.2
done

env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    timeout "$limit" "$program" >"$runtime/client.log" 2>&1 &
program_pid=$!

# Requests the client sent read "[time]  -> object@id.request(arguments)".
log="$runtime/client.log"
shown() {
    toplevel=$(sed -n 's/.* -> xdg_toplevel@\([0-9]*\)\.set_title("Morvanel").*/\1/p' "$log" | head -n 1)
    [ -n "$toplevel" ] || { missing="title"; return 1; }
    grep -q " -> xdg_toplevel@$toplevel\.set_app_id(\"io\.github\.morvanel\.Morvanel\")" "$log" ||
        { missing="app id"; return 1; }
    role=$(sed -n "s/.* -> xdg_surface@\([0-9]*\)\.get_toplevel(new id xdg_toplevel@$toplevel).*/\1/p" "$log" | head -n 1)
    surface=$(sed -n "s/.* -> xdg_wm_base@[0-9]*\.get_xdg_surface(new id xdg_surface@$role, wl_surface@\([0-9]*\)).*/\1/p" \
        "$log" | head -n 1)
    # A buffer attached to the window's surface, then committed.
    [ -n "$surface" ] && sed -n "/ -> wl_surface@$surface\.attach(wl_buffer@/,\$p" "$log" |
        grep -q " -> wl_surface@$surface\.commit()" || { missing="buffer"; return 1; }
}
try=0
until shown; do
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window got a $missing"
    try=$((try + 1))
    [ "$try" -le "$tries" ] || fail "the window got no $missing in time"
    sleep 0.2
done
echo "wayland_window: xdg_toplevel@$toplevel titled, app id set, buffer committed on wl_surface@$surface"
