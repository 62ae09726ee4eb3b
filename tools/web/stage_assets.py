#!/usr/bin/python3
"""Copies the game's content for the page's data file, without the level solutions. Files
already staged from the same source are kept."""
import argparse
import pathlib
import shutil

SKIPPED = {"Solutions"}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--assets", type=pathlib.Path, required=True)
    parser.add_argument("--out", type=pathlib.Path, required=True)
    parser.add_argument("--stamp", type=pathlib.Path, required=True)
    args = parser.parse_args()
    wanted = set()
    for source in sorted(args.assets.rglob("*")):
        relative = source.relative_to(args.assets)
        if relative.parts[0] in SKIPPED or not source.is_file():
            continue
        target = args.out / relative
        wanted.add(target)
        if target.is_file() and target.stat().st_mtime >= source.stat().st_mtime:
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(source, target)
    for old in sorted(args.out.rglob("*"), reverse=True):
        if old.is_file() and old not in wanted:
            old.unlink()
        elif old.is_dir() and not any(old.iterdir()):
            old.rmdir()
    args.stamp.touch()


if __name__ == "__main__":
    main()
