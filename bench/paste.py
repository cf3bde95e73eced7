#!/usr/bin/env python3
"""Typed-text throughput of the real program on a pseudo-terminal: 100 KB of
plain keys (a paste into a terminal without bracketed paste) written at once,
then Alt-X; the time until the program has handled it all and exited.
Prints figures; asserts nothing."""
import os
import pty
import select
import statistics
import sys
import time

SIZE = 100 * 1024
TEXT = (b"the quick brown fox jumps over the lazy dog 0123456789 " * (SIZE // 55 + 1))[:SIZE]


def drain(fd, until=None, timeout=5.0):
    buf = b""
    deadline = time.time() + timeout
    while time.time() < deadline:
        r, _, _ = select.select([fd], [], [], 0.05)
        if r:
            try:
                buf += os.read(fd, 65536)
            except OSError:
                return buf, True
            if until and until in buf:
                return buf, False
    return buf, False


def end_program(pid, fd, seconds=5.0):
    """Waits for the program to end, reading what it writes, and kills it
    after seconds; closes its terminal."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        drain(fd, timeout=0.05)
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            break
    else:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
    os.close(fd)


def run_once(binary):
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", COLUMNS="80", LINES="25")
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(binary, [binary], env)
    drain(fd, until=b" Menu")
    os.write(fd, b"\r")  # close the About box
    drain(fd, timeout=0.3)
    start = time.perf_counter()
    data = TEXT + b"\x1bx"
    sent = 0
    while sent < len(data):
        _, w, _ = select.select([fd], [fd], [], 1)
        if w:
            sent += os.write(fd, data[sent:sent + 4096])
        else:
            drain(fd, timeout=0.01)
        drain(fd, timeout=0)
    while True:
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        _, eof = drain(fd, timeout=0.01)
        if time.perf_counter() - start > 60:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            return None
    elapsed = time.perf_counter() - start
    os.close(fd)
    return elapsed


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    binary = sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, "tillwrt")
    binary = os.path.abspath(binary)
    times = [t * 1000 for t in (run_once(binary) for _ in range(5)) if t is not None]
    if times:
        print(f"100 KB of typed keys handled and drawn: median {statistics.median(times):.1f} ms, "
              f"min {min(times):.1f} ms, max {max(times):.1f} ms over {len(times)} runs "
              f"(target: 200 ms)")
    else:
        print("100 KB of typed keys: the program did not finish")


if __name__ == "__main__":
    main()
