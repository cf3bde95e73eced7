#!/usr/bin/env bash
# Printer destinations that would hold a report up for ever: a command that
# never reads, one that reads but never ends, and a named pipe that nobody
# reads. Esc in the progress window gives the report up with a box that says
# what it waited for, and the program answers again; SIGTERM and SIGHUP end
# it while it prints, the terminal restored and the command ended with it.
# A command that cannot be started for want of a temporary file says so.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1
work="$E2E_DIR/work"
data="$work/AT199207.RCT"
. "$here/list_lib.sh"

# A sleep of a length no other test uses, to be found by its command line;
# the fraction is this run's, as the same test may run in another tree.
sleeper="sleep 100007.$$"
sleeping() { pgrep -f "^$sleeper\$" >/dev/null; }
awake() { ! sleeping; }
# The journal on LPT1, the dialog's default.
journal() {
    e2e_keys M-r
    e2e_wait "Receipts by Account" || return 1
    e2e_keys Home Enter
    e2e_wait "Print Tillwright" || return 1
    e2e_keys Enter
}
printing() { e2e_wait "Printing ..."; }
# The program answers: the File menu opens and closes.
answers() {
    e2e_keys M-f && e2e_wait "Change directory..." && e2e_keys Escape &&
        e2e_wait_gone "Change directory..."
}

# A year of more receipts than a pipe holds of their journal.
mkdir -p "$work"
(
    cd "$work" && "$bin" new --business "Acme Tools" --year 1992 --month 7 >/dev/null &&
        {
            echo "date,account,name,amount,address,category,payment"
            for ((i = 1; i <= 1500; i++)); do
                echo "1992-08-0$((i % 9 + 1)),$((i % 500)),Customer $i,1$i.25,,Cash Sales,Cash"
            done
        } >rows.csv && "$bin" import AT199207.RCT rows.csv >/dev/null
) || { echo "not ok - the data file could not be made"; exit 1; }
mkfifo "$work/fifo"

# ---- Esc in the progress window, for each way of holding the report up.
check_esc() {
    local name=$1 setting=$2 awaited=$3 why="stopped with Esc while waiting for $3"
    e2e_start "$bin" 80 25 "TILLWRT_LPT1=$(printf '%q' "$setting")"
    started
    opened
    journal
    e2e_check "$name: the report is printing" printing
    e2e_check "$name: the window tells of the wait and the way out" \
        e2e_wait "Waiting for $awaited."
    e2e_check "$name: ... Esc first" e2e_wait "Esc stops printing."
    e2e_keys Escape
    e2e_check "$name: Esc gives it up and says why" box Error "Cannot print to $setting: $why"
    answer Enter
    e2e_check "$name: the progress window is gone" e2e_wait_gone "Printing ..."
    e2e_check "$name: the program answers" answers
    e2e_check "$name: the command is ended" e2e_until awake
    e2e_keys M-x
    e2e_check "$name: and ends as ever" test "$(e2e_wait_exit)" = 0
    e2e_tmux kill-server >/dev/null 2>&1
}
check_esc "a command that never reads" "|$sleeper" "sleep to read the report"
check_esc "a command that never ends" "|sh -c \"cat >/dev/null; $sleeper\"" "sh to end"

# ---- a named pipe without a reader fails at once.
# Named from the work directory: the box has room for a short name only,
# and the full one grows with TMPDIR.
e2e_start "$bin" 80 25 "TILLWRT_LPT1=fifo"
started
opened
journal
e2e_check "a named pipe nobody reads says so" \
    box Error "Cannot print to fifo: no program reads from this named pipe"
answer Enter
e2e_check "and the program answers" answers
e2e_keys M-x
e2e_check "and ends as ever" test "$(e2e_wait_exit)" = 0
e2e_tmux kill-server >/dev/null 2>&1

# ---- a command whose error output has nowhere to go never ran: the box
# names the directory, not the command.
e2e_start "$bin" 80 25 "TILLWRT_LPT1=\|cat" "TMPDIR=/nonexistent/tmp"
started
opened
journal
e2e_check "a missing TMPDIR is named as the cause" box Error "Cannot print to |cat: \
cannot make a temporary file in /nonexistent/tmp (TMPDIR): No such file or directory"
answer Enter
e2e_keys M-x
e2e_check "and the program ends as ever" test "$(e2e_wait_exit)" = 0
e2e_tmux kill-server >/dev/null 2>&1

# ---- SIGTERM and SIGHUP while the report waits: the program ends with the
# signal's status, the terminal as the shell had it, the command ended, and
# the data file free for the next program.
for sig in TERM HUP; do
    e2e_start "$bin" 80 25 "TILLWRT_LPT1=$(printf '%q' "|$sleeper")"
    started
    opened
    journal
    printing
    e2e_until sleeping
    kill -s "$sig" "$(e2e_pid)"
    rc=$(e2e_wait_exit 5)
    e2e_check "SIG$sig while printing ends it with $((128 + $(kill -l "$sig")))" \
        test "$rc" = $((128 + $(kill -l "$sig")))
    e2e_check "SIG$sig while printing: terminal restored" wait_modes "$SHELL_MODES"
    e2e_check "SIG$sig while printing: the command is ended" e2e_until awake
    e2e_check "SIG$sig while printing: the data file is free" \
        flock -n "$data" true
    e2e_tmux kill-server >/dev/null 2>&1
done

e2e_done
