#!/usr/bin/env bash
# The documents' path check: the source tree passes it, and in a small tree of its own each
# kind of path that does not exist is named with its document and line, while planned ones
# pass until they exist.
set -u
check=$1
source_root=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out=$("$check" "$source_root" 2>&1) || fail "the source tree does not pass: $out"

mkdir -p "$tree"/src/engine/web "$tree"/src/gameplay "$tree"/docs "$tree"/assets/Scenes "$tree"/scripts
touch "$tree"/src/engine/web/network.h "$tree"/src/gameplay/frog_states.cpp \
    "$tree"/assets/Scenes/Level1.json "$tree"/scripts/level-sweep "$tree"/docs/content.md
echo 'The map.' >"$tree"/README.md
out=$("$check" "$tree" 2>&1) || fail "a sound tree fails: $out"

# Each case: the lines of docs/map.md, then what the check must say ("" when it passes).
while IFS='^' read -r lines says; do
    printf '%b\n' "$lines" >"$tree/docs/map.md"
    out=$("$check" "$tree" 2>&1)
    code=$?
    if [ -z "$says" ]; then
        [ $code -eq 0 ] || fail "'$lines' fails: $out"
    else
        [ $code -eq 1 ] || fail "'$lines' passes (exit $code)"
        grep -qF -- "docs/map.md:$says" <<<"$out" || fail "'$lines' is not named as '$says': $out"
    fi
done <<'CASES'
See `src/engine/web/network.h`, `engine/web/`, `frog_states.cpp` and [content](content.md).^
Levels are `assets/Scenes/Level<N>.json`; run `scripts/level-sweep <N>`; `Level{1}.json`.^
Output lands in `build/pondhop`, `~/.cache/x/`, `/usr/share/pondhop`; "`UI/Panel`".^
Backends: `engine/web/beast_*.cpp`.^1: engine/web/beast_*.cpp: no such file
The piece:\nsee `src/gameplay/frog_state.cpp`.^2: src/gameplay/frog_state.cpp: no such file
Read [the port](porting.md).^1: porting.md: no such file
A bare `hint_panel.cpp`.^1: hint_panel.cpp: no such file
Run `scripts/level-sweeps 3`.^1: scripts/level-sweeps: no such file
Levels `assets/Scenes/Level{1,2}.json`.^1: assets/Scenes/Level{1,2}.json: no such file
Android adds `android/app/Main.java` (planned).^
<!-- planned -->\n| `android/jni/Android.mk` | `engine/platform/android_ads.cpp` |\n<!-- /planned -->^
<!-- planned -->\n`android/a.java`\n<!-- /planned -->\n`android/b.java`^4: android/b.java: no such file
It fills `src/engine/web/network.h` (planned).^1: src/engine/web/network.h: exists now; drop its planned mark
CASES

[ $failures -eq 0 ] && echo "docs check: all cases pass"
exit $((failures > 0))
