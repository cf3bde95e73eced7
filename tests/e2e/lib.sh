# Helpers for terminal tests: the real binary in a private tmux server.
# Source this file after setting bin to the program; call e2e_start BINARY
# [WIDTH HEIGHT], then send keys and wait for texts on the screen. Every wait
# goes through e2e_until; a check that something did not happen follows an
# e2e_barrier. list_lib.sh adds the list window's helpers on top.
set -u

# Each e2e_start gets a server of its own: a new session on the socket of a
# server that is still shutting down can die with it.
E2E_SOCKET="tillwrt-e2e-$$-0"
E2E_STARTS=0
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tillwrt-e2e.XXXXXX")
E2E_FAILS=0
E2E_PASSES=0
# The program keeps its settings under the test's directory, never in the
# home of the person who runs the tests.
unset TILLWRT_CONFIG
export XDG_CONFIG_HOME="$E2E_DIR/config"

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

# A server that ends leaves its socket behind, so the sockets go too.
e2e_cleanup() {
    local n=0 sockets
    sockets="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)"
    while [ $n -le $E2E_STARTS ]; do
        tmux -L "tillwrt-e2e-$$-$n" -f /dev/null kill-server >/dev/null 2>&1 || true
        rm -f "$sockets/tillwrt-e2e-$$-$n"
        n=$((n + 1))
    done
    local job
    for job in $(jobs -p); do kill "$job" 2>/dev/null; done
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT
# A test stopped from outside cleans up too.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The session the screen, key and exit helpers work on: main, or another
# program's session chosen with e2e_use.
E2E_TARGET=main

# e2e_file NAME: the file NAME of the target session's program, such as its
# exit code (rc) or process id (pid).
e2e_file() {
    if [ "$E2E_TARGET" = main ]; then echo "$E2E_DIR/$1"; else echo "$E2E_DIR/$1.$E2E_TARGET"; fi
}

# e2e_session NAME BINARY WIDTH HEIGHT ENV...: runs the program in the new
# session NAME of the current server, in E2E_DIR/work.
e2e_session() {
    local name=$1 bin=$2 w=$3 h=$4
    shift 4
    local E2E_TARGET=$name
    local rc pid
    rc=$(e2e_file rc)
    pid=$(e2e_file pid)
    rm -f "$rc" "$pid"
    # The pane outlives the program so that its last screen can be read; the
    # server's end takes the shell and its sleep with it.
    local envs="LANG=C.UTF-8 TERM=xterm-256color TILLWRT_TODAY=1992-07-15 $*"
    e2e_tmux new-session -d -s "$name" -x "$w" -y "$h" -c "$E2E_DIR/work" \
        "echo BEFORE-RUN; sh -c 'echo \$\$ > \"$pid\"; exec env $envs \"$bin\"'; echo \$? > '$rc'; echo AFTER-RUN; sleep 600"
    e2e_tmux set-option -t "$name" -g status off >/dev/null
    e2e_tmux resize-window -t "$name" -x "$w" -y "$h" >/dev/null 2>&1 || true
}

# e2e_start BINARY [WIDTH HEIGHT [ENV...]]: runs the program in a new session
# in E2E_DIR/work; its exit code lands in E2E_DIR/rc.
e2e_start() {
    local bin=$1 w=${2:-80} h=${3:-25}
    shift 3 2>/dev/null || shift $#
    mkdir -p "$E2E_DIR/work"
    E2E_STARTS=$((E2E_STARTS + 1))
    E2E_SOCKET="tillwrt-e2e-$$-$E2E_STARTS"
    E2E_TARGET=main
    e2e_session main "$bin" "$w" "$h" "$@"
}

# e2e_start_beside NAME BINARY [WIDTH HEIGHT [ENV...]]: runs a second program
# in the server of the last e2e_start, in the same directory, in the session
# NAME; its exit code lands in E2E_DIR/rc.NAME. The helpers keep working on
# the session they worked on until e2e_use chooses another.
e2e_start_beside() {
    local name=$1 bin=$2 w=${3:-80} h=${4:-25}
    shift 4 2>/dev/null || shift $#
    e2e_session "$name" "$bin" "$w" "$h" "$@"
}

# e2e_use NAME: the helpers work on the session NAME (main is the first).
e2e_use() { E2E_TARGET=$1; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_TARGET"; }

e2e_keys() { e2e_tmux send-keys -t "$E2E_TARGET" "$@"; }

# e2e_until [-t SECONDS] [-w WHAT] COMMAND...: runs the command every 50 ms
# until it succeeds, for at most SECONDS (E2E_TIMEOUT unless given; 0 tries
# once). A command that never succeeds is named on standard error, as WHAT
# when given, so that a failed check says what it waited for. The timeout is
# wall time: a loaded machine slows each try but does not stretch the wait.
E2E_TIMEOUT=${E2E_TIMEOUT:-10}
e2e_until() {
    local secs=$E2E_TIMEOUT what=""
    while :; do
        case $1 in
        -t) secs=$2; shift 2 ;;
        -w) what=$2; shift 2 ;;
        *) break ;;
        esac
    done
    [ -n "$what" ] || what=$(printf '%q ' "$@")
    local end=$((${EPOCHREALTIME//[.,]/} + secs * 1000000))
    while :; do
        "$@" && return 0
        [ "${EPOCHREALTIME//[.,]/}" -lt "$end" ] || break
        sleep 0.05
    done
    echo "# gave up after ${secs}s waiting for ${what% }" >&2
    return 1
}

on_screen() { e2e_screen | grep -qF -- "$1"; }
absent() { ! on_screen "$1"; }

# e2e_wait TEXT [SECONDS]: waits until TEXT is on the screen.
e2e_wait() { e2e_until -t "${2:-$E2E_TIMEOUT}" -w "\"$1\" on the screen" on_screen "$1"; }

# e2e_wait_gone TEXT [SECONDS]: waits until TEXT is no longer on the screen.
e2e_wait_gone() { e2e_until -t "${2:-$E2E_TIMEOUT}" -w "\"$1\" to leave the screen" absent "$1"; }

# e2e_wait_exit [SECONDS]: waits for the program to end; prints its exit code.
e2e_wait_exit() {
    local rc
    rc=$(e2e_file rc)
    if e2e_until -t "${1:-$E2E_TIMEOUT}" -w "the program to end" test -s "$rc"; then
        cat "$rc"
    else
        echo "timeout"
        return 1
    fi
}

# e2e_running: the program has not ended (its exit code is not written).
e2e_running() { test ! -s "$(e2e_file rc)"; }

# e2e_barrier [KEY TEXT [UNDO]]: presses a key whose effect shows and waits
# for it, then undoes it. The program reads its keys in order, so once the
# effect shows every key before it has been handled, and a check that
# something did not happen can be made. By default F1 opens the help window
# and Esc closes it, which works on the desktop, in menus and in dialogs and
# leaves them as they were. When the effect never shows, the test fails.
e2e_barrier() {
    local key=${1:-F1} text=${2:-"═ Help ═"} undo=${3-Escape}
    e2e_keys "$key"
    if ! e2e_until -w "\"$text\" after the barrier key $key" on_screen "$text"; then
        e2e_fail "barrier: $key did not show \"$text\""
        return 1
    fi
    [ -z "$undo" ] && return 0
    e2e_keys "$undo"
    if ! e2e_wait_gone "$text"; then
        e2e_fail "barrier: $undo did not take \"$text\" away"
        return 1
    fi
}

e2e_ok() {
    E2E_PASSES=$((E2E_PASSES + 1))
    echo "ok - $1"
}

e2e_fail() {
    E2E_FAILS=$((E2E_FAILS + 1))
    echo "not ok - $1"
    echo "---- screen ----"
    e2e_screen | sed 's/^/| /'
    echo "----------------"
}

# e2e_check NAME COMMAND...: runs the command, records the result.
e2e_check() {
    local name=$1
    shift
    if "$@"; then e2e_ok "$name"; else e2e_fail "$name"; fi
}

e2e_line() { e2e_screen | sed -n "$(($1 + 1))p"; }

e2e_done() {
    echo "$E2E_PASSES passed, $E2E_FAILS failed"
    [ "$E2E_FAILS" -eq 0 ]
}

# e2e_cells ROW COL LEN: the characters of the screen at a row and columns
# (0-based), counted as characters, not bytes.
e2e_cells() {
    local line
    line=$(e2e_line "$1")
    LC_ALL=C.UTF-8 bash -c 'l=$1; printf "%s" "${l:$2:$3}"' _ "$line" "$2" "$3"
}

# e2e_pid: the process id of the program under test.
e2e_pid() {
    local pid
    pid=$(e2e_file pid)
    e2e_until -w "the program's process id" test -s "$pid"
    cat "$pid"
}

# col_of TEXT ROW: the 0-based column, in characters, where TEXT starts on
# a row. row_of TEXT: the 0-based row where TEXT first shows.
col_of() {
    LC_ALL=C.UTF-8 bash -c 'l=$1; p=${l%%"$2"*}; [ "$p" != "$l" ] && echo ${#p}' _ "$(e2e_line "$2")" "$1"
}
row_of() { echo $(($(e2e_screen | grep -nF -- "$1" | head -1 | cut -d: -f1) - 1)); }

# The mouse, as xterm's SGR reports send it: sgr BUTTON COLUMN ROW M|m, with
# 1-based coordinates; press X Y, release X Y and click X Y take 0-based
# screen coordinates.
sgr() { e2e_keys -l $'\e'"[<$1;$2;$3$4"; }
press() { sgr 0 $(($1 + 1)) $(($2 + 1)) M; }
release() { sgr 0 $(($1 + 1)) $(($2 + 1)) m; }
click() {
    press "$1" "$2"
    release "$1" "$2"
}

# The terminal's modes as tmux sees them: mouse reporting, keypad modes,
# the alternate screen and the cursor; as the program sets them and as a
# shell has them.
modes() { e2e_tmux display -p -t "$E2E_TARGET" '#{mouse_button_flag}#{mouse_sgr_flag} #{keypad_flag}#{keypad_cursor_flag} #{alternate_on} #{cursor_flag}'; }
PROGRAM_MODES="11 11 1 0"
SHELL_MODES="00 00 0 1"
modes_are() { [ "$(modes)" = "$1" ]; }
# wait_modes MODES: waits until the terminal has those modes.
wait_modes() { e2e_until -w "the terminal's modes to be $1" modes_are "$1"; }

# started: the About box the program starts with, closed with Enter.
started() {
    e2e_wait "Tillwright 1.1" && e2e_keys Enter && e2e_wait_gone "Tillwright 1.1"
}

# cli WORDS...: the program's command line, run in the work directory on
# the fixed test day.
cli() { (cd "$E2E_DIR/work" && TILLWRT_TODAY=1992-07-15 "$bin" "$@"); }
sum() { md5sum <"$1" | cut -d' ' -f1; }
# changed FILE SUM: the file is there and its bytes are no longer SUM.
changed() { [ -s "$1" ] && [ "$(sum "$1")" != "$2" ]; }
