#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Morvanel and starts it (./setup.sh run), or builds it and runs the
# whole test suite headless (./setup.sh test). For developers: the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer (./setup.sh asan), and
# the fuzz targets for SECONDS each (./setup.sh fuzz [SECONDS]). On Debian,
# installs what is missing first.
set -eu
cd "$(dirname "$0")"

build_packages="cmake make g++ pkg-config libgtest-dev libbenchmark-dev clang-format qt6-base-dev fonts-liberation qt6-translations-l10n libtomlplusplus-dev"
test_packages="desktop-file-utils appstream dpkg-dev file lintian devscripts groff-base man-db weston qt6-wayland git xvfb xdotool dbus at-spi2-core gir1.2-atspi-2.0 python3-gi"
fuzz_packages="cmake make clang libclang-rt-14-dev"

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
    echo "setup.sh: installing$missing"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update -q
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
}

jobs=$(nproc 2>/dev/null || echo 2)
case "${1:-}" in
run)
    install_missing $build_packages
    cmake --preset default
    cmake --build --preset default -j "$jobs"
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
    echo "usage: ./setup.sh run | test | asan | fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
