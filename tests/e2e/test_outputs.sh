#!/usr/bin/env bash
# What a report or an export may write and what a command may read: a data
# file is never written over, from the command line or from a printer port
# set to it; a FIFO named as a data file is refused, not waited on; a CSV
# without line ends is refused once its line is too long.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$1
work="$E2E_DIR/work"
data="$work/AT199207.RCT"
. "$here/list_lib.sh"

# refused WORDS...: the command ends with 2 within a few seconds.
refused() {
    (cd "$work" && timeout 20 "$bin" "$@" 2>"$E2E_DIR/err")
    test $? = 2
}

mkdir -p "$work"
cli new --business "Acme Tools" --year 1992 --month 7 >/dev/null
printf '%s\n' "date,account,name,amount,address,category,payment" \
    "1992-07-20,30,Bob Smith,5.00,,1,1" >"$work/in.csv"
cli import AT199207.RCT in.csv >/dev/null
held=$(sum "$data")
cp "$data" "$work/OTHER.RCT"

e2e_check "a journal to its own data file is refused with 2" \
    refused journal AT199207.RCT -o AT199207.RCT
e2e_check "and says why" grep -qF "tillwrt: -o AT199207.RCT: is the data file being read" \
    "$E2E_DIR/err"
e2e_check "an export to another spelling of it is refused" \
    refused export AT199207.RCT -o "$work/./AT199207.RCT"
e2e_check "an export to another data file is refused" refused export AT199207.RCT -o OTHER.RCT
e2e_check "and so is a journal appended to one" \
    bash -c "cd '$work' && '$bin' journal AT199207.RCT >>OTHER.RCT 2>/dev/null; test \$? = 2"
e2e_check "and says why" grep -qF "is a data file, which the export would destroy" "$E2E_DIR/err"
e2e_check "the data files are as they were" \
    test "$(sum "$data")" = "$held" -a "$(sum "$work/OTHER.RCT")" = "$held"
e2e_check "a device is written as it stands" \
    bash -c "cd '$work' && '$bin' journal AT199207.RCT -o /dev/null"

mkfifo "$work/FIFO.RCT"
for cmd in export journal accounts; do
    e2e_check "$cmd of a FIFO named as a data file is refused, not waited on" \
        refused $cmd FIFO.RCT
done
e2e_check "and says why" grep -qF "FIFO.RCT: is a FIFO, not a data file" "$E2E_DIR/err"

e2e_check "an import of endless bytes is refused with 2" refused import AT199207.RCT /dev/zero
e2e_check "at its first line, which is too long" \
    grep -qF "/dev/zero:1: a record longer than 65536 bytes" "$E2E_DIR/err"
e2e_check "and nothing is added" test "$(sum "$data")" = "$held"

# ---- a printer port set to the open data file.
e2e_start "$bin" 80 25 TILLWRT_LPT1=AT199207.RCT
started
opened
e2e_keys M-r
e2e_wait "Receipts by Account"
e2e_keys Home Enter
e2e_wait "Print Tillwright"
e2e_keys Enter
box Error "Cannot print to AT199207.RCT: It is a data file, which the report would destroy."
e2e_check "the journal to a port set to the data file says why it is not printed" test $? = 0
answer Enter
e2e_check "and the data file is as it was" test "$(sum "$data")" = "$held"
e2e_keys M-x
e2e_check "the program ends" test "$(e2e_wait_exit)" = 0
e2e_done
