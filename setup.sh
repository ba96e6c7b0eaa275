#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Morvanel and starts it (./setup.sh run), or builds it and runs the
# whole test suite headless (./setup.sh test). For developers: the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer (./setup.sh asan), and
# the fuzz targets for SECONDS each (./setup.sh fuzz [SECONDS]). On Debian,
# installs what is missing first, as root or through sudo. MORVANEL_JOBS sets
# the number of build and test jobs (the number of processors by default).
set -eu
cd "$(dirname "$0")"

build_packages="cmake make g++ pkg-config libgtest-dev libbenchmark-dev clang-format qt6-base-dev fonts-liberation qt6-translations-l10n libtomlplusplus-dev"
test_packages="desktop-file-utils appstream dpkg-dev file lintian devscripts groff-base man-db weston qt6-wayland git xvfb xdotool dbus at-spi2-core gir1.2-atspi-2.0 python3 python3-gi"
fuzz_packages="cmake make clang libclang-rt-14-dev libtomlplusplus-dev"

install_missing() {
    if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
        echo "setup.sh: not a Debian system; install the equivalents of: $*" >&2
        return 0
    fi
    missing=""
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing="$missing $package"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        sudo=""
    elif command -v sudo >/dev/null 2>&1; then
        sudo="sudo"
    else
        echo "setup.sh: installing the missing packages needs root, and sudo is not installed." >&2
        echo "As root (su -), run: apt-get update && apt-get install$missing" >&2
        echo "then ./setup.sh again as yourself." >&2
        exit 1
    fi
    echo "setup.sh: installing$missing"
    $sudo apt-get update -q
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
}

jobs=${MORVANEL_JOBS:-$(nproc 2>/dev/null || echo 2)}
case $jobs in
'' | 0 | *[!0-9]*)
    echo "setup.sh: MORVANEL_JOBS must be a whole number of jobs above 0, not '$jobs'" >&2
    exit 2
    ;;
esac
case "${1:-}" in
run)
    # shellcheck disable=SC2086
    install_missing $build_packages
    cmake --preset default
    # The two programs only: the tests and benchmarks are the test command's.
    cmake --build --preset default -j "$jobs" --target morvanel morvanel-calcul
    exec build/default/ui/morvanel
    ;;
test)
    # shellcheck disable=SC2086
    install_missing $build_packages $test_packages
    cmake --preset ci
    cmake --build --preset ci -j "$jobs"
    QT_QPA_PLATFORM=offscreen ctest --preset ci -j "$jobs"
    ;;
asan)
    # shellcheck disable=SC2086
    install_missing $build_packages $test_packages
    cmake --preset asan
    cmake --build --preset asan -j "$jobs"
    ctest --preset asan -j "$jobs"
    ;;
fuzz)
    # shellcheck disable=SC2086
    install_missing $fuzz_packages
    exec fuzz/run.sh "${2:-60}"
    ;;
*)
    echo "usage: [MORVANEL_JOBS=N] ./setup.sh run | test | asan | fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
