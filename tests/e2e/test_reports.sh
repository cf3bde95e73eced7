#!/usr/bin/env bash
# The three reports printed from a list window, as a user picks them from
# the Reports menu: each lands on its printer port and holds exactly the
# bytes the command line prints for the same options. A port that cannot
# be opened says so, and a port can be a command run without a shell.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1
work="$E2E_DIR/work"
data="$work/AT199207.RCT"
. "$here/list_lib.sh"
dots=$(printf '%.0s.' {1..60})

# The command line's report, to compare with a printed one.
same() { cmp -s "$1" <(cli "${@:2}"); }
confirmed() { box_is Confirm "The report was printed."; }
no_confirm() { ! e2e_line 8 | grep -qF " Confirm "; }
# report N TITLE: the Nth entry of the Reports menu, and its dialog.
report() {
    e2e_keys M-r
    e2e_wait "Receipts by Account" || return 1
    # The menu opens on the entry chosen last.
    e2e_keys Home
    local i
    for ((i = 1; i < $1; i++)); do e2e_keys Down; done
    e2e_keys Enter
    e2e_wait "$2"
}
# printed: the closing message, answered.
printed() { e2e_until confirmed && e2e_keys Enter && e2e_until no_confirm; }

"$bin" --help >"$E2E_DIR/help"
for cmd in "tillwrt journal FILE.RCT" "tillwrt accounts FILE.RCT" "tillwrt cash FILE.RCT" \
    TILLWRT_LPT1; do
    e2e_check "--help tells of $cmd" grep -qF "$cmd" "$E2E_DIR/help"
done

mkdir -p "$work"
e2e_start "$bin" 80 25 'TILLWRT_LPT2=/nonexistent/lpt2' \
    "TILLWRT_LPT3=\"|dd of=$work/lpt3.txt status=none\""
started
create_file
opened
new_receipt 8/1/1992 12 "Jane Doe" 1234.5 "1 Main Street" 1 1
new_receipt 9/1/1992 7 "Mary Doe-Smith" 20 "" 0 0
new_receipt 7/20/1992 30 "Bob Smith" 5 "" 0 0
new_receipt 8/1/1992 30 "Bob Smith" 7.25 "2 Side Road" 2 3
e2e_keys F2
e2e_until test -e "$work/AT199207.BAK"

# ---- the journal on LPT1 with its options chosen by key.
e2e_check "Cash Tillwright opens the journal's dialog" report 1 "Print Tillwright"
# The check boxes: Subtotals by month and by income category.
e2e_keys Tab Tab Down Down Down Space Down Down Space
e2e_keys Enter
e2e_check "the box says where the journal went" e2e_until box_is Confirm "The report was printed. LPT1.PRN"
e2e_check "the journal is printed" printed
e2e_check "LPT1.PRN holds what the command line prints" \
    same "$work/LPT1.PRN" journal AT199207.RCT --detail --by-month --by-category
e2e_check "with a month subtotal" grep -qF "Total for 08/31/1992" "$work/LPT1.PRN"

# ---- the daily cash report through a command on LPT3.
e2e_check "Cash Report opens its dialog" report 2 "Daily Cash Report"
e2e_keys -l Pat
e2e_keys Tab
e2e_keys -l 08/01/1992
for amount in 0.50 "" "" 2 "" 1200 "" "" 40 "" 20 "" 7.25 0.20 3 100 1000; do
    e2e_keys Tab
    [ -n "$amount" ] && e2e_keys -l "$amount"
done
e2e_keys Tab Down Down
e2e_keys Enter
e2e_check "the box says which command received it" \
    e2e_until box_is Confirm "The report was printed. the command dd of=$work/lpt3.txt status=none"
e2e_check "the cash report is printed" printed
e2e_check "the command on LPT3 received what the command line prints" \
    same "$work/lpt3.txt" cash AT199207.RCT --clerk Pat --date 08/01/1992 --pennies 0.50 \
    --quarters 2 --ones 1200 --twenties 40 --checks 20 --credit-cards 7.25 --card-fees 0.20 \
    --paid-out 3 --cash-fund 100 --deposit 1000
e2e_check "the drawer is short" grep -qE "^ +Short +72\.00" "$work/lpt3.txt"

# ---- the account report: a port that cannot be opened, then LPT1.
e2e_check "Receipts by Account opens its dialog" report 3 "Print Accounts"
e2e_keys Tab Tab Tab Tab Down Space Tab Down
e2e_keys Enter
e2e_check "a port that cannot be opened says where and why" \
    box Error "Cannot print to /nonexistent/lpt2: No such file or directory"
answer Enter
e2e_check "and not that the report was printed" no_confirm
report 3 "Print Accounts"
e2e_keys Tab Tab Tab Tab Down Space
e2e_keys Enter
e2e_check "the account report is printed" printed
e2e_check "LPT1.PRN is replaced by what the command line prints" \
    same "$work/LPT1.PRN" accounts AT199207.RCT --detail --address
e2e_check "with the subtotal of the account of two receipts" \
    grep -qF "Total for Account     30${dots:0:27} 12.25" "$work/LPT1.PRN"

e2e_keys M-x
e2e_check "the program ends" test "$(e2e_wait_exit)" = 0
e2e_done
