#!/usr/bin/env bash
# Runs every benchmark program of a build and the measurements of the real program.
set -euo pipefail
build=${1:-build}
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.2
done
echo "== start-up and idle"
python3 "$(dirname "$0")/startup.py" "$build"
echo "== typed-text throughput"
python3 "$(dirname "$0")/paste.py" "$build"
echo "== list window with a full data file"
python3 "$(dirname "$0")/list_window.py" "$build"
echo "== the reports of a full data file from the command line"
python3 "$(dirname "$0")/reports.py" "$build"
echo "== export and import of a full data file from the command line"
python3 "$(dirname "$0")/exchange.py" "$build"
