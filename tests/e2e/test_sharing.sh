#!/usr/bin/env bash
# One data file, several writers: the program deletes and saves over and over
# while imports are tried from a shell; a second program tries to open it.
# The file is private and reached through a link. No writer loses another's
# work, and none says what is not so.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1
work="$E2E_DIR/work"
books="$E2E_DIR/books"
data="$work/AT199207.RCT"
. "$here/list_lib.sh"

rows() { cli export AT199207.RCT | tail -n +2 | wc -l; }

mkdir -p "$work" "$books"
cli new --business "Acme Tools" --year 1992 --month 7 >/dev/null
{
    echo "date,account,name,amount,address,category,payment"
    for i in 1 2 3 4 5 6 7 8; do echo "1992-08-0$i,$i,Held $i,1.00,,0,0"; done
} >"$work/held.csv"
cli import AT199207.RCT held.csv >/dev/null
printf '%s\n' "date,account,name,amount,address,category,payment" \
    "1992-09-01,99,From the shell,2.00,,0,0" >"$work/one.csv"
# The file lives in another folder, for its owner only.
rm -f "$work/AT199207.BAK"
mv "$data" "$books/AT199207.RCT"
chmod 600 "$books/AT199207.RCT"
ln -s ../books/AT199207.RCT "$data"

e2e_start "$bin" 80 25
started
opened
e2e_check "the window shows the eight receipts" e2e_wait "1992/08/08"

# Imports from a shell while the program deletes and saves.
log="$E2E_DIR/imports.log"
(
    for i in $(seq 24); do
        cli import AT199207.RCT one.csv >>"$log" 2>&1
        echo "exit $?" >>"$log"
    done
) &
importer=$!
for i in 1 2 3 4; do
    e2e_keys DC
    box Warning "Are you sure you want to delete this item?" || break
    e2e_keys y
    e2e_until no_box
    e2e_keys F2
    e2e_barrier || break
    no_box || break
done
e2e_check "every save in the program went through without a word" no_box
wait "$importer"
e2e_check "every import was refused while the program held the file" \
    test "$(grep -c '^exit 2$' "$log")" = 24
e2e_check "and none said it added anything" bash -c "! grep -q 'added' '$log'"
e2e_check "each said why" test "$(grep -c 'the file is open in another program' "$log")" = 24

# A second program is refused too, with one box.
e2e_start_beside second "$bin" 80 25
e2e_use second
started
open_file
e2e_check "a second program is told the file is in use" \
    box Error "The file is open in another program."
answer Enter
e2e_check "no window opens there" absent "$LIST_TITLE"
e2e_keys M-x
e2e_check "the second program ends with 0" test "$(e2e_wait_exit)" = 0
e2e_use main

e2e_keys M-x
e2e_check "the program ends with 0" test "$(e2e_wait_exit)" = 0
e2e_check "the four deletions are in the file" test "$(rows)" = 4
e2e_check "the data file is still a link" test -L "$data"
e2e_check "its target stays private" test "$(stat -c %a "$books/AT199207.RCT")" = 600
e2e_check "the backup lies beside the target" test -f "$books/AT199207.BAK"
e2e_check "and is private too" test "$(stat -c %a "$books/AT199207.BAK")" = 600
e2e_check "nothing is left beside the link" \
    test ! -e "$work/AT199207.BAK" -a ! -e "$work/AT199207.\$\$\$"

# With the program gone the import goes in, through the link.
e2e_check "an import now adds its receipt" \
    test "$(cli import AT199207.RCT one.csv)" = "1 receipt added to AT199207.RCT"
e2e_check "and the file holds it" test "$(rows)" = 5
e2e_check "the link stays a link" test -L "$data"
e2e_tmux kill-server >/dev/null 2>&1

e2e_done
