#!/usr/bin/env bash
# File, New as a user works it: the fiscal year's file is created in the
# current directory, a second one for the same year is refused, the fields
# refuse bad input while the dialog stays open, and Cancel writes nothing.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1
work="$E2E_DIR/work"

# new_file YEAR MONTHS_DOWN NAME: fills the dialog and presses Enter.
new_file() {
    e2e_keys M-f n
    e2e_wait "Create Fiscal Year File" || return 1
    e2e_keys -l "$1"
    e2e_keys Tab
    local i
    for ((i = 0; i < $2; i++)); do e2e_keys Down; done
    e2e_keys Tab
    [ -n "$3" ] && e2e_keys -l "$3"
    e2e_keys Enter
}
files() { (cd "$work" && ls | sort | tr '\n' ' '); }

e2e_start "$bin" 80 25
started

e2e_check "File, New opens its dialog" new_file 1992 6 "Acme Tools"
e2e_check "the dialog closes" e2e_wait_gone "Create Fiscal Year File"
e2e_check "Acme Tools, July 1992 is AT199207.RCT" test -s "$work/AT199207.RCT"
e2e_check "no window opens" e2e_wait_gone "Receipt"
e2e_check "it is a data file with its form and receipts" \
    grep -q "FormDialog" "$work/AT199207.RCT"

new_file 1992 6 "Acme Tools"
e2e_check "the same year again is refused" e2e_wait "There is already a file for this"
e2e_keys Enter
e2e_wait_gone "There is already a file"

new_file 1992 6 "Acme"
e2e_wait_gone "Create Fiscal Year File"
e2e_check "Acme alone is Ac199207.RCT" test -s "$work/Ac199207.RCT"

before=$(files)
new_file 1899 0 "Zeta Works"
e2e_check "1899 is refused with the field's message" e2e_wait "Number must be from 1900 to 9999."
e2e_keys Enter
e2e_wait_gone "Number must be from"
e2e_check "the dialog stays open" e2e_wait "Create Fiscal Year File"
e2e_keys Escape
e2e_wait_gone "Create Fiscal Year File"

new_file 1993 0 ""
e2e_check "an empty business name is refused" e2e_wait "This field cannot be empty."
e2e_keys Enter
e2e_wait_gone "cannot be empty"
e2e_check "the dialog stays open after it" e2e_wait "Create Fiscal Year File"
e2e_keys Escape
e2e_wait_gone "Create Fiscal Year File"

e2e_keys M-f n
e2e_wait "Create Fiscal Year File"
e2e_keys Tab Tab
e2e_keys -l "Nobody"
# The dialog is centred: its Cancel button stands at columns 44 to 53 of
# screen row 13.
click 47 13
e2e_wait_gone "Create Fiscal Year File"
e2e_check "Cancel writes nothing" test "$(files)" = "$before"

e2e_keys M-x
e2e_check "the program ends normally" test "$(e2e_wait_exit)" = 0
e2e_done
