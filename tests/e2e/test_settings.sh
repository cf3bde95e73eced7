#!/usr/bin/env bash
# The colours and mouse options chosen in one run are there in the next, in
# the settings file of XDG_CONFIG_HOME or of TILLWRT_CONFIG; an empty
# TILLWRT_CONFIG keeps none; a damaged file is told of and not used.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1

settings="$XDG_CONFIG_HOME/tillwrt/settings"
# The first row with its colours, as the terminal shows it.
menu_colours() { e2e_tmux capture-pane -e -p -t main | head -1; }
# Options, Colors: Menus, Normal, the next foreground, OK.
change_colour() {
    e2e_keys M-o c
    e2e_wait "Colors"
    e2e_keys Down Tab Tab Right Enter
    e2e_wait_gone "Shortcut selected"
}
# The text of the box on the screen, its wrapped lines joined.
box_text() { e2e_screen | sed -n 's/^[^║]*║ *\(.*[^ ]\) *║.*$/\1/p' | tr '\n' ' '; }
box_says() { box_text | grep -qF -- "$1"; }
quit() {
    e2e_keys M-x
    e2e_check "$1: exits with 0" test "$(e2e_wait_exit 5)" = 0
    e2e_tmux kill-server >/dev/null 2>&1
}

# ---- the first run: nothing saved until a dialog's OK changes something.
e2e_start "$bin" 80 25
started
plain=$(menu_colours)
e2e_keys M-o c
e2e_wait "Colors"
e2e_keys Down Tab Tab Right Escape
e2e_wait_gone "Colors"
e2e_keys M-o m
e2e_wait "Mouse options"
e2e_keys Enter
e2e_wait_gone "Mouse options"
e2e_barrier
e2e_check "Cancel, or OK with nothing changed, writes no file" test ! -e "$XDG_CONFIG_HOME"
change_colour
chosen=$(menu_colours)
e2e_check "the colour is in force" test "$chosen" != "$plain"
e2e_keys M-o m
e2e_wait "Mouse options"
e2e_keys M-r Enter
e2e_wait_gone "Mouse options"
e2e_barrier
e2e_check "OK saves to XDG_CONFIG_HOME" grep -q "^palette-color = " "$settings"
e2e_check "with the reversed buttons" grep -qx "reverse-buttons = yes" "$settings"
e2e_check "the first line is a comment" test "$(head -1 "$settings")" = "# Tillwright settings"
e2e_check "the directories made are private" \
    test "$(stat -c %a "$XDG_CONFIG_HOME")/$(stat -c %a "$XDG_CONFIG_HOME/tillwrt")" = "700/700"
quit "first run"
saved=$(sum "$settings")

# ---- the next run starts with them.
e2e_start "$bin" 80 25
started
e2e_check "the next run has the colours chosen" test "$(menu_colours)" = "$chosen"
e2e_keys M-o m
e2e_wait "Mouse options"
e2e_check "and the reversed buttons" on_screen "[X] Reverse mouse buttons"
e2e_keys Escape
e2e_wait_gone "Mouse options"
quit "second run"

# ---- TILLWRT_CONFIG names another file; empty, it turns the file off.
other="$E2E_DIR/other.conf"
e2e_start "$bin" 80 25 TILLWRT_CONFIG="$other"
started
e2e_check "TILLWRT_CONFIG: a missing file is silent, the colours are the program's" \
    test "$(menu_colours)" = "$plain"
change_colour
e2e_barrier
e2e_check "TILLWRT_CONFIG: saved there" grep -q "^palette-color = " "$other"
e2e_check "TILLWRT_CONFIG: the other file is untouched" test "$(sum "$settings")" = "$saved"
quit "TILLWRT_CONFIG"

e2e_start "$bin" 80 25 TILLWRT_CONFIG=
started
e2e_check "TILLWRT_CONFIG empty: nothing is read" test "$(menu_colours)" = "$plain"
change_colour
e2e_barrier
e2e_check "TILLWRT_CONFIG empty: nothing is written" test "$(sum "$settings")" = "$saved"
quit "TILLWRT_CONFIG empty"

# ---- a damaged file: its message after the About box, and none of it used.
cp "$settings" "$E2E_DIR/damaged"
echo "colour = red" >>"$E2E_DIR/damaged"
e2e_start "$bin" 80 25 TILLWRT_CONFIG="$E2E_DIR/damaged"
e2e_wait "Tillwright 1.1"
e2e_keys Enter
e2e_check "a damaged file is told of after the About box, naming the file and the line" \
    e2e_until box_says "The settings file $E2E_DIR/damaged is damaged, line 4: unknown key \"colour\". It was not used; a change in Options writes it anew."
e2e_keys Enter
e2e_wait_gone "is damaged"
e2e_check "a damaged file is not used" test "$(menu_colours)" = "$plain"
quit "damaged file"

e2e_done
