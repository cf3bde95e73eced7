#!/usr/bin/env bash
# Checks the manual page: man renders it without a single warning, and it
# agrees with the program's --help. Every command and every option that
# --help prints is in the page, and every --option of the page is in --help.
# Usage: check_manpage.sh PAGE BINARY
set -u
page=$1
bin=$2
fails=0
fail() {
    echo "not ok - $1"
    fails=$((fails + 1))
}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tillwrt-man.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# Run as root, man-db may read the page as its own user "man", who cannot
# always read the source tree: it reads a copy that anyone can read.
chmod 755 "$tmp"
cp "$page" "$tmp/tillwrt.1" && chmod 644 "$tmp/tillwrt.1"

# render [MAN OPTIONS]: the page as man shows it at 80 columns, to a file and
# not a pager, in plain text. man-db's sandbox is turned off because some
# containers refuse the system calls it sets up.
render() {
    env -u MAN_KEEP_FORMATTING MANPAGER=cat PAGER=cat MANWIDTH=80 LC_ALL=C.UTF-8 \
        MAN_DISABLE_SECCOMP=1 man "$@" -l "$tmp/tillwrt.1"
}

if ! command -v man >/dev/null; then
    echo "not ok - man is not installed (scripts/install-deps installs man-db and groff-base)"
    exit 1
fi

render --warnings >"$tmp/page" 2>"$tmp/err"
rc=$?
if [ $rc -ne 0 ] || [ -s "$tmp/err" ]; then
    fail "man --warnings renders the page cleanly (exit $rc)"
    sed 's/^/| /' "$tmp/err"
fi
grep -q '^TILLWRT(1) ' "$tmp/page" || fail "the page's header names TILLWRT(1)"
grep -qE '^ +tillwrt - ' "$tmp/page" || fail "the page has its NAME line"
tail -n 1 "$tmp/page" | grep -qE ' [0-9]{4}-[0-9]{2}-[0-9]{2} ' || fail "the page's footer has its date"
if grep -q '‐$' "$tmp/page"; then
    fail "no word is hyphenated at a line end"
    grep -n '‐$' "$tmp/page" | sed 's/^/| /'
fi

if ! "$bin" --help >"$tmp/help"; then
    fail "tillwrt --help succeeds"
fi

# The page as one line of words: a word hyphenated at a line end is joined
# again (U+2010 in UTF-8 output), and line breaks and indents become blanks.
sed -e ':a' -e '/‐$/{N;s/‐\n *//;ba' -e '}' "$tmp/page" | tr -s ' \n' '  ' >"$tmp/words"

# options FILE: the option words of a text, one a line: --name and -o.
options() { tr -c '[:alnum:]-' '\n' <"$1" | grep -E '^(--[[:alnum:]][[:alnum:]-]*|-o)$' | sort -u; }
options "$tmp/help" >"$tmp/help-options"
options "$tmp/words" >"$tmp/page-options"

for cmd in $(grep -oE 'tillwrt [a-z]+' "$tmp/help" | cut -d' ' -f2 | sort -u); do
    grep -qwF "tillwrt $cmd" "$tmp/words" || fail "the command $cmd of --help is in the page"
done
for opt in $(comm -23 "$tmp/help-options" "$tmp/page-options"); do
    fail "the option $opt of --help is in the page"
done
for opt in $(comm -13 "$tmp/help-options" "$tmp/page-options" | grep -e '^--'); do
    fail "the option $opt of the page is in --help"
done

if [ $fails -ne 0 ]; then
    echo "$fails failed"
    exit 1
fi
echo "ok - the manual page renders cleanly and agrees with --help"
