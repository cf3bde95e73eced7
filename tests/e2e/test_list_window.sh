#!/usr/bin/env bash
# The list window of a data file as a user works it: receipts entered,
# changed, found by name and deleted through their forms, the file saved
# with its backup, the questions before unsaved changes are lost, and a
# second program kept away from a file the first one has open.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1
work="$E2E_DIR/work"
data="$work/AT199207.RCT"
bak="$work/AT199207.BAK"

sgr() { e2e_keys -l $'\e'"[<$1;$2;$3$4"; }
click() { sgr 0 $(($1 + 1)) $(($2 + 1)) M; sgr 0 $(($1 + 1)) $(($2 + 1)) m; }
absent() { ! e2e_screen | grep -qF -- "$1"; }
sum() { md5sum <"$1" | cut -d' ' -f1; }
# changed FILE SUM: the file is there and its bytes are no longer SUM.
changed() { [ -s "$1" ] && [ "$(sum "$1")" != "$2" ]; }
started() {
    e2e_wait "Tillwright 1.1" && e2e_keys Enter && e2e_wait_gone "Tillwright 1.1"
}

# until_ok COMMAND...: waits up to five seconds for the command to succeed.
until_ok() {
    local i=0
    while [ $i -lt 100 ]; do
        "$@" && return 0
        sleep 0.05
        i=$((i + 1))
    done
    return 1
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
box() { until_ok box_is "$1" "$2"; }
# answer KEY: presses a key in the message box and waits until it is gone.
answer() { e2e_keys "$1" && until_ok no_box; }

# The list window stands at the right edge, columns 42 to 79; its keys are
# in columns 45 to 63 from row 5, after the blank a list line starts with.
# The title in the double-lined frame of the active window.
LIST_TITLE="═ AT199207 ═"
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
keys_are() { until_ok test "$(list_keys)" = "$1"; }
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

# ---- File, New, then File, Open: an empty list at the right edge.
e2e_start "$bin" 80 25
started
e2e_keys M-f n
e2e_wait "Create Fiscal Year File"
e2e_keys -l 1992
e2e_keys Tab Down Down Down Down Down Down Tab
e2e_keys -l "Acme Tools"
e2e_keys Enter
e2e_wait_gone "Create Fiscal Year File"
e2e_check "File, New writes AT199207.RCT" test -s "$data"
e2e_check "F3 opens it in a window titled AT199207" opened
e2e_check "the window stands at the right edge" test "$(e2e_cells 2 42 10)" = "╔═[■]═════"
e2e_check "an empty file shows <empty>" keys_are "<empty>"

# ---- a new receipt, typed month first.
created=$(sum "$data")
e2e_keys IC
e2e_check "Ins opens an empty receipt form" e2e_wait "$FORM_TITLE"
e2e_check "at the left edge, under the menu bar" test "$(e2e_cells 2 0 6)" = "╔═[■]═"
e2e_check "Esc closes it unasked" close_form
new_receipt 8/1/1992 12 "Jane Doe" 1234.5 "1 Main Street" 1 1
e2e_check "Save in the form shows the key year first, the account right-aligned" \
    keys_are "1992/08/01     12"
e2e_keys F2
e2e_check "F2 writes the receipt into the file" until_ok changed "$data" "$created"
e2e_check "and keeps the file as it was as AT199207.BAK" test "$(sum "$bak")" = "$created"
e2e_check "no temporary file stays" test ! -e "$work/AT199207.\$\$\$"
saved=$(sum "$data")
# Saved already: Alt-F3 closes without a question.
e2e_keys M-F3
e2e_check "Alt-F3 closes the saved window" closed
e2e_check "without asking anything" absent "Database has been modified"
e2e_check "F3 again shows the receipt" opened
e2e_check "with its key" keys_are "1992/08/01     12"
e2e_keys Enter
e2e_check "Enter opens its form" form_shows "Jane Doe"
e2e_check "the amount as stored, with its comma" e2e_wait "Amount    1,234.50 "
e2e_check "the stored date shown month first again" e2e_wait "Date      08/01/1992 "
e2e_check "the account right-aligned" e2e_wait "Account       12 "
e2e_check "the address" e2e_wait "Address   1 Main Street "
e2e_check "the category chosen" e2e_wait "(•) Cash Sales"
e2e_check "the payment method chosen" e2e_wait "(•) Cash  "

# ---- a changed receipt: the question when the window closes.
e2e_keys Tab Tab
e2e_keys -l "Jane Q. Doe"
e2e_keys Enter
e2e_wait_gone "$FORM_TITLE"
e2e_keys Escape
e2e_check "Esc with a changed receipt asks to save" box Warning "Database has been modified. Save?"
# The Cancel button of the three, with the mouse.
click 53 14
e2e_check "Cancel keeps the window" e2e_wait_gone "Database has been modified"
e2e_check "open" e2e_wait "$LIST_TITLE"
e2e_check "and the file as it was" test "$(sum "$data")" = "$saved"
e2e_keys Escape
e2e_check "the next Esc asks again" box Warning "Database has been modified. Save?"
e2e_keys y
e2e_check "Yes saves and closes" closed
e2e_check "the previous file is the backup now" test "$(sum "$bak")" = "$saved"
opened
e2e_keys Enter
e2e_check "reopened, the receipt has its new name" form_shows "Jane Q. Doe"
close_form

# ---- Find by a piece of the name: the matches in key order, then round.
new_receipt 9/1/1992 7 "Mary Doe-Smith" 20 "" 0 0
new_receipt 7/20/1992 30 "Bob Smith" 5 "" 0 0
e2e_check "the list is in date order" \
    keys_are "1992/07/20     30|1992/08/01     12|1992/09/01      7"
find_name "Doe"
e2e_check "Find opens the form of the first name holding the text" form_shows "Jane Q. Doe"
close_form
find_name "Doe"
e2e_check "the same text again finds the next, where it is in the middle" \
    form_shows "Mary Doe-Smith"
close_form
find_name "Doe"
e2e_check "after the last it starts again at the first" form_shows "Jane Q. Doe"
close_form
for text in "Zed" "doe"; do
    find_name "$text"
    e2e_check "no name holds \"$text\": the message says so" \
        box Information "Could not find any records with that name."
    answer Enter
    e2e_check "and no form opens for \"$text\"" absent "$FORM_TITLE"
done

# ---- Delete: refused while the receipt's form is open, asked otherwise.
e2e_keys Home Enter
e2e_check "Enter on the first line opens its form" form_shows "Bob Smith"
# A click on the list window's empty bottom row brings it to the front.
click 70 15
e2e_wait "$LIST_TITLE"
e2e_keys DC
e2e_check "Delete of a receipt being edited is refused" \
    box Warning "Data is already being edited. Close form before deleting."
answer Enter
e2e_check "its form is in front again" e2e_wait "╔═[■]═════════ $FORM_TITLE"
close_form
e2e_check "nothing was deleted" \
    keys_are "1992/07/20     30|1992/08/01     12|1992/09/01      7"
e2e_keys DC
e2e_check "Delete asks first" box Warning "Are you sure you want to delete this item?"
answer n
e2e_check "No keeps the receipt" \
    keys_are "1992/07/20     30|1992/08/01     12|1992/09/01      7"
e2e_keys DC
box Warning "Are you sure you want to delete this item?"
answer y
e2e_check "Yes removes its line" keys_are "1992/08/01     12|1992/09/01      7"
for _ in 1 2; do
    e2e_keys DC
    box Warning "Are you sure you want to delete this item?"
    answer y
done
e2e_check "the last one gone, the list is empty" keys_are "<empty>"
before=$(sum "$data")
e2e_keys F2
e2e_check "F2 saves the empty list" until_ok changed "$data" "$before"
e2e_keys Escape
e2e_check "Esc closes the saved window at once" closed
e2e_check "reopened, the file has no receipts" opened
e2e_check "it shows <empty>" keys_are "<empty>"

# ---- Alt-X with unsaved changes asks; No drops them.
emptied=$(sum "$data")
new_receipt 8/15/1992 3 "Ann Lee" 1 "" 0 0
keys_are "1992/08/15      3"
e2e_keys M-x
e2e_check "Alt-X with unsaved changes asks to save" box Warning "Database has been modified. Save?"
e2e_keys Escape
e2e_check "Cancel keeps the program" e2e_wait_gone "Database has been modified"
e2e_check "with its window" e2e_wait "$LIST_TITLE"
e2e_keys M-x
box Warning "Database has been modified. Save?"
e2e_keys n
e2e_check "No ends the program with 0" test "$(e2e_wait_exit)" = 0
e2e_check "and writes nothing" test "$(sum "$data")" = "$emptied"
e2e_tmux kill-server >/dev/null 2>&1

# ---- two programs, one file: the second is refused while the first has it.
e2e_start "$bin" 80 25
started
opened
e2e_start_beside second "$bin" 80 25
e2e_use second
started
held=$(sum "$data")
open_file
e2e_check "a second program is told the file is in use" \
    box Error "The file is open in another program."
e2e_keys Enter
e2e_check "and that it could not open it" box Error "Error opening file ($data)."
answer Enter
e2e_check "no window opens there" absent "$LIST_TITLE"
e2e_check "the file's bytes are unchanged" test "$(sum "$data")" = "$held"
e2e_use main
e2e_check "the first program still has it open" e2e_wait "$LIST_TITLE"
e2e_keys M-x
e2e_check "the first program ends with 0" test "$(e2e_wait_exit)" = 0
e2e_use second
e2e_check "once the first has ended the second opens the file" opened
e2e_keys M-x
e2e_check "the second program ends with 0" test "$(e2e_wait_exit)" = 0
e2e_check "and the file is still unchanged" test "$(sum "$data")" = "$held"
e2e_tmux kill-server >/dev/null 2>&1

e2e_done
