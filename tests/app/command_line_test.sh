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
for flag in --assets --data-dir --headless --fixed-dt --frames --seed --log --lang; do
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

[ $failures -eq 0 ] && echo "command line: all checks passed"
exit $failures
