#!/usr/bin/env bash
# The register of a file: F4 opens it over the list window, a filter typed
# there keeps the rows that hold it, Enter opens a receipt's form, and a
# saved change shows in the totals at once.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1
work="$E2E_DIR/work"
. "$here/list_lib.sh"
data="$work/AT199207.RCT"

mkdir -p "$work"
cli new --business "Acme Tools" --year 1992 --month 7 >/dev/null
cat >"$work/in.csv" <<'EOF'
date,account,name,amount,address,category,payment
1992-07-01,12,Johnson Hardware,480.00,1 Main St,Cash Sales,Cash
1992-07-01,15,Smith & Sons,1234.50,2 Oak Ave,Accounts Receivable,Check
1992-07-02,7,Maria Johnson,20.00,,Fees & Services,Credit Card
1992-08-15,100,Acme Supply,99.99,5 Elm,Other,Money Order
EOF
cli import AT199207.RCT in.csv >/dev/null
# bottom_line TEXT: the register's last line inside its frame says TEXT.
bottom_is() { e2e_line 28 | grep -qF -- "$1"; }
bottom() { e2e_until -w "the register's bottom line to say \"$1\"" bottom_is "$1"; }

e2e_start "$bin" 120 31
started
opened
e2e_keys F4
e2e_check "F4 opens the register over the desktop" e2e_wait "═ Register AT199207 ═"
e2e_check "with a heading for each column" \
    e2e_wait "Date↑      Account Name"
e2e_check "a receipt's row holds all its columns and the running total" \
    e2e_wait "07/01/1992      15 Smith & Sons"
e2e_check "ending in the running total" on_screen "Accounts Receivable Check       1,714.50"
e2e_check "the bottom line counts and totals the rows" bottom "4 receipts   Total 1,834.49"
e2e_check "the status line tells its keys" on_screen "Enter Open"

e2e_keys -l johnson
e2e_check "a filter typed in any case keeps the rows holding it" \
    bottom "2 of 4 receipts   Total 500.00"
e2e_check "and drops the others" absent "Smith & Sons"

# Down moves the rows while the filter is typed; Enter opens the form.
e2e_keys Down Enter
e2e_check "Enter opens the receipt's form" form_shows "Maria Johnson"
e2e_keys Tab Tab Tab
e2e_keys -l 25
e2e_keys Enter
e2e_wait_gone "$FORM_TITLE"
e2e_check "the saved amount shows in the total at once" bottom "2 of 4 receipts   Total 505.00"
e2e_check "and the register's title is marked as unsaved" e2e_wait "Register AT199207 * "
before=$(sum "$data")
e2e_keys F2
e2e_check "F2 in the register saves the file" e2e_until changed "$data" "$before"
e2e_check "and the mark goes" e2e_wait "═ Register AT199207 ═"

e2e_keys F1
e2e_check "F1 on the filter line shows its help" e2e_wait "Filtering the register"
e2e_keys Escape
e2e_wait_gone "Filtering the register"
e2e_keys Escape
e2e_check "Esc closes the register" e2e_wait_gone "Register AT199207"
e2e_check "the list window is in front again" e2e_wait "═ AT199207 ═"
e2e_keys M-x
e2e_check "the program ends with 0" test "$(e2e_wait_exit)" = 0
e2e_tmux kill-server >/dev/null 2>&1
e2e_done
