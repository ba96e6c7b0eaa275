#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# lot beside its peer on the same file of loans: bench/peers.sh [BUILD [COUNT
# [ROUNDS]]] (build/ci, a million loans, five rounds). Each round runs every
# command once, one after the other, so that a busy machine slows them alike;
# the table gives each one's median time, its loans a second and its speed
# against numpy's Newton iteration (bench/numpy_rate.py, PYTHON or Debian's
# python3 with python3-numpy).
set -eu
here=$(dirname "$0")
build=${1:-build/ci}
count=${2:-1000000}
rounds=${3:-5}
python=${PYTHON:-/usr/bin/python3}
lot="$build/cli/morvanel-calcul"

if ! "$python" -c 'import numpy' 2>/dev/null; then
    echo "peers.sh: $python has no numpy (Debian: apt-get install python3-numpy)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_loans" "$count" >"$work/loans.csv"

# The commands by number, the peer first: the ratios are against it.
names="numpy Newton|lot, 1 thread|lot, every core|lot --fenetre, 1 thread|lot --fenetre, every core"
run() {
    case $1 in
    1) "$python" "$here/numpy_rate.py" "$work/loans.csv" ;;
    2) "$lot" lot --fils 1 "$work/loans.csv" ;;
    3) "$lot" lot "$work/loans.csv" ;;
    4) "$lot" lot --fenetre --fils 1 "$work/loans.csv" ;;
    5) "$lot" lot --fenetre "$work/loans.csv" ;;
    esac >/dev/null
}

round=1
while [ "$round" -le "$rounds" ]; do
    for command in 1 2 3 4 5; do
        start=$(date +%s%N)
        run "$command"
        end=$(date +%s%N)
        echo "$(((end - start) / 1000000))" >>"$work/times$command"
    done
    round=$((round + 1))
done

printf '%-26s %10s %14s %8s\n' "" "median ms" "loans a second" "× numpy"
peer=""
for command in 1 2 3 4 5; do
    name=$(echo "$names" | cut -d'|' -f"$command")
    median=$(sort -n "$work/times$command" | sed -n "$(((rounds + 1) / 2))p")
    [ -n "$peer" ] || peer=$median
    awk -v name="$name" -v ms="$median" -v count="$count" -v peer="$peer" \
        'BEGIN { printf "%-26s %10d %14.0f %8.2f\n", name, ms, count / (ms / 1000), peer / ms }'
done
