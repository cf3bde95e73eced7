#!/usr/bin/env bash
# The desk accessories as a user works them: the calculator from the keyboard
# and with the mouse, the calendar on today's month, stepped with keys and
# with its triangles.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1

# The calculator stands at (5,4) on the screen: its display takes columns 8
# to 25 of row 6, and button i has its title at column 8 + 5 * (i mod 4),
# row 8 + 2 * (i div 4).
shown() { e2e_cells 6 8 18 | sed 's/^ *//; s/ *$//'; }
shown_is() { [ "$(shown)" = "$1" ]; }
shows() { e2e_until -w "the calculator to show $1" shown_is "$1"; }
button() { click $((8 + 5 * ($1 % 4))) $((8 + 2 * ($1 / 4))); }
BTN_C=0 BTN_BACK=1 BTN_SIGN=3 BTN_7=4 BTN_DIV=7 BTN_4=8 BTN_1=12 BTN_0=16 BTN_EQ=18

# The calendar stands at (1,2): its month and year take columns 2 to 15 of
# row 3, the up triangle column 17 and the down triangle column 20.
title() { e2e_cells 3 2 14; }
# month_title N: the title of the month N months from today's.
month_title() {
    local when
    when=$(LC_ALL=C date -d "$(date +%Y-%m-15) $1 month" '+%B %Y')
    printf '%-10s%4s' "${when% *}" "${when#* }"
}
titled() { e2e_wait "$1" && [ "$(title)" = "$1" ]; }

# The real clock gives today: the empty setting overrides the fixed test day.
e2e_start "$bin" 80 25 TILLWRT_TODAY=
started

# ---- Calculator from the system menu, keyboard only.
e2e_keys M-Space
e2e_check "the system menu opens" e2e_wait "Calculator"
e2e_keys c
e2e_check "the calculator opens" e2e_wait "Calculator ═"
e2e_check "it starts at 0" shows "0"
e2e_keys -l "12+30="
e2e_check "12+30= shows 42" shows "42"
e2e_keys -l "1/3="
e2e_check "1/3= shows ten decimals" shows "0.3333333333"
e2e_keys -l "1/0="
e2e_check "dividing by zero shows Error" shows "Error"
e2e_keys -l "5+"
e2e_barrier
e2e_check "the error ignores all but C" shows "Error"
e2e_keys c
e2e_check "c clears the error" shows "0"
e2e_keys -l "200+10%"
e2e_check "a percentage of the sum" shows "220"
e2e_keys -l "7"
e2e_keys BSpace
e2e_check "Backspace takes the digit back" shows "0"
e2e_keys -l "12"
e2e_keys Escape
e2e_check "Esc is Backspace too" shows "1"
e2e_keys -l "8"
e2e_check "and keeps the calculator open" shows "18"

# ---- the same with the mouse, and the keyboard still reaches the display.
button $BTN_C
e2e_check "C with the mouse" shows "0"
for b in $BTN_1 $BTN_0 $BTN_DIV $BTN_4 $BTN_EQ; do button "$b"; done
e2e_check "10/4= clicked shows 2.5" shows "2.5"
button $BTN_SIGN
e2e_check "± changes the sign" shows "-2.5"
button $BTN_BACK
e2e_check "← right after a result shows 0" shows "0"
e2e_keys -l "9"
e2e_check "typing after clicks still reaches the display" shows "9"
e2e_keys M-F3
e2e_check "Alt-F3 closes the calculator" e2e_wait_gone "Calculator ═"

# ---- help on the Calculator entry from inside the menu, then the calculator
# it opens still takes clicks.
e2e_keys M-Space
e2e_wait "Calculator"
e2e_keys Home Down Down F1
e2e_check "F1 on the Calculator entry opens help" e2e_wait "═ Help ═"
e2e_keys Escape
e2e_check "Esc closes help" e2e_wait_gone "═ Help ═"
e2e_check "and leaves the menu open" e2e_wait "Future Enhancements" 1
e2e_keys Enter
e2e_check "Enter then opens the calculator" e2e_wait "Calculator ═"
button $BTN_7
e2e_check "a click on its 7 after help shows 7" shows "7"
e2e_keys M-F3
e2e_wait_gone "Calculator ═"

# ---- Calendar through F10, on today's month.
now=$(month_title 0)
e2e_keys F10 Enter
e2e_wait "Calendar"
e2e_keys l
e2e_check "the calendar opens" e2e_wait "Calendar ═"
e2e_check "on the current month and year ($now)" titled "$now"
e2e_check "with the weekdays" e2e_wait "Su Mo Tu We Th Fr Sa"
e2e_keys -l "+"
e2e_check "+ shows the next month" titled "$(month_title 1)"
e2e_keys Down
e2e_check "Down shows the month after" titled "$(month_title 2)"
e2e_keys -l -- "-"
e2e_keys Up Up
e2e_check "- and Up step back" titled "$(month_title -1)"

# ---- the triangles: up is the next month, down the previous one.
click 17 3
e2e_check "a click on the up triangle shows the next month" titled "$now"
click 20 3
e2e_check "a click on the down triangle shows the previous month" titled "$(month_title -1)"
press 17 3
# The hold is what is tested: a second is long enough for repeats.
sleep 1
release 17 3
# The press showed today's month again; each repeat after it one more.
repeated() {
    local t k
    t=$(title)
    for k in $(seq 1 36); do
        [ "$t" = "$(month_title "$k")" ] && return 0
    done
    return 1
}
e2e_check "holding the up triangle keeps stepping" e2e_until -w "a month after today's" repeated

e2e_keys M-x
rc=$(e2e_wait_exit 5)
e2e_check "exits with 0" test "$rc" = 0

e2e_done
