#!/usr/bin/env bash
# The installed program: the build's install rules stage the program, its
# help file and its manual page under a prefix; the staged program, started
# from an empty directory, finds its help file from its own directory; man
# finds and renders the page; make install hands PREFIX and DESTDIR to the
# install step. Nothing is rebuilt: the build of the program under test is
# installed as it stands.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1
work="$E2E_DIR/work"
build=$(cd "$(dirname "$bin")" && pwd)
src=$(cd "$here/../.." && pwd)
stage="$E2E_DIR/stage"
# man-db may read pages as its own user when run as root.
chmod 755 "$E2E_DIR"

# ---- The staged tree.
if ! DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$E2E_DIR/install.log" 2>&1; then
    sed 's/^/| /' "$E2E_DIR/install.log"
fi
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

# ---- make install: the install step it would run, with and without settings.
for entry in "DESTDIR=/tmp/stage PREFIX=/usr|DESTDIR=\"/tmp/stage\" cmake --install $build --prefix \"/usr\"" \
    "|DESTDIR=\"\" cmake --install $build --prefix \"/usr/local\""; do
    settings=${entry%%|*}
    e2e_check "make install $settings runs: ${entry#*|}" \
        bash -c 'make -s -n -C "$1" install BUILD="$2" $3 | grep -qxF -- "$4"' \
        _ "$src" "$build" "$settings" "${entry#*|}"
done

e2e_done
