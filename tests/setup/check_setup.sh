#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a copy of setup.sh (the first argument) among stand-ins for the
# programs it calls, which write down their arguments: ./setup.sh run builds
# the two programs only, with MORVANEL_JOBS jobs when it is set; a wrong
# MORVANEL_JOBS is refused before anything runs; and a user who is not root,
# on a system without sudo, is told what to do as root instead.
set -eu
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/tree/build/default/ui"
cp "$setup" "$work/tree/setup.sh"
called=$work/called

# The stand-ins; the few real programs the script needs besides them.
for program in cmake ctest apt-get; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$program" "$called" >"$work/bin/$program"
done
printf '#!/bin/sh\necho "morvanel" >>"%s"\n' "$called" >"$work/tree/build/default/ui/morvanel"
printf '#!/bin/sh\n[ "$STAND_IN_INSTALLED" = yes ] && echo "install ok installed"\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho "$STAND_IN_UID"\n' >"$work/bin/id"
printf '#!/bin/sh\necho 7\n' >"$work/bin/nproc"
chmod +x "$work/bin/"* "$work/tree/build/default/ui/morvanel"
for program in sh dirname grep cat; do
    ln -s "$(command -v "$program")" "$work/bin/$program"
done

fail() {
    echo "FAIL: $*" >&2
    [ -f "$called" ] && sed 's/^/  called: /' "$called" >&2
    exit 1
}

# Runs the copy with the environment given; its status, its standard error.
run() {
    rm -f "$called"
    status=0
    env -i PATH="$work/bin" STAND_IN_INSTALLED=yes STAND_IN_UID=0 "$@" sh "$work/tree/setup.sh" run \
        2>"$work/stderr" >/dev/null || status=$?
}

run
grep -qx 'cmake --build --preset default -j 7 --target morvanel morvanel-calcul' "$called" ||
    fail "./setup.sh run does not build the two programs only, with nproc's 7 jobs"
grep -qx morvanel "$called" || fail "./setup.sh run does not start the window"

run MORVANEL_JOBS=3
grep -qx 'cmake --build --preset default -j 3 --target morvanel morvanel-calcul' "$called" ||
    fail "MORVANEL_JOBS=3 does not give 3 jobs"

for jobs in 0 abc -2 "4 "; do
    run MORVANEL_JOBS="$jobs"
    [ "$status" -eq 2 ] && [ ! -f "$called" ] && grep -q MORVANEL_JOBS "$work/stderr" ||
        fail "MORVANEL_JOBS='$jobs' is not refused before anything runs (status $status)"
done

# Not root, no sudo, packages missing: nothing is installed, and the user is
# told the command to run as root.
run STAND_IN_INSTALLED=no STAND_IN_UID=1000
[ "$status" -eq 1 ] || fail "without sudo, the status is $status, not 1"
grep -q 'apt-get install cmake' "$work/stderr" || fail "without sudo, no command for root: $(cat "$work/stderr")"
[ ! -f "$called" ] || fail "without sudo, something ran"

# Root: apt-get itself, without sudo.
run STAND_IN_INSTALLED=no STAND_IN_UID=0
grep -q '^apt-get install -y -q --no-install-recommends cmake' "$called" || fail "root does not install"
echo "OK"
