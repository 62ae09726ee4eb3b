#!/usr/bin/env bash
# The layer check: the source tree passes it, and each kind of wrong include in a small tree
# of its own is named with its file and line.
set -u
check=$1
source_root=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out=$("$check" "$source_root" 2>&1) || fail "the source tree does not pass: $out"

mkdir -p "$tree"/src/{engine/core,engine/render,frame,gameplay,screens} "$tree"/{tests,tools,bench}
touch "$tree"/src/engine/core/object.h "$tree"/src/engine/render/{camera.h,texture_impl.h}
touch "$tree"/src/frame/base_panel.h "$tree"/src/screens/hint_panel.h "$tree"/src/gameplay/door.h
printf 'pondhop_library(r SOURCES a.cpp DEPS core\n    INTERNAL\n        texture_impl.h)\n' \
    >"$tree"/src/engine/render/CMakeLists.txt
printf '#include "gameplay/door.h"\n#include "engine/render/camera.h"\n#include "frame/base_panel.h"\n' \
    >"$tree"/src/gameplay/door.cpp
out=$("$check" "$tree" 2>&1) || fail "a sound tree fails: $out"

# Each case: the file, the line added to it, what the message must say.
while IFS='|' read -r file line says; do
    cp "$tree/$file" "$tree/$file.keep" 2>/dev/null || : >"$tree/$file.keep"
    echo "$line" >>"$tree/$file"
    out=$("$check" "$tree" 2>&1)
    code=$?
    [ $code -eq 1 ] || fail "$file: '$line' passes (exit $code)"
    grep -q -- "$file:[0-9]*: .*$says" <<<"$out" || fail "$file: '$line' is not named: $out"
    mv "$tree/$file.keep" "$tree/$file"
    [ -s "$tree/$file" ] || rm -f "$tree/$file"
done <<'CASES'
src/gameplay/door.cpp|#include "screens/hint_panel.h"|gameplay may not include screens
src/engine/core/object.cpp|#include "frame/base_panel.h"|engine/core may not include frame
src/frame/base_panel.cpp|#include "engine/render/texture_impl.h"|internal to engine/render
src/engine/render/camera.h|#include "engine/render/texture_impl.h"|a public header may not include
src/frame/base_panel.cpp|#include <SDL.h>|SDL is reached through
tests/level_run.cpp|#include <box2d/box2d.h>|box2d is reached through
src/gameplay/door.cpp|#include "../screens/hint_panel.h"|not through '..'
bench/bench_x.cpp|#include "nowhere/x.h"|not a header of any layer
CASES

[ $failures -eq 0 ] && echo "layer check: all cases pass"
exit $((failures > 0))
