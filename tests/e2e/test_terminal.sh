#!/usr/bin/env bash
# The terminal as the program finds and leaves it: terminals it cannot use,
# output it cannot write, stops and continues, signals that end it, a screen
# that shrinks and grows, clicks of the other buttons, pasted text, and the
# help file beside a program whose directory has a colon in its name.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1

# ---- terminals the program cannot run on: one line and exit code 3.
refused() {
    local name=$1 says=$2
    shift 2
    e2e_tmux kill-server >/dev/null 2>&1
    rm -f "$E2E_DIR/rc" "$E2E_DIR/err"
    e2e_tmux new-session -d -s main -x 80 -y 25 \
        "env $* '$bin' 2>'$E2E_DIR/err'; echo \$? > '$E2E_DIR/rc'; sleep 600"
    local rc
    rc=$(e2e_wait_exit 5)
    e2e_check "$name: exit code 3" test "$rc" = 3
    e2e_check "$name: says so" grep -qF "$says" "$E2E_DIR/err"
    e2e_check "$name: one line" test "$(wc -l <"$E2E_DIR/err")" = 1
}
refused "unknown TERM" 'unknown terminal type "foobar"' TERM=foobar
refused "empty TERM" "TERM is not set" TERM=
refused "unset TERM" "TERM is not set" -u TERM
refused "dumb terminal" '"dumb" cannot place the cursor' TERM=dumb
e2e_tmux kill-server >/dev/null 2>&1
"$bin" </dev/null >/dev/null 2>"$E2E_DIR/err"; rc=$?
e2e_check "no terminal: exit code 3" test "$rc" = 3
e2e_check "no terminal: says so" grep -q "needs a terminal" "$E2E_DIR/err"

# ---- output that cannot be written is an error.
"$bin" --help >/dev/full 2>"$E2E_DIR/err"; rc=$?
e2e_check "--help to a full disk exits 1" test "$rc" = 1
e2e_check "--help to a full disk says why" grep -q "cannot write" "$E2E_DIR/err"
"$bin" --version >/dev/full 2>/dev/null; rc=$?
e2e_check "--version to a full disk exits 1" test "$rc" = 1

# ---- stopped and continued from a shell with job control.
e2e_tmux new-session -d -s main -x 80 -y 25 -c "$E2E_DIR" \
    "env -i PATH='$PATH' HOME='$E2E_DIR' LANG=C.UTF-8 TERM=xterm-256color PS1='$ ' bash --norc --noprofile -i"
e2e_tmux set-option -t main -g status off >/dev/null
# The prompt "$ " shows as "$": the screen is read without trailing blanks.
prompt() { e2e_screen | grep -qxF '$'; }
e2e_until -w "the shell's prompt" prompt
e2e_keys -l "sh -c 'echo \$\$ > $E2E_DIR/pid; exec $bin'"
e2e_keys Enter
e2e_check "started under an interactive shell" e2e_wait "Tillwright 1.1"
e2e_keys Enter
e2e_wait_gone "Tillwright 1.1"
e2e_check "program modes while it runs" wait_modes "$PROGRAM_MODES"
pid=$(e2e_pid)

kill -TSTP "$pid"
e2e_check "SIGTSTP stops it" e2e_wait "Stopped"
e2e_check "stopped: mouse, keypad and alternate screen off, cursor on" wait_modes "$SHELL_MODES"
e2e_keys -l "fg"
e2e_keys Enter
e2e_check "continued: the screen is repainted" e2e_wait "F10 Menu"
e2e_check "continued: the program's modes are back" wait_modes "$PROGRAM_MODES"
e2e_keys F10 Enter
e2e_wait "About..."
e2e_keys KPEnter
e2e_check "keypad Enter works after fg" e2e_wait "Tillwright 1.1"
e2e_keys Enter
e2e_wait_gone "Tillwright 1.1"
sgr 0 5 1 M
sgr 0 5 1 m
e2e_check "mouse works after fg" e2e_wait "Change directory..."
e2e_keys Escape
e2e_wait_gone "Change directory..."

e2e_tmux clear-history -t main
e2e_keys C-z
e2e_check "Ctrl-Z stops it" e2e_wait "Stopped"
e2e_check "Ctrl-Z: shell modes" wait_modes "$SHELL_MODES"
e2e_keys -l "fg"
e2e_keys Enter
e2e_check "continued after Ctrl-Z" wait_modes "$PROGRAM_MODES"

kill -STOP "$pid"
e2e_wait "Stopped"
e2e_keys -l "reset_modes=1; printf '\\033[?1l\\033>'; fg"
e2e_keys Enter
e2e_check "continued after SIGSTOP: the program's modes are back" wait_modes "$PROGRAM_MODES"
e2e_check "continued after SIGSTOP: repainted" e2e_wait "F10 Menu"
e2e_keys M-x
gone() { ! kill -0 "$pid" 2>/dev/null; }
e2e_check "Alt-X still ends it after all that" e2e_until -w "process $pid to end" gone
e2e_check "shell modes after the exit" wait_modes "$SHELL_MODES"
e2e_tmux kill-server >/dev/null 2>&1

# ---- signals that end the program: the terminal is restored first, and the
# exit status is the signal's.
for sig in QUIT PIPE USR1 USR2 ALRM TRAP SYS XCPU XFSZ VTALRM PROF RTMIN; do
    e2e_start "$bin" 80 25
    e2e_wait "Tillwright 1.1"
    kill -s "$sig" "$(e2e_pid)"
    rc=$(e2e_wait_exit 5)
    num=$(kill -l "$sig")
    e2e_check "SIG$sig ends it with $((128 + num))" test "$rc" = $((128 + num))
    e2e_check "SIG$sig: terminal restored" wait_modes "$SHELL_MODES"
    e2e_tmux kill-server >/dev/null 2>&1
done

# ---- shrinking and growing: every view comes back whole.
e2e_start "$bin" 80 25
e2e_wait "Tillwright 1.1"
about_box() {
    [[ "$(e2e_cells 7 20 40)" == ╔*Information*╗ ]] && [[ "$(e2e_cells 16 20 40)" == ╚*╝ ]] &&
        [[ "$(e2e_cells 14 20 40)" == *OK* ]] && [[ "$(e2e_cells 9 20 40)" == ║*Tillwright\ 1.1*║ ]]
}
# At 20x5 the status line starts the last row, where the larger screen cut
# down shows the desktop or a menu: the program has drawn the small screen.
small() { [ "$(e2e_cells 4 0 3)" = " Al" ]; }
# shrink_and_back: the screen shrinks to 20x5 and grows back to 80x25 once
# the program has drawn it small.
shrink_and_back() {
    e2e_tmux resize-window -t main -x 20 -y 5
    e2e_until -w "the screen drawn at 20x5" small || e2e_fail "the screen is drawn at 20x5"
    e2e_tmux resize-window -t main -x 80 -y 25
}
shrink_and_back
e2e_check "About box whole and centred after a shrink to 20x5 and back" e2e_until about_box
e2e_tmux resize-window -t main -x 120 -y 40
corner_at() { test "$(e2e_cells "$2" "$1" 1)" = "╔"; }
e2e_check "About box centred at 120x40" e2e_until corner_at 40 15
e2e_tmux resize-window -t main -x 80 -y 25
e2e_until about_box
e2e_keys Enter
e2e_wait_gone "Tillwright 1.1"
e2e_keys M-f
e2e_wait "Change directory..."
file_menu() {
    [[ "$(e2e_cells 1 3 23)" == ┌*┐ ]] && [[ "$(e2e_cells 8 3 23)" == └*┘ ]] &&
        [[ "$(e2e_cells 7 3 23)" == │\ Exit*Alt-X\ │ ]]
}
e2e_check "File menu drawn" file_menu
shrink_and_back
e2e_check "File menu whole after a shrink to 20x5 and back" e2e_until file_menu
e2e_keys Escape
e2e_tmux kill-server >/dev/null 2>&1

# ---- a window in the lower right of a large screen stays in sight when the
# screen shrinks, and goes back to its place when it grows again.
e2e_start "$bin" 132 43
e2e_wait "Tillwright 1.1"
e2e_keys Enter
e2e_wait_gone "Tillwright 1.1"
e2e_keys M-Space
e2e_wait "Calculator"
e2e_keys c
e2e_wait "Calculator ═"
# The calculator, 24 by 15 at (5,4), moved to the desktop's lower right
# corner: columns 108 to 131, rows 27 to 41.
e2e_keys C-F5
e2e_keys -N 103 Right
e2e_keys -N 23 Down
e2e_keys Enter
# calc_at X Y: the calculator's active frame has its corner at (X,Y).
calc_at() { e2e_until -w "the calculator's corner at ($1,$2)" corner_at "$1" "$2"; }
# calc_shows X Y TEXT: the display of the calculator at (X,Y) shows TEXT.
display_is() { [ "$(e2e_cells $(($2 + 2)) $(($1 + 3)) 18 | sed 's/^ *//; s/ *$//')" = "$3" ]; }
calc_shows() { e2e_until -w "the calculator at ($1,$2) to show $3" display_is "$@"; }
e2e_check "moved to the lower right of 132x43" calc_at 108 27
e2e_tmux resize-window -t main -x 80 -y 25
e2e_check "after a shrink to 80x25 it is in the lower right" calc_at 56 9
e2e_keys -l "7"
e2e_check "and takes the keys in sight" calc_shows 56 9 "7"
e2e_tmux resize-window -t main -x 20 -y 10
e2e_check "larger than a 20x10 screen, its corner is at the desktop's" calc_at 0 1
e2e_tmux resize-window -t main -x 132 -y 43
e2e_check "grown back to 132x43 it has its place again" calc_at 108 27
e2e_check "with its display as it was" calc_shows 108 27 "7"
e2e_keys M-x
e2e_wait_exit 5 >/dev/null
e2e_tmux kill-server >/dev/null 2>&1

# ---- right and middle clicks do nothing, inside menus too.
e2e_start "$bin" 80 25
e2e_wait "Tillwright 1.1"
e2e_keys Enter
e2e_wait_gone "Tillwright 1.1"
e2e_keys F10 Enter
e2e_wait "About..."
sgr 2 4 3 M
sgr 2 4 3 m
e2e_barrier
e2e_check "right click on About... opens nothing" absent "Tillwright 1.1"
e2e_check "right click leaves the menu open" e2e_wait "Calculator" 1
e2e_keys Escape
e2e_wait_gone "Calculator"
e2e_keys M-f
e2e_wait "Change directory..."
sgr 1 9 8 M
sgr 1 9 8 m
e2e_barrier
e2e_check "middle click on Exit does not quit" e2e_running
e2e_check "middle click leaves the menu open" e2e_wait "Change directory..." 1
sgr 0 9 8 M
sgr 0 9 8 m
rc=$(e2e_wait_exit 5)
e2e_check "a left click on Exit quits" test "$rc" = 0
e2e_tmux kill-server >/dev/null 2>&1

# ---- pasted text is no typing: a pasted k does not press the About box's OK.
e2e_start "$bin" 80 25
e2e_wait "Tillwright 1.1"
e2e_tmux set-buffer -b clip "kkk"
e2e_tmux paste-buffer -p -b clip -t main
e2e_barrier
e2e_check "pasted k presses nothing" e2e_wait "Tillwright 1.1" 1
e2e_keys k
e2e_check "typed k presses OK" e2e_wait_gone "Tillwright 1.1"
e2e_tmux kill-server >/dev/null 2>&1

# ---- the help file beside a program in a directory named with a colon.
odd="$E2E_DIR/tills:2026"
mkdir -p "$odd"
cp "$bin" "$odd/tillwrt"
printf 'x' >"$odd/TILLWRT.HLP"
e2e_start "$odd/tillwrt" 80 25
e2e_wait "Tillwright 1.1"
e2e_keys Enter
e2e_wait_gone "Tillwright 1.1"
e2e_keys F1
# F5 zooms the help window, which the box that says the file is missing
# would not let through.
e2e_barrier F5 "[↕]" ""
e2e_check "help file found beside the program" absent "Could not open help file."
e2e_tmux kill-server >/dev/null 2>&1

e2e_done
