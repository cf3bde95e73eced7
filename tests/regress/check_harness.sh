#!/usr/bin/env bash
# Checks run_case.sh itself, so that a harness that passes everything or
# mangles bytes cannot hide behind its cases: a changed expected line fails
# and is shown, a case that cannot be read is refused with its line, other
# spellings of the same bytes pass, --print writes what passes, and the
# scratch directories are gone afterwards.
#
#   check_harness.sh TILLWRT
set -u
export LC_ALL=C
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
cases=$here/cases
dir=$(mktemp -d "${TMPDIR:-/tmp}/tillwrt-regress-check.XXXXXX") || exit 2
trap 'rm -rf "$dir"' EXIT
# The runs below make their scratch directories here, to be counted.
export TMPDIR=$dir/tmp
mkdir "$TMPDIR"
fails=0

# check WHAT COMMAND...: the command succeeds.
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        fails=$((fails + 1))
    fi
}

# run CASE: run_case.sh on a case, its output in $dir/out, its exit code
# in rc.
run() {
    bash "$here/run_case.sh" "$bin" "$1" >"$dir/out" 2>&1
    rc=$?
}
said() { grep -qF -- "$1" "$dir/out"; }

# A changed amount fails, naming its line and showing both sides of it.
sed 's/^\(|    44    Ann Poe .*\) 1\.00\\r|$/\1 1.01\\r|/' "$cases/journal-month.case" >"$dir/amount.case"
run "$dir/amount.case"
check "a changed amount fails" test $rc = 1
check "at its line" said "the standard output differs from its line 7:"
check "showing the expected line" said ">    7 |    44    Ann Poe                               08/31/1992          1.01\r|"
check "and the actual one" said ">    7 |    44    Ann Poe                               08/31/1992          1.00\r|"
check "and the command" said "command: tillwrt journal AT199207.RCT --from 08/01/1992 --to 08/31/1992"

# A missing CR, a line too many, a wrong exit code and an unexpected
# standard error each fail.
sed '0,/\\r|$/s/\\r|$/|/' "$cases/journal-month.case" >"$dir/cr.case"
run "$dir/cr.case"
check "a line without its CR fails" test $rc = 1
{ cat "$cases/journal-month.case"; echo '|\f\r|'; } >"$dir/longer.case"
run "$dir/longer.case"
check "a line too many fails" test $rc = 1
check "and says the output has no more lines" said "> (no more lines)"
sed 's/^exit: 2$/exit: 1/' "$cases/refused-date.case" >"$dir/exit.case"
run "$dir/exit.case"
check "a wrong exit code fails" test $rc = 1
check "and names both" said "the exit code is 2, not 1"
grep -v '^stderr:$\|^|tillwrt: ' "$cases/refused-date.case" >"$dir/stderr.case"
run "$dir/stderr.case"
check "an unexpected standard error fails" test $rc = 1

# A case that cannot be read is refused with its line.
{ echo 'run: journal AT199207.RCT'; echo 'stdout:'; echo '|no end marker'; } >"$dir/bad.case"
run "$dir/bad.case"
check "a line without its end marker is refused" test $rc = 2
check "with its line" said "bad.case:3: the line does not end in |"
{ echo 'run: journal AT199207.RCT'; echo 'stdout:'; echo '|a tab \t|'; } >"$dir/escape.case"
run "$dir/escape.case"
check "an unknown escape is refused" test $rc = 2
{ echo 'run: journal AT199207.RCT'; echo 'output:'; } >"$dir/key.case"
run "$dir/key.case"
check "an unknown key is refused" test $rc = 2

# The same bytes written otherwise pass: \x escapes for CR, form feed and
# code page 437 letters in either case, and a case saved with CR LF line
# ends.
sed 's/\\r/\\x0d/g; s/\\f/\\x0C/g; s/\\xA5/\\xa5/g' \
    "$cases/journal-accented.case" >"$dir/spelled.case"
run "$dir/spelled.case"
check "other spellings of the same bytes pass" test $rc = 0
sed 's/$/\r/' "$cases/cash-day.case" >"$dir/crlf.case"
run "$dir/crlf.case"
check "a case with CR LF line ends passes" test $rc = 0

# What --print writes, in place of a case's results, passes: overprinted
# lines, form feeds inside a line, bytes above 127, an exit code and a
# standard error.
for name in cash-day journal-page-break journal-accented export refused-import; do
    sed '/^exit:/,$d; /^stdout:/,$d; /^stderr:/,$d' "$cases/$name.case" >"$dir/$name.case"
    bash "$here/run_case.sh" --print "$bin" "$dir/$name.case" >>"$dir/$name.case"
    run "$dir/$name.case"
    check "--print writes what passes for $name" test $rc = 0
    check "and the same as the case holds" cmp -s "$dir/$name.case" "$cases/$name.case"
done

# A block without its last line end: a CSV whose last row ends the file.
{
    echo 'new: --business "Acme Tools" --year 1992 --month 7'
    echo 'more:'
    echo '|date,account,name,amount,address,category,payment|'
    echo '|1992-07-15,42,Jane Doe,10.00,,Cash Sales,Cash|'
    echo '(no line end)'
    echo 'run: import AT199207.RCT more.csv'
    echo 'stdout:'
    echo '|1 receipt added to AT199207.RCT|'
} >"$dir/end.case"
run "$dir/end.case"
check "a block may end without a line end" test $rc = 0

check "every scratch directory is removed" test -z "$(ls -A "$TMPDIR")"

if [ $fails -gt 0 ]; then
    echo "$fails checks failed"
    exit 1
fi
