#!/usr/bin/env bash
# A report read on the screen: the journal's dialog with Screen chosen opens
# a window of the whole report, which pages to its end and closes. On the
# command line a report to the terminal is text to read.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1
work="$E2E_DIR/work"
. "$here/list_lib.sh"
no_confirm() { ! e2e_line 8 | grep -qF " Confirm "; }

mkdir -p "$work"
cli new --business "Acme Tools" --year 1992 --month 7 >/dev/null
# Seventy receipts: two pages of paper.
{
    echo "date,account,name,amount,address,category,payment"
    for ((i = 1; i <= 70; i++)); do echo "1992-08-01,$i,Customer $i,1.00,,1,1"; done
    echo "1992-09-01,999,Last One,2.00,,1,1"
} >"$work/in.csv"
cli import AT199207.RCT in.csv >/dev/null

e2e_start "$bin" 80 25
started
opened
e2e_keys M-r
e2e_wait "Receipts by Account"
e2e_keys Home Enter
e2e_check "the journal's dialog offers the screen" e2e_wait "( ) Screen"
e2e_keys Tab Tab Tab Down Down Down Enter
e2e_check "the report opens in a window titled with the report, business and dates" \
    e2e_wait "Journal: Acme Tools, 07/01/1992 to 06/30/1993"
e2e_check "its first page below a rule" e2e_wait "──── Page 1 ──"
e2e_check "with the journal's heading" e2e_wait "Acme Tools Tillwright"
e2e_check "and no message that it was printed" absent "The report was printed."
e2e_check "the status line tells the window's keys" on_screen "Ctrl-F Find"
e2e_check "nothing went to the printer" test ! -e "$work/LPT1.PRN"
# Two steps of the wheel down over the window, then back up.
sgr 65 40 12 M
sgr 65 40 12 M
e2e_check "the wheel scrolls down" e2e_wait "Customer 20 "
sgr 64 40 12 M
sgr 64 40 12 M
e2e_check "and up" e2e_wait_gone "Customer 20 "
e2e_keys PageDown
e2e_check "PgDn pages on" e2e_wait "Customer 20 "
e2e_keys /
e2e_check "/ opens the find line" e2e_wait "Text to find"
e2e_keys -l "last one"
e2e_keys Enter
e2e_check "and finds the text, letter case aside" e2e_wait "Last One"
e2e_keys C-PageUp
e2e_check "Ctrl-PgUp goes back to the start" e2e_wait "──── Page 1 ──"
e2e_keys C-PageDown
e2e_check "Ctrl-PgDn goes to the end: the grand total" e2e_wait "Total ......"
e2e_check "and the last receipt" on_screen "Last One"
e2e_keys PageUp
e2e_check "the second page begins below its rule" e2e_wait "──── Page 2 ──"
e2e_check "after the first page's last line" on_screen "Customer 56 "
# Printed from the window, to LPT1: the same bytes as the command line's.
e2e_keys C-p
e2e_check "Ctrl-P asks for a port" e2e_wait "Print Report"
e2e_keys Enter
e2e_check "the box says it was printed and where" \
    e2e_until box_is Confirm "The report was printed. LPT1.PRN"
e2e_keys Enter
e2e_until no_confirm
e2e_check "LPT1.PRN holds the journal as the command line prints it" \
    cmp -s "$work/LPT1.PRN" <(cli journal AT199207.RCT)
e2e_keys Escape
e2e_check "Esc closes the window" e2e_wait_gone "Journal: Acme Tools"
e2e_check "back on the list window" e2e_wait "$LIST_TITLE"
e2e_keys M-x
e2e_check "the program ends" test "$(e2e_wait_exit)" = 0
e2e_tmux kill-server >/dev/null 2>&1

# The cash report in a terminal: the underlines merged into their lines,
# no carriage return striking over them.
cat >"$work/cash.sh" <<SCRIPT
#!/bin/sh
exec "$bin" cash AT199207.RCT --date 08/01/1992 --halves 2.50 --credit-cards 7.25
SCRIPT
chmod +x "$work/cash.sh"
e2e_start "$work/cash.sh" 80 60
e2e_check "the report is written and ends" e2e_wait AFTER-RUN
e2e_check "an underlined amount reads with its underline" \
    on_screen "            \$.50 ________2.50"
e2e_check "both columns of a line underlined" \
    on_screen "Credit Cards ________7.25    ________0.00"
e2e_check "with exit status 0" test "$(cat "$E2E_DIR/rc")" = 0
e2e_done
