#!/usr/bin/env python3
"""The journal of a full data file (16,380 receipts) in a report window,
beside the same journal from the command line: the window's opening (the
report written into memory, merged into screen lines, the window built and
drawn) as bench_report_window times it, and the whole command-line process
(start, reading the file, the report to a file, exit). Prints both medians
and their ratio; asserts nothing."""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 20


def cli_ms(binary, work):
    words = [binary, "journal", "AT199207.RCT", "-o", os.path.join(work, "out.prn")]
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        pid = os.posix_spawn(binary, words, os.environ)
        _, status, _ = os.wait4(pid, 0)
        times.append((time.perf_counter() - start) * 1000)
        if os.waitstatus_to_exitcode(status) != 0:
            raise SystemExit(f"journal: exit status {status}")
    return statistics.median(times)


def window_ms(bench):
    run = subprocess.run([bench, "--benchmark_format=json"], check=True, capture_output=True,
                         text=True)
    for b in json.loads(run.stdout)["benchmarks"]:
        if b["name"].startswith("BM_OpenReportWindow"):
            if b.get("error_occurred"):
                raise SystemExit(f"bench_report_window: {b.get('error_message')}")
            return b["median_ms"]
    raise SystemExit("bench_report_window gave no figure")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    binary = os.path.abspath(os.path.join(build, "tillwrt"))
    bench = os.path.abspath(os.path.join(build, "bench", "bench_report_window"))
    work = tempfile.mkdtemp(prefix="tillwrt-bench-")
    cwd = os.getcwd()
    try:
        maker = os.path.join(os.path.dirname(bench), "bench_list_window")
        subprocess.run([maker, "--make-data-file", work], check=True, stdout=subprocess.DEVNULL)
        os.chdir(work)
        line = cli_ms(binary, work)
        window = window_ms(bench)
        print(f"journal, command line to a file    median {line:6.2f} ms")
        print(f"journal, report window opened      median {window:6.2f} ms")
        print(f"window / command line              {window / line:6.2f} (target at most 2)")
    finally:
        os.chdir(cwd)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
