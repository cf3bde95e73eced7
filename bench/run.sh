#!/usr/bin/env bash
# Runs every benchmark program of a build and the measurements of the real
# program, then the table of each command beside its floor. With "floors"
# after the build (bash bench/run.sh build floors) only the table is made.
set -euo pipefail
build=${1:-build}
here=$(dirname "$0")
case "${2:-}" in
floors)
    python3 "$here/floors.py" "$build"
    exit
    ;;
"") ;;
*)
    echo "usage: bench/run.sh [BUILD [floors]]" >&2
    exit 2
    ;;
esac
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.2
done
echo "== start-up and idle"
python3 "$here/startup.py" "$build"
echo "== typed-text throughput"
python3 "$here/paste.py" "$build"
echo "== list window with a full data file"
python3 "$here/list_window.py" "$build"
echo "== the reports of a full data file from the command line"
python3 "$here/reports.py" "$build"
echo "== a report window of a full data file beside the command line's report"
python3 "$here/report_window.py" "$build"
echo "== export and import of a full data file from the command line"
python3 "$here/exchange.py" "$build"
echo "== each command beside its floor, the least work it could be done with"
python3 "$here/floors.py" "$build"
