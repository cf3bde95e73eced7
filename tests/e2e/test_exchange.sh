#!/usr/bin/env bash
# Receipts in and out from a shell: a file made by `tillwrt new`, receipts
# typed through the form and exported as CSV, an import refused while the
# program holds the file, and then taken and shown in the list window when
# the file is next opened.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1
work="$E2E_DIR/work"
data="$work/AT199207.RCT"
. "$here/list_lib.sh"

mkdir -p "$work"
e2e_check "new makes the file and names it" \
    test "$(cli new --business "Acme Tools" --year 1992 --month 7)" = AT199207.RCT
e2e_check "a second new for that year is refused" \
    bash -c "! (cd '$work' && '$bin' new --business 'Acme Tools' --year 1992 --month 7 2>/dev/null)"

e2e_start "$bin" 80 25
started
opened
e2e_check "the new file is empty" keys_are "<empty>"
new_receipt 8/1/1992 12 "Café Olé" 1234.5 "1 Main St, Springfield" 1 2
new_receipt 7/20/1992 30 "Bob \"Bobby\" Smith" 5 "" 0 0
e2e_keys F2
e2e_until test -e "$work/AT199207.BAK"

# The program keeps the file open: a report or an export may read it.
cli export AT199207.RCT -o out.csv
printf '%s\r\n' "date,account,name,amount,address,category,payment" \
    "1992-07-20,30,\"Bob \"\"Bobby\"\" Smith\",5.00,,Accounts Receivable,Check" \
    "1992-08-01,12,Café Olé,1234.50,\"1 Main St, Springfield\",Cash Sales,Money Order" \
    >"$E2E_DIR/expected.csv"
e2e_check "the export holds what was typed" cmp "$work/out.csv" "$E2E_DIR/expected.csv"

printf '%s\n' "date,account,name,amount,address,category,payment" \
    "07/25/1992,7,Ann Lee,\"1,000\",,Deposits Received,cash" \
    "1992-09-01,12,Zoë Park,20,2 Side Rd,1,3" >"$work/in.csv"
held=$(sum "$data")
cli import AT199207.RCT in.csv 2>"$E2E_DIR/err"
e2e_check "an import while the program has the file is refused with 2" test $? = 2
e2e_check "and says why" grep -qF "the file is open in another program" "$E2E_DIR/err"
e2e_check "and leaves the file alone" test "$(sum "$data")" = "$held"

e2e_keys M-x
e2e_check "the program ends" test "$(e2e_wait_exit)" = 0
e2e_tmux kill-server >/dev/null 2>&1

printf '%s\n' "date,account,name,amount,address,category,payment" \
    "1993-07-01,7,Late,1,,1,1" "1992-07-25,7,Ann Lee,12.345,,1,1" >"$work/bad.csv"
cli import AT199207.RCT bad.csv 2>"$E2E_DIR/err"
e2e_check "bad rows are refused with 2" test $? = 2
e2e_check "each with its line" \
    test "$(grep -c '^bad.csv:[23]: ' "$E2E_DIR/err")" = 2
e2e_check "and nothing is written" test "$(sum "$data")" = "$held"
e2e_check "the import adds the rows" \
    test "$(cli import AT199207.RCT in.csv)" = "2 receipts added to AT199207.RCT"

e2e_start "$bin" 80 25
started
opened
e2e_check "the list window shows the imported receipts in key order" \
    keys_are "1992/07/20     30|1992/07/25      7|1992/08/01     12|1992/09/01     12"
e2e_keys Down Down Down Enter
e2e_check "a form shows an imported receipt" form_shows "Zoë Park"
close_form
e2e_keys M-x
e2e_check "the program ends again" test "$(e2e_wait_exit)" = 0

cli export AT199207.RCT -o again.csv
e2e_check "the export holds every receipt" test "$(wc -l <"$work/again.csv")" = 5

# A date typed year first with a one-digit month is stored as the date it
# names, and a fraction of a cent is refused, in the form as on the
# command line.
e2e_start "$bin" 80 25
started
opened
e2e_keys IC
e2e_wait "$FORM_TITLE"
for f in 1993/3/5 9 "Short date" 12.345 ""; do
    [ -n "$f" ] && e2e_keys -l "$f"
    e2e_keys Tab
done
e2e_keys Tab Enter
box Error "Amounts have at most two decimals."
e2e_check "the form refuses a fraction of a cent" test $? = 0
answer Enter
e2e_keys -l 12.34
e2e_keys Enter
e2e_wait_gone "$FORM_TITLE"
e2e_check "the short date is stored in full, in its place" \
    keys_are "1992/07/20     30|1992/07/25      7|1992/08/01     12|1992/09/01     12|1993/03/05      9"
e2e_keys F2 M-x
e2e_check "the program ends a third time" test "$(e2e_wait_exit)" = 0
e2e_tmux kill-server >/dev/null 2>&1
e2e_check "the journal of March finds it" \
    bash -c "cd '$work' && '$bin' journal AT199207.RCT --from 1993/3/1 --to 3/31/93 | grep -q '03/05/1993'"
e2e_check "a two-digit year outside the fiscal year is refused" \
    bash -c "! (cd '$work' && '$bin' cash AT199207.RCT --date 3/7/92 2>/dev/null)"
e2e_check "typed amounts of six digits print with their commas once" \
    bash -c "cd '$work' && '$bin' cash AT199207.RCT --date 9/1/92 --ones 100000 | grep -q ' 100,000.00'"
e2e_done
