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

. "$here/list_lib.sh"

# ---- File, New, then File, Open: an empty list at the right edge.
e2e_start "$bin" 80 25
started
create_file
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
e2e_check "F2 writes the receipt into the file" e2e_until changed "$data" "$created"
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
e2e_check "open, its title marked as unsaved" e2e_wait "═ AT199207 * ═"
e2e_check "and the file as it was" test "$(sum "$data")" = "$saved"
e2e_keys Escape
e2e_check "the next Esc asks again" box Warning "Database has been modified. Save?"
e2e_keys y
e2e_check "Yes saves and closes" closed
e2e_check "the previous file is the backup now" test "$(sum "$bak")" = "$saved"
# Tab to the list puts its first file in the name line (row 6 from column
# 19 of the centred dialog), so one Enter opens it.
e2e_keys F3
e2e_wait "Open File"
e2e_keys Tab
name_line_is() { test "$(e2e_cells 6 19 12)" = "$1"; }
e2e_check "Tab to the open dialog's list puts its file in the name line" \
    e2e_until name_line_is "AT199207.RCT"
e2e_keys Enter
e2e_check "and one Enter opens it" e2e_wait "$LIST_TITLE"
e2e_check "the dialog is gone" absent "Open File"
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
e2e_check "F2 saves the empty list" e2e_until changed "$data" "$before"
e2e_check "and the title loses its mark" e2e_wait "═ AT199207 ═"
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
answer Enter
# One box says why; a second one that says it failed would only repeat it.
e2e_barrier
e2e_check "and no second box follows" no_box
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
