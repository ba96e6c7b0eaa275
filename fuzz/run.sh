#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets and runs them all side by side, each for SECONDS
# (60 by default), starting from the seeds in fuzz/corpus. What a run learns
# stays in build/fuzz/corpus; an input that breaks a promise is written to
# build/fuzz/ as crash-* and the script fails.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)"

# One target for each fuzz/*_fuzzer.cpp.
targets=""
for source in fuzz/*_fuzzer.cpp; do
    name=${source#fuzz/}
    targets="$targets ${name%_fuzzer.cpp}"
done
for target in $targets; do
    mkdir -p "build/fuzz/corpus/$target"
    build/fuzz/fuzz/${target}_fuzzer -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix=build/fuzz/ "build/fuzz/corpus/$target" "fuzz/corpus/$target" \
        >"build/fuzz/$target.log" 2>&1 &
    eval "pid_$target=$!"
done

status=0
for target in $targets; do
    if eval "wait \$pid_$target"; then result=passed; else result=FAILED; status=1; fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/$target.log")
    echo "$target: $result, ${runs:-?} executions, $(ls "build/fuzz/corpus/$target" | wc -l) inputs in the corpus"
    [ "$result" = passed ] || tail -n 40 "build/fuzz/$target.log"
done
exit $status
