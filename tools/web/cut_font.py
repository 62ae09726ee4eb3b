#!/usr/bin/python3
"""Cuts Noto Sans CJK (the Simplified Chinese face, which has the glyphs of all five
languages) down to the characters the game can show: those of the tables, the content and the
program's own texts, and printable ASCII for what players type. Fails, naming the file and the
character, when a text needs a character the cut font lacks."""
import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
FACE = 2  # Noto Sans CJK SC, as the desktop picks


def texts(root: pathlib.Path):
    """(file, text) of everything whose characters may reach the screen."""
    for pattern in ("assets/**/*.txt", "assets/**/*.json", "src/**/*.cpp", "src/**/*.h"):
        for path in sorted(root.glob(pattern)):
            yield path, path.read_text(encoding="utf-8")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", type=pathlib.Path, required=True, help="the source tree")
    parser.add_argument("--out", type=pathlib.Path, required=True, help="the .otf to write")
    parser.add_argument("--font", default=SOURCE)
    args = parser.parse_args()

    wanted = {chr(c) for c in range(0x20, 0x7F)} | {"\u00a0", "\u2026"}
    first_use = {}
    for path, text in texts(args.root):
        for ch in text:
            if ord(ch) >= 0x20 and ch not in wanted:
                wanted.add(ch)
                first_use.setdefault(ch, path)
            elif ord(ch) >= 0x80:
                first_use.setdefault(ch, path)

    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.font_number = FACE
    font = subset.load_font(args.font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in wanted])
    subsetter.subset(font)
    args.out.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(args.out), options)

    have = set(TTFont(str(args.out)).getBestCmap())
    # Controls and the marks that only shape others need no glyph of their own.
    missing = sorted(c for c in wanted
                     if ord(c) not in have and not (0xFE00 <= ord(c) <= 0xFE0F) and c not in "\u200b\u200d\ufeff")
    for ch in missing:
        where = first_use.get(ch, "the base set")
        print(f"cut_font: {where}: U+{ord(ch):04X} {ch!r} is not in {args.font}", file=sys.stderr)
    if missing:
        return 1
    print(f"cut_font: {len(wanted)} characters, {args.out.stat().st_size // 1024} KB in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
