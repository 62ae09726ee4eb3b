#!/usr/bin/env bash
# Checks how pondhop starts and refuses to start.
set -u
pondhop=$1
assets=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out=$("$pondhop" --help 2>&1) || fail "--help exits non-zero"
for flag in --assets --data-dir --headless --fixed-dt --frames --seed --log --lang --verbose; do
    grep -q -- "$flag" <<<"$out" || fail "--help does not list $flag"
done

"$pondhop" --assets "$assets" --data-dir "$data" --headless --frames 120 --log "$data/run.log" \
    >/dev/null 2>&1 || fail "--headless --frames 120 exits non-zero"
[ -f "$data/run.log" ] || fail "--log wrote no file"

out=$("$pondhop" --assets "$data/none" --data-dir "$data" --headless 2>&1)
code=$?
[ $code -ne 0 ] || fail "a missing assets folder exits 0"
[ "$(wc -l <<<"$out")" -eq 1 ] || fail "a missing assets folder says more than one line: $out"
grep -q -- "--assets" <<<"$out" || fail "the missing-assets line does not say what to do: $out"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    "$pondhop" --assets "$assets" --data-dir "$data" --frames 2 2>&1)
code=$?
[ $code -ne 0 ] || fail "no display exits 0"
[ "$(wc -l <<<"$out")" -eq 1 ] || fail "no display says more than one line: $out"
grep -q -- "--headless" <<<"$out" || fail "the no-display line does not mention --headless: $out"

"$pondhop" --frames abc >/dev/null 2>&1 && fail "a bad --frames value is accepted"

# A quiet console: the debug lines go to the log file, the console keeps to warnings and errors
# unless --verbose.
quiet=$(mktemp -d)
"$pondhop" --assets "$assets" --data-dir "$quiet" --headless --fixed-dt 0.02 --frames 60 \
    --log "$quiet/run.log" >"$quiet/out" 2>"$quiet/err" || fail "a plain run exits non-zero"
[ ! -s "$quiet/out" ] || fail "a plain run prints debug lines: $(head -3 "$quiet/out")"
[ "$(wc -l <"$quiet/run.log")" -gt 100 ] || fail "the log file lacks the debug lines"
"$pondhop" --assets "$assets" --data-dir "$quiet" --headless --fixed-dt 0.02 --frames 60 \
    --verbose >"$quiet/out" 2>/dev/null || fail "a --verbose run exits non-zero"
[ "$(wc -l <"$quiet/out")" -gt 100 ] || fail "--verbose prints no debug lines"

# With the shipped LogEnable false in force, a script's timeout still reaches stderr.
printf '%s\n' '{"waitObject": "AcceptBtn", "timeout": 20}' '{"click": "AcceptBtn"}' \
    '{"waitObject": "ProgressImg", "timeout": 20}' '{"wait": 0.5}' \
    '{"waitObject": "Nobody", "timeout": 0.5}' >"$quiet/timeout.jsonl"
"$pondhop" --assets "$assets" --data-dir "$quiet/fresh" --headless --fixed-dt 0.02 \
    --script "$quiet/timeout.jsonl" --log "$quiet/timeout.log" >"$quiet/out" 2>"$quiet/err"
code=$?
[ $code -eq 3 ] || fail "a script timeout exits $code, not 3"
grep -q "LogEnable: False" "$quiet/timeout.log" || fail "the shipped log switch was not read"
grep -q "timeout.jsonl:5: " "$quiet/err" || fail "the timeout is not on stderr: $(cat "$quiet/err")"
[ ! -s "$quiet/out" ] || fail "the timed-out run prints debug lines"
rm -rf "$quiet"

[ $failures -eq 0 ] && echo "command line: all checks passed"
exit $failures
