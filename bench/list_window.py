#!/usr/bin/env python3
"""The real program on a pseudo-terminal opening a full data file (16,380
receipts) with File, Open: the time from the Enter that accepts the file name
to the first key line of the list window on the terminal, and the program's
resident memory with the file open. Prints figures; asserts nothing."""
import os
import pty
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from paste import drain, end_program

F3 = b"\x1bOR"
FIRST_KEY = b"1992/07/01"  # the first receipt's date, the top line of the key list
RUNS = 10


def status(pid):
    """The memory lines of /proc/PID/status, in kB."""
    figures = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM", "RssAnon", "RssFile", "RssShmem"):
                figures[key] = int(value.split()[0])
    return figures


def quit_program(pid, fd):
    os.write(fd, b"\x1bx")  # Alt-X; the file is not modified, so nothing is asked
    end_program(pid, fd)


def run_once(binary, work):
    """Seconds from Enter to the first key line, and the memory before and
    after the file was opened; None for what was not seen."""
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", COLUMNS="80", LINES="25")
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.execve(binary, [binary], env)
    drain(fd, until=b" Menu")
    os.write(fd, b"\r")  # close the About box
    drain(fd, timeout=0.3)
    before = status(pid)
    os.write(fd, F3)
    drain(fd, until=b"Open File")
    os.write(fd, b"AT199207.RCT")
    drain(fd, timeout=0.3)
    start = time.perf_counter()
    os.write(fd, b"\r")
    buf, _ = drain(fd, until=FIRST_KEY)
    shown = time.perf_counter() - start if FIRST_KEY in buf else None
    drain(fd, timeout=0.3)  # the frame is complete and the program waits
    after = status(pid) if shown is not None else None
    quit_program(pid, fd)
    return shown, before, after


def mib(kb):
    return kb / 1024


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    binary = os.path.abspath(os.path.join(build, "tillwrt"))
    maker = os.path.abspath(os.path.join(build, "bench", "bench_list_window"))
    work = tempfile.mkdtemp(prefix="tillwrt-bench-")
    try:
        subprocess.run([maker, "--make-data-file", work], check=True, stdout=subprocess.DEVNULL)
        results = [run_once(binary, work) for _ in range(RUNS)]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    times = [t * 1000 for t, _, _ in results if t is not None]
    if times:
        print(f"Enter in File, Open to the first key line of 16,380 receipts: "
              f"median {statistics.median(times):.2f} ms, min {min(times):.2f} ms, "
              f"max {max(times):.2f} ms over {len(times)} runs (target: 50 ms)")
    else:
        print("opening a full data file: the list window was not seen")
        return
    # The last run that opened the file; its figures are those of a typical run.
    before, after = next((b, a) for t, b, a in reversed(results) if a is not None)
    print(f"resident memory with the file open: VmRSS {mib(after['VmRSS']):.2f} MiB "
          f"(target: 8 MiB); peak {mib(after['VmHWM']):.2f} MiB; "
          f"anonymous {mib(after['RssAnon']):.2f} MiB, file-backed {mib(after['RssFile']):.2f} MiB")
    print(f"resident memory before File, Open: VmRSS {mib(before['VmRSS']):.2f} MiB; "
          f"the open file adds {mib(after['VmRSS'] - before['VmRSS']):.2f} MiB")


if __name__ == "__main__":
    main()
