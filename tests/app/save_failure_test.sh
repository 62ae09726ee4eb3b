#!/usr/bin/env bash
# A won level on a full device: the game plays on, the player is told once in their language,
# and the progress file stays as it was, with no temporary file left beside it.
#   save_failure_test.sh GAME ASSETS
# Needs a small file system of its own: a mount namespace, as root or in a user namespace;
# exits 77 (skipped) where neither can be made.
set -u
game=$1 assets=$2
if [ "${PONDHOP_IN_MOUNT_NS:-}" != 1 ]; then
    if [ "$(id -u)" -eq 0 ]; then ns=(unshare -m); else ns=(unshare -rm); fi
    "${ns[@]}" true 2>/dev/null || { echo "no mount namespace here"; exit 77; }
    PONDHOP_IN_MOUNT_NS=1 exec "${ns[@]}" "$0" "$@"
fi
work=$(mktemp -d)
disk=$work/disk
trap 'umount "$disk" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$disk"
mount --make-rprivate / 2>/dev/null
mount -t tmpfs -o size=512k tmpfs "$disk" || { echo "no tmpfs here"; exit 77; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() {
    local script=$1 log=$2
    shift 2
    timeout 120 "$game" --headless --fixed-dt 0.02 --assets "$assets" --data-dir "$disk/data" \
        --log "$log" --script "$script" "$@" >/dev/null 2>"$log.err"
}

# With room: the terms, then level 1.
printf '%s\n' '{"waitObject": "AcceptBtn"}' '{"click": "AcceptBtn"}' \
    '{"waitScene": "Level1", "timeout": 30}' '{"quit": 0}' >"$work/first.jsonl"
run "$work/first.jsonl" "$work/first.log" || fail "the first run exits non-zero: $(tail -n 3 "$work/first.log.err")"
before=$(cat "$disk/data/SaveData.json")

# The device fills up; level 1 is won.
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
{
    echo '{"waitScene": "Level1", "timeout": 30}'
    cat "$assets/Solutions/Level1.jsonl"
    echo '{"waitScene": "Level2", "timeout": 30}'
    echo '{"quit": 0}'
} >"$work/win.jsonl"
run "$work/win.jsonl" "$work/win.log" --lang ja --level 1 ||
    fail "the game does not play on a full device: $(tail -n 3 "$work/win.log.err")"
toast='toast: 進行状況を保存できませんでした：端末の空き容量がありません。'
told=$(grep -c -F "$toast" "$work/win.log")
[ "$told" -eq 1 ] || fail "the player is told $told times, not once"
notSaved=$(grep -c 'progress not saved: .*No space left on device' "$work/win.log")
[ "$notSaved" -ge 2 ] || fail "$notSaved failed progress writes are logged, not the level and the win"
[ "$(cat "$disk/data/SaveData.json")" = "$before" ] || fail "the progress file changed"
leftover=$(find "$disk/data" -name '*.tmp')
[ -z "$leftover" ] || fail "temporary files are left: $leftover"
[ "$failures" -eq 0 ] && echo "ok"
exit $((failures > 0))
