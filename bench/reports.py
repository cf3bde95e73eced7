#!/usr/bin/env python3
"""Each report of a full data file (16,380 receipts) from the command line,
timed as a whole process: start, reading the file, the report and exit. The
output goes to a file, as it would to a printer. Prints the wall time and the
peak resident memory of each; asserts nothing."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 20
REPORTS = {
    "journal, detail only": ["journal"],
    "journal, every option": ["journal", "--detail", "--address", "--by-day", "--by-month",
                              "--by-quarter", "--by-category"],
    "accounts, detail only": ["accounts"],
    "accounts, detail and address": ["accounts", "--detail", "--address"],
    "cash report": ["cash", "--date", "07/01/1992", "--ones", "1,000"],
}


GNU_TIME = "/usr/bin/time"


def command(binary, work, words):
    return [binary, words[0], "AT199207.RCT", *words[1:], "-o", os.path.join(work, "out.prn")]


def run_once(binary, work, words):
    """Seconds of the whole process."""
    start = time.perf_counter()
    pid = os.posix_spawn(binary, command(binary, work, words), os.environ)
    _, status, _ = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{' '.join(words)}: exit status {status}")
    return elapsed


def peak_rss(binary, work, words):
    """The peak resident memory in kB, as GNU time reads it: a child of this
    script would count the script's own memory, which it shares until exec."""
    if not os.access(GNU_TIME, os.X_OK):
        return None
    run = subprocess.run([GNU_TIME, "-f", "%M", *command(binary, work, words)],
                         check=True, capture_output=True, text=True)
    return int(run.stderr.split()[-1])


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    binary = os.path.abspath(os.path.join(build, "tillwrt"))
    maker = os.path.abspath(os.path.join(build, "bench", "bench_list_window"))
    work = tempfile.mkdtemp(prefix="tillwrt-bench-")
    cwd = os.getcwd()
    try:
        subprocess.run([maker, "--make-data-file", work], check=True, stdout=subprocess.DEVNULL)
        os.chdir(work)
        for name, words in REPORTS.items():
            times = sorted(run_once(binary, work, words) * 1000 for _ in range(RUNS))
            size = os.path.getsize(os.path.join(work, "out.prn"))
            rss = peak_rss(binary, work, words)
            memory = f"{rss / 1024:5.2f} MiB" if rss else "(no GNU time)"
            print(f"{name:30} median {statistics.median(times):6.2f} ms, "
                  f"best {times[0]:6.2f} ms, peak RSS {memory}, {size:,} bytes "
                  "(targets 20 ms, 8 MiB)")
    finally:
        os.chdir(cwd)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
