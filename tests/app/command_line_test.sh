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

out=$("$pondhop" --version 2>&1) || fail "--version exits non-zero"
grep -Eq '^pondhop [0-9]+\.[0-9]+\.[0-9]+$' <<<"$out" || fail "--version prints \"$out\""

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

# Refused options and screenshots that do not come: a non-zero exit and one short line that
# says what is wrong.
mkdir -p "$data/folder"
mkfifo "$data/fifo.jsonl"
head -c $((4 * 1024 * 1024 + 1)) /dev/zero | tr '\0' '\n' >"$data/large.jsonl"
while IFS='|' read -r args expected; do
    # A hang guard only: a script read without a bound blocked on a FIFO for ever.
    # shellcheck disable=SC2086  # the arguments are words, on purpose
    out=$(timeout 120 "$pondhop" --assets "$assets" --data-dir "$data" --headless $args 2>&1)
    code=$?
    [ $code -ne 0 ] || fail "$args exits 0"
    said=$(grep -F -- "$expected" <<<"$out")
    [ -n "$said" ] || fail "$args does not say \"$expected\": $out"
    [ "$(wc -l <<<"$said")" -eq 1 ] && [ ${#said} -lt 200 ] || fail "$args says too much: $said"
done <<CASES
--fixed-dt nan|--fixed-dt: expected seconds from 0.0001 to 1, got "nan"
--fixed-dt inf|--fixed-dt: expected seconds from 0.0001 to 1, got "inf"
--fixed-dt 0|--fixed-dt: expected seconds from 0.0001 to 1, got "0"
--fixed-dt 1e300|--fixed-dt: expected seconds from 0.0001 to 1, got "1e300"
--fixed-dt 1e-300|--fixed-dt: expected seconds from 0.0001 to 1, got "1e-300"
--fixed-dt 1.5|--fixed-dt: expected seconds from 0.0001 to 1, got "1.5"
--log /dev/full|cannot write the log file /dev/full (No space left on device)
--frames 99999999999999999999|--frames: must be at most 9223372036854775807, got 99999999999999999999
--frames -1|--frames: must be at least 1, got -1
--frames 1.5|--frames: expected a whole number, got "1.5"
--level -1|--level: must be at least 1, got -1
--level 99999999999|--level: must be at most 2147483647, got 99999999999
--server-config $data/missing.json|--server-config: there is no file $data/missing.json
--server-config $data/folder|--server-config: cannot read $data/folder (a folder, not a regular file)
--frames 3 --screenshot 2:$data/folder|screenshot $data/folder not written
--script /dev/zero|cannot read the script /dev/zero (a character device, not a regular file)
--script $data/fifo.jsonl|cannot read the script $data/fifo.jsonl (a FIFO, not a regular file)
--script $data/folder|cannot read the script $data/folder (a folder, not a regular file)
--script $data/large.jsonl|cannot read the script $data/large.jsonl (larger than 4194304 bytes
--script $data/none.jsonl|cannot read the script $data/none.jsonl: there is no such file
--frames 3 --screenshot 5:$data/late.png|screenshot $data/late.png not written: frame 5 was not reached
CASES
"$pondhop" --assets "$assets" --data-dir "$data" --headless --frames 010 \
    --screenshot "10:$data/ten.png" >/dev/null 2>&1 || fail "--frames 010 does not reach frame 10"
[ -f "$data/ten.png" ] || fail "the screenshot of the last frame is missing"

# Damaged data files: each is kept aside with a line naming it, the progress comes back from
# its last good copy, and the game starts.
good="$data/good"
for run in 1 2; do # the second start keeps the last good copies
    "$pondhop" --assets "$assets" --data-dir "$good" --headless --frames 5 >/dev/null 2>&1 ||
        fail "start $run on a new data folder exits non-zero"
done
for damage in fifo endless-device folder oversized dangling-link link-loop; do
    dir="$data/$damage"
    cp -a "$good" "$dir"
    for file in SaveData.json SettingsData.json prefs.json device-id; do
        rm -f "$dir/$file"
        case $damage in
        fifo) mkfifo "$dir/$file" ;;
        endless-device) ln -s /dev/zero "$dir/$file" ;;
        folder) mkdir "$dir/$file" ;;
        oversized) head -c 2000000 /dev/zero | tr '\0' ' ' >"$dir/$file" ;;
        dangling-link) ln -s "$dir/gone/$file" "$dir/$file" ;;
        link-loop) ln -s "$file" "$dir/$file" ;;
        esac
    done
    # A hang guard only: before the mend a FIFO blocked the start for ever.
    timeout 300 "$pondhop" --assets "$assets" --data-dir "$dir" --headless --frames 5 \
        --log "$dir/run.log" >/dev/null 2>"$dir/stderr.txt"
    code=$?
    [ $code -eq 0 ] || fail "$damage: the game exits $code"
    for what in "progress file $dir/SaveData.json cannot be read" \
        "settings file $dir/SettingsData.json cannot be read" \
        "preferences file $dir/prefs.json is unusable" \
        "device identifier file $dir/device-id cannot be read"; do
        # The device identifier is read before the log file opens: its line is on the console.
        cat "$dir/run.log" "$dir/stderr.txt" | grep -qF "$what" || fail "$damage: no line \"$what\""
    done
    [ -f "$dir/SaveData.json" ] && cmp -s "$dir/SaveData.json" "$good/SaveData.json" ||
        fail "$damage: the progress did not come back from its last good copy"
    [ "$(find "$dir" -maxdepth 1 -name '*.unreadable-*' | wc -l)" -eq 4 ] ||
        fail "$damage: not every damaged file is kept aside"
done

[ $failures -eq 0 ] && echo "command line: all checks passed"
exit $failures
