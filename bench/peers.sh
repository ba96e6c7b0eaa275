#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# lot beside its peers on the same file of loans: bench/peers.sh [BUILD [COUNT
# [ROUNDS]]] (build/ci, a million loans, five rounds). The peers compute the
# period rate alone: numpy's Newton iteration (bench/numpy_rate.py, one
# process), numba's jitted parse, Newton and format on every core
# (bench/numba_rate.py), DuckDB's SQL over the CSV on every core
# (bench/duckdb_rate.cjs, the npm package @duckdb/node-api found through
# NODE_PATH), and bench/lean_rate, the floor: the file mapped, read by hand and
# solved on every core. A peer whose tools are missing is left out with a
# note. PYTHON is the Python 3 with numpy and numba (Debian's python3-numpy
# and python3-numba), /usr/bin/python3 by default.
#
# One round runs every command once, untimed, so that the file is in memory
# and numba's functions are compiled and cached; every peer's rates are then
# compared with lot's taux_periode column, line by line. Each timed round runs
# every command once, one after the other, so that a busy machine slows them
# alike; the table gives each one's median time, its loans a second, its speed
# against lot on every core and its peak memory (GNU time's maximum resident
# set).
set -eu
here=$(dirname "$0")
build=${1:-build/ci}
count=${2:-1000000}
rounds=${3:-5}
python=${PYTHON:-/usr/bin/python3}
lot="$build/cli/morvanel-calcul"
timer=/usr/bin/time

if [ ! -x "$timer" ]; then
    echo "peers.sh: no GNU time in $timer (Debian: apt-get install time)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export NUMBA_CACHE_DIR="$work/numba"
"$build/bench/make_loans" "$count" >"$work/loans.csv"

# The commands, lot on every core first: the ratios are against it.
set -- "lot, every core" "lot, 1 thread" "lot --champs taux_periode" "lean_rate, every core"
if "$python" -c 'import numpy' 2>/dev/null; then
    set -- "$@" "numpy, 1 process"
else
    echo "peers.sh: numpy left out: $python has no numpy (Debian: apt-get install python3-numpy)" >&2
fi
if "$python" -c 'import numba' 2>/dev/null; then
    set -- "$@" "numba, every core"
else
    echo "peers.sh: numba left out: $python has no numba (Debian: apt-get install python3-numba)" >&2
fi
if command -v node >/dev/null && node -e 'require("@duckdb/node-api")' 2>/dev/null; then
    set -- "$@" "DuckDB, every core"
else
    echo "peers.sh: DuckDB left out: node cannot find @duckdb/node-api (npm install @duckdb/node-api, then NODE_PATH=…/node_modules)" >&2
fi

# command NAME OUTPUT: the shell command of the one named, its output in OUTPUT.
command() {
    case $1 in
    "lot, every core") echo "'$lot' lot '$work/loans.csv' >'$2'" ;;
    "lot, 1 thread") echo "'$lot' lot --fils 1 '$work/loans.csv' >'$2'" ;;
    "lot --champs taux_periode") echo "'$lot' lot --champs taux_periode '$work/loans.csv' >'$2'" ;;
    "lean_rate, every core") echo "'$build/bench/lean_rate' '$work/loans.csv' >'$2'" ;;
    "numpy, 1 process") echo "'$python' '$here/numpy_rate.py' '$work/loans.csv' >'$2'" ;;
    "numba, every core") echo "'$python' '$here/numba_rate.py' '$work/loans.csv' >'$2'" ;;
    "DuckDB, every core") echo "node '$here/duckdb_rate.cjs' '$work/loans.csv' '$2'" ;;
    esac
}

# The untimed round, and every peer's rates against lot's.
number=0
for name in "$@"; do
    number=$((number + 1))
    sh -c "$(command "$name" "$work/out$number")"
done
awk -F';' 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "taux_periode") column = i } { print $column }' \
    "$work/out1" >"$work/rates"
number=0
for name in "$@"; do
    number=$((number + 1))
    case $name in "lot, "*) continue ;; esac
    if cmp -s "$work/out$number" "$work/rates"; then
        echo "peers.sh: $name: the same rates as lot's taux_periode on all $count loans"
    else
        lines=$(paste -d'|' "$work/rates" "$work/out$number" | awk -F'|' '$1 != $2' | wc -l)
        echo "peers.sh: $name: $lines lines differ from lot's taux_periode" >&2
    fi
done

round=1
while [ "$round" -le "$rounds" ]; do
    number=0
    for name in "$@"; do
        number=$((number + 1))
        start=$(date +%s%N)
        "$timer" -f %M -o "$work/memory" sh -c "$(command "$name" /dev/null)"
        end=$(date +%s%N)
        echo "$(((end - start) / 1000000))" >>"$work/times$number"
        cat "$work/memory" >>"$work/memories$number"
    done
    round=$((round + 1))
done

printf '%-24s %10s %14s %7s %12s\n' "" "median ms" "loans a second" "× lot" "peak memory"
number=0
for name in "$@"; do
    number=$((number + 1))
    median=$(sort -n "$work/times$number" | sed -n "$(((rounds + 1) / 2))p")
    memory=$(sort -n "$work/memories$number" | tail -n 1)
    [ "$number" -gt 1 ] || lotMedian=$median
    awk -v name="$name" -v ms="$median" -v count="$count" -v lot="$lotMedian" -v kib="$memory" \
        'BEGIN { printf "%-24s %10d %14.0f %7.2f %9.0f MB\n", name, ms, count / (ms / 1000), lot / ms, kib / 1024 }'
done
