# Helpers for terminal tests: the real binary in a private tmux server.
# Source this file; call e2e_start BINARY [WIDTH HEIGHT], then send keys and
# wait for texts on the screen.
set -u

# Each e2e_start gets a server of its own: a new session on the socket of a
# server that is still shutting down can die with it.
E2E_SOCKET="tillwrt-e2e-$$-0"
E2E_STARTS=0
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tillwrt-e2e.XXXXXX")
E2E_FAILS=0
E2E_PASSES=0

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
    local n=0
    while [ $n -le $E2E_STARTS ]; do
        tmux -L "tillwrt-e2e-$$-$n" -f /dev/null kill-server >/dev/null 2>&1 || true
        n=$((n + 1))
    done
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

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

# e2e_wait TEXT [SECONDS]: waits until TEXT is on the screen.
e2e_wait() {
    local text=$1 secs=${2:-5} i=0
    while [ $i -lt $((secs * 20)) ]; do
        if e2e_screen | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}

# e2e_wait_gone TEXT [SECONDS]: waits until TEXT is no longer on the screen.
e2e_wait_gone() {
    local text=$1 secs=${2:-5} i=0
    while [ $i -lt $((secs * 20)) ]; do
        if ! e2e_screen | grep -qF -- "$text"; then
            return 0
        fi
        sleep 0.05
        i=$((i + 1))
    done
    return 1
}

# e2e_wait_exit [SECONDS]: waits for the program to end; prints its exit code.
e2e_wait_exit() {
    local secs=${1:-5} i=0 rc
    rc=$(e2e_file rc)
    while [ $i -lt $((secs * 20)) ]; do
        if [ -s "$rc" ]; then
            cat "$rc"
            return 0
        fi
        sleep 0.05
        i=$((i + 1))
    done
    echo "timeout"
    return 1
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
    local i=0 pid
    pid=$(e2e_file pid)
    while [ ! -s "$pid" ] && [ $i -lt 100 ]; do
        sleep 0.05
        i=$((i + 1))
    done
    cat "$pid"
}
