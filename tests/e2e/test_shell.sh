#!/usr/bin/env bash
# The program starts in a real terminal, shows its menus, and exits cleanly.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1

# Command line conventions.
out=$("$bin" --version); rc=$?
e2e_check "--version prints the version" test "$rc" = 0 -a "$out" = "Tillwright 1.1"
"$bin" --help | grep -q "usage: tillwrt"; e2e_check "--help prints usage" test "${PIPESTATUS[0]}" = 0
e2e_check "--help lists exit code 3" grep -qE '^  3 +no usable terminal' <("$bin" --help)
# A word that does not read is named, with the way to the help, and exits 2.
for entry in "--bogus|tillwrt: unknown option '--bogus'|Try 'tillwrt --help'." \
    "bogus|tillwrt: unknown command 'bogus'|Try 'tillwrt --help'." \
    "journal x.RCT --bogus|tillwrt: unknown option '--bogus'|Try 'tillwrt journal --help'." \
    "import --dry-run=yes|tillwrt: option '--dry-run' takes no value|Try 'tillwrt import --help'."; do
    IFS='|' read -r words line1 line2 <<<"$entry"
    # shellcheck disable=SC2086
    "$bin" $words 2>"$E2E_DIR/err" >"$E2E_DIR/out"; rc=$?
    e2e_check "tillwrt $words exits 2" test "$rc" = 2
    e2e_check "tillwrt $words says so in two lines" \
        test "$(cat "$E2E_DIR/err")" = "$line1"$'\n'"$line2"
    e2e_check "tillwrt $words writes nothing to the output" test ! -s "$E2E_DIR/out"
done
# Each command tells of its own options.
for cmd in new export import journal accounts cash; do
    "$bin" "$cmd" --help >"$E2E_DIR/out" 2>"$E2E_DIR/err"; rc=$?
    e2e_check "tillwrt $cmd --help exits 0, silent on the error output" test "$rc" = 0 -a ! -s "$E2E_DIR/err"
    e2e_check "tillwrt $cmd --help prints its synopsis" grep -q "^usage: tillwrt $cmd " "$E2E_DIR/out"
done

# A copy of the program with no help file beside it, for the message F1
# gives then.
lone="$E2E_DIR/lone/tillwrt"
mkdir -p "$E2E_DIR/lone" && cp "$bin" "$lone"
e2e_start "$lone" 80 25

e2e_check "About box shown at start" e2e_wait "Tillwright 1.1"
e2e_check "menu bar" e2e_wait "File  Window  Options  Reports"
e2e_check "status line" test "$(e2e_cells 24 0 71)" = " Alt-X Exit  F1 Help  F2 Save  F3 Open  Alt-F3 Close  F6 Next  F10 Menu"
# The About box is 40 by 10 and centred on the 80 by 23 desktop: columns 20 to 59, rows 7 to 16.
about_top() { [[ "$(e2e_cells "$1" "$2" 40)" == ╔*Information*╗ ]] && [[ "$(e2e_cells $(($1 + 9)) "$2" 40)" == ╚*╝ ]]; }
e2e_check "About box centred" about_top 7 20

e2e_keys Enter
e2e_check "Enter closes the About box" e2e_wait_gone "Tillwright 1.1"

e2e_keys F10 Enter
e2e_check "F10 and Enter open the menu" e2e_wait "About..."
e2e_keys Right
e2e_check "Right walks to File" e2e_wait "Change directory..."
e2e_keys Right Right Right
e2e_check "Reports menu shows its items" e2e_wait "Receipts by Account"
# Dimmed: the report commands are disabled until a file is opened, so their
# items are drawn in dark grey.
dimmed() { e2e_tmux capture-pane -e -p -t main | grep -a "$1" | sed 's/\x1b/ESC/g' | grep -q "ESC\[90m *$1"; }
e2e_check "Reports entries are dimmed" dimmed "Cash Report"
e2e_check "Receipts by Account is dimmed" dimmed "Receipts by Account"
e2e_keys Escape
e2e_check "Esc leaves the menu" e2e_wait_gone "Receipts by Account"

e2e_keys F1
e2e_check "F1 without a help file" e2e_wait "Could not open help file."
e2e_keys Enter
e2e_check "message closes" e2e_wait_gone "Could not open help file."

e2e_keys M-x
rc=$(e2e_wait_exit 5)
e2e_check "Alt-X exits with code 0" test "$rc" = 0
e2e_check "terminal restored after exit" e2e_wait "AFTER-RUN"
e2e_check "screen of the program gone after exit" e2e_wait_gone "F10 Menu"
e2e_tmux kill-server >/dev/null 2>&1

# Another size, and a resize while running.
e2e_start "$bin" 120 40
e2e_check "starts at 120x40" e2e_wait "Tillwright 1.1"
e2e_check "About box centred at 120x40" about_top $((1 + (38 - 10) / 2)) $(((120 - 40) / 2))
e2e_keys Enter
e2e_wait_gone "Tillwright 1.1"
e2e_tmux resize-window -t main -x 90 -y 30
status_at() { [[ "$(e2e_cells "$1" 0 11)" == " Alt-X Exit" ]]; }
e2e_check "status line follows a resize" e2e_until status_at 29
e2e_check "About box gone, desktop redrawn at the new size" test "$(e2e_cells 28 89 1)" = "▒"
e2e_keys C-c
rc=$(e2e_wait_exit 5)
e2e_check "Ctrl-C quits with code 0 and restores the terminal" test "$rc" = 0
e2e_tmux kill-server >/dev/null 2>&1

# Terminated from outside: the terminal is restored and the exit code says so.
e2e_start "$bin" 80 25
e2e_wait "Tillwright 1.1"
kill -TERM "$(e2e_pid)"
rc=$(e2e_wait_exit 5)
e2e_check "SIGTERM ends with 143" test "$rc" = 143
e2e_check "terminal restored after SIGTERM" e2e_wait "AFTER-RUN"
e2e_check "no trace of the program after SIGTERM" e2e_wait_gone "F10 Menu"
e2e_tmux kill-server >/dev/null 2>&1

e2e_done
