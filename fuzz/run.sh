#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for the given number of seconds each.
set -euo pipefail
build=${1:-build-fuzz}
secs=${2:-600}
here=$(cd "$(dirname "$0")" && pwd)
status=0
for t in "$build"/fuzz/fuzz_*; do
    [ -x "$t" ] || continue
    n=$(basename "$t")
    corpus="$here/corpus-$n"
    mkdir -p "$corpus"
    seeds="$here/seeds/$n"
    echo "== $n for ${secs}s"
    if [ -d "$seeds" ]; then
        "$t" -max_total_time="$secs" -max_len=65536 "$corpus" "$seeds" || status=1
    else
        "$t" -max_total_time="$secs" -max_len=65536 "$corpus" || status=1
    fi
done
exit $status
