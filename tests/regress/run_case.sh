#!/usr/bin/env bash
# Runs one report case (see README.md): a new data file, its receipts
# imported, one command, and the command's exit code, standard output and
# standard error compared with the case's. With --print it writes what the
# command gave, escaped as a case holds it, in place of comparing.
#
#   run_case.sh [--print] TILLWRT FILE.case
#
# Exits 0 when the case passes (or was printed), 1 when it fails, 2 when the
# case itself cannot be read.
set -u
export LC_ALL=C

print=0
if [ "${1:-}" = --print ]; then
    print=1
    shift
fi
if [ $# -ne 2 ]; then
    echo "usage: run_case.sh [--print] TILLWRT FILE.case" >&2
    exit 2
fi
bin=$1
case_file=$2
case_name=$(basename "$case_file" .case)
case "$bin" in /*) ;; *) bin="$PWD/$bin" ;; esac

malformed() {
    echo "$case_file:$1: $2" >&2
    exit 2
}

# ---- the escapes: every byte as a case line shows it.
declare -a shown
for ((i = 0; i < 256; i++)); do
    printf -v hex %02X $i
    if ((i >= 32 && i < 127 && i != 92)); then
        printf -v "shown[i]" %b "\\x$hex"
    else
        shown[i]="\\x$hex"
    fi
done
shown[13]='\r'
shown[12]='\f'
shown[92]='\\'

# escape FILE ARRAY: the bytes of FILE as case lines, each framed by |, into
# the array named ARRAY; bytes after the last line feed are a line followed
# by "(no line end)".
escape() {
    local -n lines=$2
    local line="" b rest=0
    lines=()
    for b in $(od -An -v -tu1 "$1"); do
        if ((b == 10)); then
            lines+=("|$line|")
            line=""
            rest=0
        else
            line+=${shown[b]}
            rest=1
        fi
    done
    if ((rest)); then
        lines+=("|$line|" "(no line end)")
    fi
}

# unescape TEXT LINE: the bytes of one case line's text to the standard
# output; only \\, \r, \f and \xNN are escapes.
unescape() {
    local re='^([^\\]|\\[\\rf]|\\x[0-9A-Fa-f][0-9A-Fa-f])*$'
    [[ $1 =~ $re ]] || malformed "$2" "a backslash is \\\\, \\r, \\f or \\xNN"
    printf '%b' "$1"
}

# ---- the case file.
declare -A key_line   # key to the line it was given on
declare -A value      # key to its value
declare -A block      # block to its lines' texts, each ended by a line feed
declare -A no_line_end
keys="new today run exit"
blocks="receipts more stdout stderr"
current=""
n=0
while IFS= read -r line || [ -n "$line" ]; do
    n=$((n + 1))
    line=${line%$'\r'}
    case "$line" in
    '' | '#'*) continue ;;
    '|'*)
        [ -n "$current" ] || malformed $n "a | line outside a block (receipts:, more:, stdout:, stderr:)"
        [ "${no_line_end[$current]:-}" != 1 ] || malformed $n "a line after (no line end)"
        [ ${#line} -ge 2 ] && [ "${line: -1}" = '|' ] || malformed $n "the line does not end in |"
        text=${line:1:${#line}-2}
        unescape "$text" $n >/dev/null
        block[$current]+="$text"$'\n'
        continue
        ;;
    '(no line end)')
        [ -n "$current" ] && [ -n "${block[$current]:-}" ] ||
            malformed $n "(no line end) follows no line of a block"
        no_line_end[$current]=1
        continue
        ;;
    esac
    [[ $line =~ ^([a-z]+):[[:blank:]]*(.*)$ ]] || malformed $n "neither a key (run: ...), a | line nor a # comment"
    k=${BASH_REMATCH[1]}
    v=${BASH_REMATCH[2]}
    [ -z "${key_line[$k]:-}" ] || malformed $n "$k: given again (first on line ${key_line[$k]})"
    key_line[$k]=$n
    current=""
    if [[ " $keys " == *" $k "* ]]; then
        value[$k]=$v
    elif [[ " $blocks " == *" $k "* ]]; then
        [ -z "$v" ] || malformed $n "$k: takes its lines below it, each framed by |"
        current=$k
        block[$k]=""
    else
        malformed $n "unknown key $k: (the keys are new, today, receipts, more, run, exit, stdout, stderr)"
    fi
done <"$case_file"
[ -n "${key_line[run]:-}" ] || malformed $n "the case has no run: line"
if [ -n "${key_line[receipts]:-}" ] && [ -z "${key_line[new]:-}" ]; then
    malformed "${key_line[receipts]}" "receipts: need a data file from new:"
fi
expected_exit=${value[exit]:-0}
[[ $expected_exit =~ ^[0-9]+$ ]] || malformed "${key_line[exit]}" "exit: takes a number"
today=${value[today]:-}
if [ -n "$today" ] && ! [[ $today =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]]; then
    malformed "${key_line[today]}" "today: takes a date as YYYY-MM-DD"
fi

# words TEXT LINE: TEXT split at blanks into the array WORDS; '...' and
# "..." hold blanks, and nothing else is special.
words() {
    local text=$1 word="" inword=0 quote="" c i
    WORDS=()
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        if [ -n "$quote" ]; then
            if [ "$c" = "$quote" ]; then quote=""; else word+=$c; fi
        elif [ "$c" = "'" ] || [ "$c" = '"' ]; then
            quote=$c
            inword=1
        elif [ "$c" = ' ' ] || [ "$c" = $'\t' ]; then
            if ((inword)); then WORDS+=("$word"); fi
            word=""
            inword=0
        else
            word+=$c
            inword=1
        fi
    done
    [ -z "$quote" ] || malformed "$2" "a $quote is not closed"
    if ((inword)); then WORDS+=("$word"); fi
}

# ---- the run, in a scratch directory: the commands run in work/, the
# harness keeps its files beside it.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tillwrt-regress.XXXXXX") || exit 2
trap 'rm -rf "$scratch"' EXIT
work=$scratch/work
mkdir "$work"

# write_block BLOCK FILE: the bytes a block stands for.
write_block() {
    local text=${block[$1]} line
    : >"$2"
    [ -n "$text" ] || return 0
    while IFS= read -r line; do
        unescape "$line" 0 >>"$2"
        printf '\n' >>"$2"
    done <<<"${text%$'\n'}"
    if [ "${no_line_end[$1]:-}" = 1 ]; then
        truncate -s -1 "$2"
    fi
}

# The program sees no setting of the caller's that would change what it
# prints; today is the case's.
settings=(-u TILLWRT_TODAY -u TILLWRT_LPT1 -u TILLWRT_LPT2 -u TILLWRT_LPT3 -u NO_COLOR)
if [ -n "$today" ]; then settings+=(TILLWRT_TODAY="$today"); fi
tillwrt() { (cd "$work" && env "${settings[@]}" "$bin" "$@" </dev/null); }

# setup_failed WHAT: a step before the case's command did not succeed.
setup_failed() {
    echo "regress.$case_name: $1 failed (exit $rc):" >&2
    cat "$scratch/setup.out" "$scratch/setup.err" >&2
    exit 1
}

data=""
if [ -n "${key_line[new]:-}" ]; then
    words "${value[new]}" "${key_line[new]}"
    tillwrt new "${WORDS[@]}" >"$scratch/setup.out" 2>"$scratch/setup.err"
    rc=$?
    [ $rc = 0 ] || setup_failed "tillwrt new ${value[new]}"
    data=$(head -n 1 "$scratch/setup.out")
fi
if [ -n "${key_line[more]:-}" ]; then
    write_block more "$work/more.csv"
fi
if [ -n "${key_line[receipts]:-}" ]; then
    write_block receipts "$work/receipts.csv"
    tillwrt import "$data" receipts.csv >"$scratch/setup.out" 2>"$scratch/setup.err"
    rc=$?
    [ $rc = 0 ] || setup_failed "tillwrt import $data receipts.csv"
fi

words "${value[run]}" "${key_line[run]}"
tillwrt "${WORDS[@]}" >"$scratch/stdout" 2>"$scratch/stderr"
actual_exit=$?
command="tillwrt"
for w in "${WORDS[@]}"; do
    printf -v q '%q' "$w"
    command+=" $q"
done
if [ -n "$today" ]; then command="TILLWRT_TODAY=$today $command"; fi

escape "$scratch/stdout" actual_stdout
escape "$scratch/stderr" actual_stderr

if ((print)); then
    if [ "$actual_exit" != 0 ]; then echo "exit: $actual_exit"; fi
    for b in stdout stderr; do
        declare -n got=actual_$b
        if [ ${#got[@]} -gt 0 ]; then
            echo "$b:"
            printf '%s\n' "${got[@]}"
        fi
        unset -n got
    done
    exit 0
fi

# ---- the comparison: the first differing line of each output, with the
# lines around it.
failed=0
fail_header() {
    if ((failed == 0)); then
        echo "regress.$case_name: $case_file"
        echo "  command: $command"
    fi
    failed=1
}

# compare BLOCK: the expected lines of a block against the actual ones.
compare() {
    local b=$1 i first from to
    local -n got=actual_$b
    local -a want=()
    if [ -n "${key_line[$b]:-}" ]; then
        write_block "$b" "$scratch/expected"
        escape "$scratch/expected" want
    fi
    local -i count=${#want[@]}
    ((${#got[@]} > count)) && count=${#got[@]}
    first=-1
    for ((i = 0; i < count; i++)); do
        if [ "${want[i]-<none>}" != "${got[i]-<none>}" ]; then
            first=$i
            break
        fi
    done
    ((first >= 0)) || return 0
    fail_header
    local what="standard output"
    [ "$b" = stdout ] || what="standard error"
    echo "  the $what differs from its line $((first + 1)):"
    from=$((first - 2))
    ((from < 0)) && from=0
    to=$((first + 3))
    show expected want
    show actual got
}

# show LABEL ARRAY: the lines from..to of an array, the first differing one
# marked.
show() {
    local -n shown_lines=$2
    local i mark
    local count="${#shown_lines[@]} lines"
    [ "$count" != "1 lines" ] || count="1 line"
    echo "  $1 ($count):"
    for ((i = from; i < to && i < ${#shown_lines[@]}; i++)); do
        if ((i == first)); then mark='>'; else mark=' '; fi
        printf '  %s %4d %s\n' "$mark" $((i + 1)) "${shown_lines[i]}"
    done
    if ((first >= ${#shown_lines[@]})); then echo "  > (no more lines)"; fi
}

if [ "$actual_exit" != "$expected_exit" ]; then
    fail_header
    echo "  the exit code is $actual_exit, not $expected_exit"
fi
compare stdout
compare stderr
if ((failed)); then
    echo "  what the command gives: bash $0 --print $bin $case_file"
fi
exit $failed
