#!/usr/bin/env python3
"""Start-up to first complete frame of the real program on a pseudo-terminal,
and its CPU use while it sits idle. Prints figures; asserts nothing."""
import os
import pty
import select
import statistics
import sys
import time

from paste import end_program

MARK = b" Menu"  # the end of the status line, the last row of the first frame


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def run_once(binary, idle_seconds=0.0):
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", COLUMNS="80", LINES="25")
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(binary, [binary], env)
    buf = b""
    first = None
    while first is None:
        r, _, _ = select.select([fd], [], [], 5)
        if not r:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        buf += chunk
        if MARK in buf:
            first = time.perf_counter() - start
    idle_cpu = None
    if idle_seconds and first is not None:
        time.sleep(0.2)
        before = cpu_ticks(pid)
        time.sleep(idle_seconds)
        idle_cpu = (cpu_ticks(pid) - before) / os.sysconf("SC_CLK_TCK")
    os.write(fd, b"\r")       # close the About box
    time.sleep(0.05)
    os.write(fd, b"\x1bx")    # Alt-X
    end_program(pid, fd)
    return first, idle_cpu


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    binary = os.path.abspath(os.path.join(build, "tillwrt"))
    times = []
    for _ in range(20):
        t, _ = run_once(binary)
        if t is not None:
            times.append(t * 1000)
    _, idle = run_once(binary, idle_seconds=3.0)
    if times:
        print(f"start-up to first frame: median {statistics.median(times):.2f} ms, "
              f"min {min(times):.2f} ms, max {max(times):.2f} ms over {len(times)} runs "
              f"(target: 10 ms)")
    else:
        print("start-up to first frame: no frame seen")
    print(f"CPU used while idle for 3 s: {idle if idle is not None else 'n/a'} s (target: 0)")


if __name__ == "__main__":
    main()
