#!/usr/bin/env python3
"""Each command of the program beside its floor, the least work the machine
can do for it (the floor_* programs of this folder), timed as whole
processes in the same run on data files of 1,000, 4,000 and 16,380
receipts. After a warm-up the command and its floor run in turns, so that
both meet the same load; the table gives the medians, their ratio and the
ratio's target, and below it the spread of the run. Between the pairs the
command runs once more with its output kept, which must be the same at
every run; the file an import makes must export the CSV it imported.
Prints figures; asserts nothing.

Usage: floors.py [BUILD [N ...]]"""
import csv as csv_module
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from exchange import resetter

SIZES = (1000, 4000, 16380)
WARM_UP = 3
PAIRS = 21
TARGETS = {"import": 2.0, "import mapped": 2.0, "export": 2.0, "journal": 1.5, "accounts": 1.7}
# The import of a bank's export: the same rows under other column names and
# in another order, dates month first, amounts with a sign and separators,
# and a balance column the import ignores.
BANK_COLUMNS = ("date=Posted,account=Ref,name=Description,amount=Amount,address=Memo,"
                "category=Type,payment=Method")
NAME = "AT199207.RCT"

DEVNULL = os.open(os.devnull, os.O_WRONLY)


def timed(argv):
    """Milliseconds of the whole process, its output to /dev/null."""
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, DEVNULL, 1)])
    _, status, _ = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{' '.join(argv)}: exit status {os.waitstatus_to_exitcode(status)}")
    return elapsed * 1000


def output(argv):
    return subprocess.run(argv, check=True, stdout=subprocess.PIPE).stdout


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Case:
    """A command and its floor on one data file. reset() puts the files back
    as each run expects them; made() is what a run made besides its output."""

    def __init__(self, name, command, floor, reset=None, made=None):
        self.name, self.command, self.floor = name, command, floor
        self.reset = reset or (lambda: None)
        self.made = made or (lambda: b"")
        self.cmd_ms, self.floor_ms = [], []
        self.outputs = set()

    def run(self, which):
        self.reset()
        return timed(which)

    def check(self):
        self.reset()
        self.outputs.add(output(self.command) + b"\0" + self.made())


def bank_csv(source, target):
    """The rows of the export's CSV as a bank writes them."""
    with open(source, newline="", encoding="utf-8") as f:
        rows = list(csv_module.reader(f))
    with open(target, "w", newline="", encoding="utf-8") as f:
        out = csv_module.writer(f, lineterminator="\r\n")
        out.writerow(["Balance", "Posted", "Description", "Ref", "Amount", "Memo", "Method",
                      "Type"])
        balance = 0.0
        for date, account, name, amount, address, category, payment in rows[1:]:
            y, m, d = date.split("-")
            balance += float(amount)
            out.writerow([f"{balance:.2f}", f"{m}/{d}/{y}", name, account,
                          f"${float(amount):,.2f}", address, payment, category])


def cases(binary, floors, work, n, notes):
    """The five cases on a data file of n receipts, made in work."""
    full = os.path.join(work, "full")
    into = os.path.join(work, "into")
    os.makedirs(full)
    os.makedirs(into)
    subprocess.run([os.path.join(floors, "bench_list_window"), "--make-data-file", full, str(n)],
                   check=True, stdout=subprocess.DEVNULL)
    data = os.path.join(full, NAME)
    csv = os.path.join(work, "rows.csv")
    subprocess.run([binary, "export", data, "-o", csv], check=True)
    subprocess.run([binary, "new", "--business", "Acme Tools", "--year", "1992", "--month", "7"],
                   cwd=into, check=True, stdout=subprocess.DEVNULL)
    target = os.path.join(into, NAME)
    fresh = resetter(target)

    # The floor of the import is handed the file the import makes.
    fresh()
    subprocess.run([binary, "import", target, csv], check=True, stdout=subprocess.DEVNULL)
    final = os.path.join(work, "final.rct")
    shutil.copyfile(target, final)
    if output([binary, "export", target]) != read(csv):
        notes.append(f"import N={n}: the file it made does not export the CSV it imported")

    bank = os.path.join(work, "bank.csv")
    bank_csv(csv, bank)
    mapped = [binary, "import", target, bank, "--columns", BANK_COLUMNS, "--date-format",
              "month-first"]
    fresh()
    subprocess.run(mapped, check=True, stdout=subprocess.DEVNULL)
    if read(target) != read(final):
        notes.append(f"import mapped N={n}: the file it made is not the plain import's")

    report = os.path.join(floors, "floor_report")
    made = [
        Case("import", [binary, "import", target, csv],
             [os.path.join(floors, "floor_import"), target, final], fresh, lambda: read(target)),
        Case("import mapped", mapped,
             [os.path.join(floors, "floor_import"), target, final], fresh, lambda: read(target)),
        Case("export", [binary, "export", data], [os.path.join(floors, "floor_export"), data]),
        Case("journal", [binary, "journal", data], [report, "journal", data]),
        Case("accounts", [binary, "accounts", data], [report, "accounts", data]),
    ]
    for c in made[3:]:
        if output(c.command) != output(c.floor):
            notes.append(f"{c.name} N={n}: the floor does not print the report byte for byte")
    return made


def measure(case):
    for _ in range(WARM_UP):
        case.run(case.command)
        case.run(case.floor)
    for _ in range(PAIRS):
        case.cmd_ms.append(case.run(case.command))
        case.floor_ms.append(case.run(case.floor))
        case.check()


def quartiles(values):
    q = statistics.quantiles(values, n=4)
    return q[0], q[2]


def table(results, sizes):
    group = "cmd ms floor ms ratio"
    print((" " * 15 + "".join(f"{'N=' + str(n):^{len(group)}}   " for n in sizes)).rstrip())
    print(f"{'command':15}" + "".join(group + "   " for _ in sizes) + "target")
    for name, target in TARGETS.items():
        row = f"{name:15}"
        for n in sizes:
            c = results[n][name]
            cmd, floor = statistics.median(c.cmd_ms), statistics.median(c.floor_ms)
            row += f"{cmd:6.2f} {floor:8.2f} {cmd / floor:5.2f}   "
        print(row + f"<= {target}")
    print()
    print("spread: 25th to 75th percentile of the command's and the floor's ms, and of the "
          "ratio of each pair")
    for name in TARGETS:
        row = f"{name:15}"
        for n in sizes:
            c = results[n][name]
            ratios = [a / b for a, b in zip(c.cmd_ms, c.floor_ms)]
            row += ("{:.1f}-{:.1f} {:.2f}-{:.2f} {:.2f}-{:.2f}".format(
                *quartiles(c.cmd_ms), *quartiles(c.floor_ms), *quartiles(ratios))).ljust(33)
        print(row.rstrip())


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    sizes = [int(a) for a in sys.argv[2:]] or list(SIZES)
    binary = os.path.abspath(os.path.join(build, "tillwrt"))
    floors = os.path.abspath(os.path.join(build, "bench"))
    work = tempfile.mkdtemp(prefix="tillwrt-floors-")
    notes = []
    load = os.getloadavg()[0]
    try:
        results = {}
        for n in sizes:
            made = cases(binary, floors, os.path.join(work, str(n)), n, notes)
            for c in made:
                measure(c)
                if len(c.outputs) != 1:
                    notes.append(f"{c.name} N={n}: the output differs between runs")
            results[n] = {c.name: c for c in made}
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{WARM_UP} pairs of warm-up, then {PAIRS} pairs (command, floor) of each; "
          f"load average {load:.1f} at the start, {os.getloadavg()[0]:.1f} at the end")
    table(results, sizes)
    print()
    print("\n".join(notes) if notes else
          "every command's output was the same at every run, the imported file exports the "
          "CSV imported, and the report floors print the reports byte for byte")


if __name__ == "__main__":
    main()
