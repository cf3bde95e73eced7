#!/usr/bin/env bash
# Context help as a user asks for it: F1 on the desktop, in a menu and in a
# dialog shows the topic of what has the focus; cross references are
# followed with Tab and Enter and left with Alt-F1; Shift-F1 shows the index,
# where a click selects the reference to the command line; the information
# entries of the system menu are topics; the window is
# resized with the mouse and its text wraps again.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1
work="$E2E_DIR/work"

# The help window is 50 by 18, centred on the whole 80 by 25 screen:
# columns 15 to 64, rows 3 to 20; its text starts in column 17 of row 4.
HELP="═ Help ═"
help_open() { e2e_wait "$HELP"; }
help_closed() { e2e_wait_gone "$HELP"; }
# shows TITLE: the help window's first text line is the topic's title.
# The row is read again on every try.
shown_is() { test "$(e2e_cells 4 17 46 | sed 's/ *$//')" = " $1"; }
shows() { e2e_until -w "the help topic $1" shown_is "$1"; }
status_has() { [[ "$(e2e_line 24)" == *"$1"* ]]; }
status_is() { e2e_until -w "the status line to hold $1" status_has "$1"; }

e2e_start "$bin" 80 25
started

# ---- F1 on the desktop: topic 0.
e2e_keys F1
e2e_check "F1 on the desktop opens the help window" help_open
e2e_check "on the topic of no context" shows "No help for this item"
e2e_check "the status line shows the help keys" status_is "F1 Help on Help"
e2e_check "with Esc to close" status_is "ESC Close Help"
e2e_keys Enter
e2e_check "Enter follows the selected, first cross reference" shows "Help index"
e2e_keys M-F1
e2e_check "Alt-F1 goes back" shows "No help for this item"
e2e_keys Tab Enter
e2e_check "Tab selects the next one, and Enter follows it" shows "Using help"
e2e_keys M-F1
e2e_check "Alt-F1 goes back" shows "No help for this item"
e2e_keys F1
e2e_check "F1 inside help is help on help, in the same window" shows "Using help"
e2e_check "one help window only" test "$(e2e_screen | grep -c "$HELP")" = 1
# The topic is longer than the window, and both of its bars take keys.
e2e_keys NPage
e2e_check "PgDn shows the next page: the last line of this one at the top" \
    shows " Shift-Tab    select the previous one"
e2e_check "and leaves the text unscrolled sideways" test "$(e2e_cells 20 17 2)" = "◄■"
e2e_keys PPage
e2e_check "PgUp goes back to the first page" shows "Using help"
e2e_keys Escape
e2e_check "Esc closes the help window" help_closed
e2e_check "and the normal status line is back" status_is "Alt-X Exit  F1 Help"

# ---- Shift-F1 anywhere: the index.
e2e_keys S-F1
e2e_check "Shift-F1 shows the index" shows "Help index"
# A click selects the index's reference to the command line wherever it
# stands, and Enter follows it.
row=$(e2e_screen | grep -n "║   Command line " | cut -d: -f1)
e2e_check "the index lists the command line" test -n "$row"
click 20 $((${row:-1} - 1))
e2e_keys Enter
e2e_check "the index leads to the command-line topic" shows "Command line"
e2e_keys M-F1
e2e_check "Alt-F1 goes back to the index" shows "Help index"
e2e_keys Escape
help_closed

# ---- F1 on a menu entry and in a dialog field.
e2e_keys M-f
e2e_wait "Change directory..."
e2e_keys F1
e2e_check "F1 on a highlighted menu entry shows its topic" shows "File, Open (F3)"
e2e_keys Escape
help_closed
e2e_keys Escape
e2e_wait_gone "Change directory..."
e2e_keys M-f n
e2e_wait "Create Fiscal Year File"
e2e_keys F1
e2e_check "F1 in a dialog field shows the dialog's topic" shows "Create Fiscal Year File dialog"
e2e_keys Escape
help_closed
e2e_check "the dialog stays open under it" e2e_wait "Create Fiscal Year File"
e2e_keys Escape
e2e_wait_gone "Create Fiscal Year File"

# ---- The information entries of the system menu, opened with a click on ≡.
for entry in "Acknowledgements:1:Acknowledgements" "What's New:2:What's New in Tillwright 1.1" \
    "Future Enhancements:3:Future Enhancements"; do
    name=${entry%%:*}
    rest=${entry#*:}
    ups=$((4 - ${rest%%:*}))
    title=${rest#*:}
    sgr 0 3 1 M
    sgr 0 3 1 m
    e2e_wait "About..."
    # The menu opens on the entry chosen last; Up from the first wraps round.
    e2e_keys Home
    for ((i = 0; i < ups; i++)); do e2e_keys Up; done
    e2e_keys Enter
    e2e_check "$name in the system menu shows its topic" shows "$title"
    e2e_keys Escape
    help_closed
done

# ---- Resized with the mouse, the text wraps to the new width.
e2e_keys F1
help_open
# text ROW WIDTH: the viewer's text on a row, without trailing blanks.
text() { e2e_cells "$1" 17 "$2" | sed 's/ *$//'; }
e2e_check "at 46 columns the first paragraph wraps before \"item.\"" \
    test "$(text 6 46)" = "There is no help text for this particular"
# Drag the bottom right corner (64, 20) ten columns right.
sgr 0 65 21 M
sgr 32 70 21 M
sgr 32 75 21 M
sgr 0 75 21 m
corner_at() { test "$(e2e_cells 3 "$1" 1)" = "╗"; }
text_is() { test "$(text 6 "$1")" = "$2"; }
e2e_check "the window is ten columns wider" e2e_until corner_at 74
e2e_check "and its paragraph wraps again" \
    e2e_until text_is 56 "There is no help text for this particular item, or no"
e2e_keys Escape
help_closed

e2e_keys M-x
e2e_check "the program ends" test "$(e2e_wait_exit)" = 0
e2e_done
