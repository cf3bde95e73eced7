#!/usr/bin/env bash
# The installed program: make install stages the program, stripped, its
# help file and its manual page under a prefix; the staged program, started
# from an empty directory, finds its help file from its own directory; man
# finds and renders the page; make uninstall takes away all that the
# installs put there, directories included. The build of the program under
# test is installed as it stands.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1
work="$E2E_DIR/work"
build=$(cd "$(dirname "$bin")" && pwd)
src=$(cd "$here/../.." && pwd)
stage="$E2E_DIR/stage"
# man-db may read pages as its own user when run as root.
chmod 755 "$E2E_DIR"

# make TARGET SETTINGS...: the source tree's make, on the build under test.
run_make() {
    if ! make -s -C "$src" "$@" BUILD="$build" >"$E2E_DIR/make.log" 2>&1; then
        sed 's/^/| /' "$E2E_DIR/make.log"
        return 1
    fi
}
list="$build/installed-files"

# ---- The staged tree.
e2e_check "make install DESTDIR=... PREFIX=/usr succeeds" run_make install DESTDIR="$stage" PREFIX=/usr
# mode FILE: the file's permission bits, or nothing when it is missing.
mode() { stat -c %a "$1" 2>/dev/null; }
for entry in "usr/bin/tillwrt:755" "usr/share/tillwrt/TILLWRT.HLP:644" \
    "usr/share/man/man1/tillwrt.1:644"; do
    file=${entry%:*}
    e2e_check "the install puts $file, mode ${entry#*:}" test "$(mode "$stage/$file")" = "${entry#*:}"
done
e2e_check "the installed help file is the build's" cmp -s "$build/TILLWRT.HLP" \
    "$stage/usr/share/tillwrt/TILLWRT.HLP"
e2e_check "nothing beside the program, so the help must come from share" \
    test "$(ls "$stage/usr/bin")" = tillwrt
e2e_check "the installed program is stripped" \
    bash -c '! readelf -S "$1" | grep -q "\.debug_info"' _ "$stage/usr/bin/tillwrt"
e2e_check "the build keeps its debug information" \
    bash -c 'readelf -S "$1" | grep -q "\.debug_info"' _ "$bin"
for file in usr/bin/tillwrt usr/share/tillwrt/TILLWRT.HLP usr/share/man/man1/tillwrt.1; do
    e2e_check "the build's list of installed files names $file" grep -qxF "$stage/$file" "$list"
done

# ---- The staged program, from an empty directory, finds its help.
e2e_start "$stage/usr/bin/tillwrt" 80 25
started
e2e_keys F1
e2e_check "F1 opens the help window of the installed program" e2e_wait "═ Help ═"
e2e_check "on the topic of no context" e2e_wait "No help for this item"
e2e_check "the help file was found" absent "Could not open help file."
e2e_keys Escape
e2e_wait_gone "═ Help ═"
e2e_keys M-x
e2e_check "the program ends" test "$(e2e_wait_exit)" = 0
e2e_check "and leaves the empty directory empty" test -z "$(ls -A "$work")"

# ---- The manual page, found by man in the prefix's manual directory.
page="$E2E_DIR/page.txt"
env -u MAN_KEEP_FORMATTING MANPAGER=cat PAGER=cat MANWIDTH=80 LC_ALL=C.UTF-8 \
    MAN_DISABLE_SECCOMP=1 MANPATH="$stage/usr/share/man" man 1 tillwrt >"$page" 2>"$E2E_DIR/man.err"
e2e_check "man tillwrt finds the installed page" grep -q '^TILLWRT(1) ' "$page"
e2e_check "which renders its NAME line" grep -qE '^ +tillwrt - ' "$page"
env -u MAN_KEEP_FORMATTING MANPAGER=cat PAGER=cat MANWIDTH=80 LC_ALL=C.UTF-8 \
    MAN_DISABLE_SECCOMP=1 man -l "$stage/usr/share/man/man1/tillwrt.1" >"$page" 2>>"$E2E_DIR/man.err"
e2e_check "man -l renders the installed page" grep -q '^TILLWRT(1) ' "$page"
e2e_check "without a message" test ! -s "$E2E_DIR/man.err"

# ---- make uninstall leaves nothing behind: the staged tree, which the
# install made, goes whole; a prefix that was there stays, empty; a second
# install to a prefix adds to the list, and uninstalling one prefix keeps
# the other's entries.
e2e_check "make uninstall of the staged tree succeeds" run_make uninstall DESTDIR="$stage" PREFIX=/usr
e2e_check "which takes the tree away, directories and all" test ! -e "$stage"
scratch="$E2E_DIR/prefix"
other="$E2E_DIR/other"
mkdir -p "$scratch"
e2e_check "make install PREFIX=... succeeds" run_make install PREFIX="$scratch"
e2e_check "a second install to the same prefix succeeds" run_make install PREFIX="$scratch"
e2e_check "an install to another prefix succeeds" run_make install PREFIX="$other"
e2e_check "the list names the program once" test "$(grep -cxF "$scratch/bin/tillwrt" "$list")" = 1
e2e_check "make uninstall PREFIX=... succeeds" run_make uninstall PREFIX="$scratch"
e2e_check "and leaves the prefix empty" test -z "$(ls -A "$scratch")"
e2e_check "the other install is still in place" test -x "$other/bin/tillwrt"
e2e_check "and still on the list" grep -qxF "$other/bin/tillwrt" "$list"
e2e_check "the first is off the list" bash -c '! grep -qF "$1/" "$2"' _ "$scratch" "$list"
e2e_check "make uninstall of the other prefix succeeds" run_make uninstall PREFIX="$other"
e2e_check "which goes whole" test ! -e "$other"

e2e_done
