#!/usr/bin/env bash
# The option and file dialogs as a user works them, with the keyboard alone
# and with the mouse alone: colours, mouse speed, change directory, open.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1

# The first row with its colours, as the terminal shows it.
menu_colours() { e2e_tmux capture-pane -e -p -t main | head -1; }
# The column of the scroll bar's thumb in the mouse dialog (row 10 of the
# screen, columns 26 to 52), counted in characters.
thumb() { col_of "■" 10; }

mkdir -p "$E2E_DIR/work/books"
touch "$E2E_DIR/work/AT199207.RCT" "$E2E_DIR/work/books/AC199301.RCT" \
    "$E2E_DIR/work/books/BC199401.RCT" "$E2E_DIR/work/books/notes.txt"

e2e_start "$bin" 80 25
started
before=$(menu_colours)

# ---- Options, Colors, keyboard only: Menus, Normal, another foreground.
e2e_keys M-o c
e2e_check "colour dialog opens" e2e_wait "Colors"
e2e_keys Down Tab Tab Right
e2e_check "the Menus group shows its items" e2e_wait "Shortcut selected"
e2e_keys Escape
e2e_wait_gone "Shortcut selected"
e2e_check "Cancel leaves the menu colours as they were" test "$(menu_colours)" = "$before"
e2e_keys M-o c
e2e_wait "Colors"
e2e_keys Down Tab Tab Right Enter
e2e_wait_gone "Shortcut selected"
after=$(menu_colours)
e2e_check "OK changes the menu bar's colour at once" test "$after" != "$before"
e2e_check "the menu bar's text is blue now" grep -q $'\e\\[34m' <<<"$after"

# ---- the same dialog with the mouse only: group, item, colour, OK.
e2e_keys M-o c
e2e_wait "Colors"
# Group "Dialogs/Calc", then its first item, then the first foreground
# colour (black), then OK.
click 14 8
e2e_check "a click chooses a group" e2e_wait "Frame/background"
click 24 7
click 51 7
click 57 20
e2e_check "OK with the mouse closes it" e2e_wait_gone "Frame/background"
e2e_tmux kill-server >/dev/null 2>&1

# ---- Options, Mouse: the speed changes live; Cancel puts it back.
e2e_start "$bin" 80 25
started
e2e_keys M-o m
e2e_check "mouse dialog opens" e2e_wait "Mouse options"
start_thumb=$(thumb)
e2e_keys Home
e2e_check "Home moves the speed to the fastest" test "$(thumb)" -lt "$start_thumb"
# The click tester at row 9: two clicks 300 ms apart are no double click at
# the fastest speed, so its colour stays.
tester() { e2e_tmux capture-pane -e -p -t main | sed -n 10p; }
plain=$(tester)
click 30 9
# The pause between the clicks is what is tested: longer than a double
# click at the fastest speed.
sleep 0.3
click 30 9
e2e_barrier
e2e_check "at the fastest speed two slow clicks are no double click" test "$(tester)" = "$plain"
e2e_keys Escape
e2e_wait_gone "Mouse options"
e2e_keys M-o m
e2e_wait "Mouse options"
e2e_check "Cancel restored the speed" test "$(thumb)" = "$start_thumb"
# Now with the mouse only: the right arrow twice, the check box, OK.
click 52 10
click 52 10
e2e_barrier
moved=$(thumb)
e2e_check "the arrow raises the speed value" test "$moved" -gt "$start_thumb"
click 28 12
e2e_check "a click ticks the check box" e2e_wait "[X] Reverse mouse buttons"
click 35 15
e2e_check "OK with the mouse closes it" e2e_wait_gone "Mouse options"
e2e_keys M-o m
e2e_wait "Mouse options"
e2e_check "OK kept the speed" test "$(thumb)" = "$moved"
e2e_check "OK kept the reversed buttons" e2e_wait "[X] Reverse mouse buttons"
# With the buttons swapped a left click is a right one, which does nothing:
# the keyboard puts them back.
click 28 12
e2e_barrier
e2e_check "swapped buttons: the left button no longer clicks" e2e_wait "[X] Reverse mouse buttons"
e2e_keys Tab Space
e2e_check "Space unticks it" e2e_wait "[ ] Reverse mouse buttons"
e2e_keys Enter
e2e_wait_gone "Mouse options"
e2e_tmux kill-server >/dev/null 2>&1

# ---- File, Open lists the data files of the current directory only.
e2e_start "$bin" 80 25
started
e2e_keys F3
e2e_check "open dialog" e2e_wait "Open File"
e2e_check "lists the data file" e2e_wait "AT199207.RCT"
e2e_check "and the directory" e2e_wait "books/"
e2e_keys Escape
e2e_wait_gone "Open File"

# ---- File, Change directory, keyboard only; then Open lists the files there.
e2e_keys M-f c
e2e_check "change-directory dialog" e2e_wait "Change Directory"
e2e_keys -l "books"
e2e_keys Enter
e2e_check "OK closes it" e2e_wait_gone "Change Directory"
e2e_keys F3
e2e_wait "Open File"
e2e_check "Open lists the data files of the new directory" e2e_wait "AC199301.RCT"
e2e_check "and only data files" absent "notes.txt"
e2e_check "and not those of the old directory" absent "AT199207.RCT"
# The name line takes typing; a name that is not there is reported.
e2e_keys -l "ZZ199901.RCT"
e2e_keys Enter
e2e_check "a missing file is reported" e2e_wait "Cannot find file"
e2e_check "with its full name" e2e_wait "ZZ199901.RCT)."
e2e_keys Enter
e2e_wait_gone "Cannot find file"

# ---- a paste goes into the focused input line as typed, up to its first
# line break, and presses nothing.
e2e_keys F3
e2e_wait "Open File"
e2e_tmux set-buffer -b clip "$(printf 'PASTED.RCT\nmore text')"
e2e_tmux paste-buffer -p -b clip -t main
e2e_check "pasted text fills the name line" e2e_wait "PASTED.RCT "
e2e_check "the line break ended it" absent "more text"
e2e_check "and the dialog stays open" e2e_wait "Open File"
e2e_keys Escape
e2e_wait_gone "Open File"

# ---- File, Open with the mouse only: the history list, a file, Open.
e2e_keys F3
e2e_wait "Open File"
e2e_check "history button shown" e2e_wait "▐↓▌"
hist=$(row_of "▐↓▌")
click $(($(col_of "▐↓▌" "$hist") + 1)) "$hist"
e2e_check "a click opens the history of names" e2e_wait "ZZ199901.RCT"
e2e_keys Escape
e2e_wait_gone "ZZ199901.RCT"
click 20 "$(row_of "BC199401.RCT")"
e2e_check "a click on a file puts it in the name line" e2e_wait "/books/BC199401.RCT"
open=$(row_of "Open   ▄")
click $(($(col_of "Open   ▄" "$open") + 1)) "$open"
e2e_check "Open with the mouse closes the dialog" e2e_wait_gone "Open File"
e2e_check "the existing file is taken without complaint" absent "Cannot find file"
# The file is empty, which no data file is.
e2e_check "an empty file is no data file" e2e_wait "Error opening file"
e2e_keys Enter
e2e_wait_gone "Error opening file"
e2e_keys M-x
rc=$(e2e_wait_exit 5)
e2e_check "exits with 0" test "$rc" = 0
e2e_tmux kill-server >/dev/null 2>&1

# ---- without colours the colour dialog offers looks as radio buttons.
e2e_start "$bin" 80 25 NO_COLOR=1
started
e2e_keys M-o c
e2e_wait "Colors"
e2e_check "black-and-white: looks instead of colours" e2e_wait "Inverse"
e2e_keys Tab Tab Down
e2e_check "the arrows move the radio buttons" e2e_wait "(•)"
e2e_keys Escape
e2e_tmux kill-server >/dev/null 2>&1

e2e_done
