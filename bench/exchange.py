#!/usr/bin/env python3
"""Export and import of a full data file (16,380 receipts) from the command
line, timed as whole processes: the export writes the receipts as CSV, the
import adds that CSV to an empty file of the same fiscal year and saves it
with its backup. Prints the wall time and the peak resident memory of each,
and whether the imported file exports the same bytes; asserts nothing."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 20
GNU_TIME = "/usr/bin/time"


def run_once(argv, cwd, before=None):
    """Seconds of the whole process; before() runs first, untimed."""
    if before:
        before()
    start = time.perf_counter()
    proc = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.DEVNULL)
    proc.wait()
    elapsed = time.perf_counter() - start
    if proc.returncode != 0:
        raise SystemExit(f"{' '.join(argv)}: exit status {proc.returncode}")
    return elapsed


def peak_rss(argv, cwd, before=None):
    """The peak resident memory in kB, as GNU time reads it."""
    if not os.access(GNU_TIME, os.X_OK):
        return None
    if before:
        before()
    run = subprocess.run([GNU_TIME, "-f", "%M", *argv], cwd=cwd, check=True,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(run.stderr.split()[-1])


def measure(name, argv, cwd, before=None):
    times = sorted(run_once(argv, cwd, before) * 1000 for _ in range(RUNS))
    rss = peak_rss(argv, cwd, before)
    memory = f"{rss / 1024:5.2f} MiB" if rss else "(no GNU time)"
    print(f"{name:40} median {statistics.median(times):6.2f} ms, best {times[0]:6.2f} ms, "
          f"peak RSS {memory} (target 100 ms)")


def resetter(target):
    """What puts the data file target back as it is now, for an import to run
    again: its bytes, with no backup or half-saved file beside it."""
    with open(target, "rb") as f:
        kept = f.read()

    def reset():
        with open(target, "wb") as f:
            f.write(kept)
        for ext in (".BAK", ".$$$"):
            try:
                os.remove(target[:-4] + ext)
            except FileNotFoundError:
                pass

    return reset


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    binary = os.path.abspath(os.path.join(build, "tillwrt"))
    maker = os.path.abspath(os.path.join(build, "bench", "bench_list_window"))
    work = tempfile.mkdtemp(prefix="tillwrt-bench-")
    full = os.path.join(work, "full")
    into = os.path.join(work, "into")
    os.makedirs(full)
    os.makedirs(into)
    try:
        subprocess.run([maker, "--make-data-file", full], check=True, stdout=subprocess.DEVNULL)
        csv = os.path.join(work, "receipts.csv")
        measure("export 16,380 receipts", [binary, "export", "AT199207.RCT", "-o", csv], full)
        print(f"{'':40} {os.path.getsize(csv):,} bytes of CSV")

        made = subprocess.run([binary, "new", "--business", "Acme Tools", "--year", "1992",
                               "--month", "7"], cwd=into, check=True, capture_output=True,
                              text=True).stdout.strip()
        measure("import 16,380 receipts into an empty file", [binary, "import", made, csv],
                into, resetter(os.path.join(into, made)))
        again = os.path.join(work, "again.csv")
        subprocess.run([binary, "export", made, "-o", again], cwd=into, check=True)
        with open(csv, "rb") as a, open(again, "rb") as b:
            same = a.read() == b.read()
        print(f"{'':40} the imported file exports {'the same' if same else 'OTHER'} bytes")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
