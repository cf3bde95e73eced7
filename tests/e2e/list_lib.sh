# Helpers for terminal tests that work a list window, on top of lib.sh:
# the data file made and opened, message boxes, the list's keys and the
# receipt form. Source it after lib.sh.

# create_file: File, New for the fiscal year from July 1992 of Acme Tools.
create_file() {
    e2e_keys M-f n
    e2e_wait "Create Fiscal Year File" || return 1
    e2e_keys -l 1992
    e2e_keys Tab Down Down Down Down Down Down Tab
    e2e_keys -l "Acme Tools"
    e2e_keys Enter
    e2e_wait_gone "Create Fiscal Year File"
}

# A message box stands in the middle of the 80 by 25 screen, rows 8 to 16,
# with its title on the top row and its text in columns 23 to 57. The text
# wraps at blanks, and inside a word wider than the box, so blanks play no
# part in the comparison.
box_text() {
    e2e_screen | sed -n 10,15p |
        LC_ALL=C.UTF-8 bash -c 'while IFS= read -r l; do printf "%s" "${l:23:35}"; done' |
        tr -d ' '
}
box_is() { e2e_line 8 | grep -qF -- " $1 " && box_text | grep -qF -- "$(tr -d ' ' <<<"$2")"; }
no_box() { ! e2e_line 8 | grep -qE -- " (Warning|Error|Information) "; }
# box KIND TEXT: waits until a box of that kind (Warning, Error,
# Information) says TEXT.
box() { e2e_until -w "a $1 box saying \"$2\"" box_is "$1" "$2"; }
# answer KEY: presses a key in the message box and waits until it is gone.
answer() { e2e_keys "$1" && e2e_until -w "the message box to close" no_box; }

# The list window stands at the right edge, columns 42 to 79; its keys are
# in columns 45 to 63 from row 5, after the blank a list line starts with.
# The title in the double-lined frame of the active window; " *" follows
# the name while the file has unsaved changes.
LIST_TITLE="═ AT199207 "
FORM_TITLE="Acme Tools Receipt Record"
open_file() {
    e2e_keys F3
    e2e_wait "Open File" || return 1
    e2e_keys -l "AT199207.RCT"
    e2e_keys Enter
    e2e_wait_gone "Open File"
}
opened() { open_file && e2e_wait "$LIST_TITLE"; }
# The window is gone, not only behind another one (such as the progress
# window of a save), where its title stands in a single-lined frame.
closed() { e2e_wait_gone " AT199207 "; }
# The lines of the key list, without trailing blanks, joined by "|".
list_keys() {
    local r out="" line
    for ((r = 5; r < 15; r++)); do
        line=$(e2e_cells $r 45 19 | sed 's/ *$//')
        [ -n "$line" ] && out="$out${out:+|}$line"
    done
    echo "$out"
}
keys_now() { test "$(list_keys)" = "$1"; }
keys_are() { e2e_until -w "the list's keys to be $1" keys_now "$1"; }
# new_receipt DATE ACCOUNT NAME AMOUNT ADDRESS CATEGORY_DOWNS PAID_DOWNS:
# Ins, the fields in their Tab order, the radio buttons moved down, Enter
# for the default button Save.
new_receipt() {
    e2e_keys IC
    e2e_wait "$FORM_TITLE" || return 1
    local f
    for f in "$1" "$2" "$3" "$4" "$5"; do
        [ -n "$f" ] && e2e_keys -l "$f"
        e2e_keys Tab
    done
    local i
    for ((i = 0; i < $6; i++)); do e2e_keys Down; done
    e2e_keys Tab
    for ((i = 0; i < $7; i++)); do e2e_keys Down; done
    e2e_keys Enter
    e2e_wait_gone "$FORM_TITLE"
}
find_name() {
    e2e_keys M-i
    e2e_wait "Find Receipt By Name" || return 1
    e2e_keys -l "$1"
    e2e_keys Enter
    e2e_wait_gone "Find Receipt By Name"
}
# form_shows NAME: the form of the receipt of that name is open.
form_shows() { e2e_wait "$FORM_TITLE" && e2e_wait "Name      $1 "; }
close_form() { e2e_keys Escape && e2e_wait_gone "$FORM_TITLE"; }
