#!/usr/bin/python3
"""Makes the folder a static host serves from the linked page: the game's files under names
that carry their content's hash (cached for ever), index.html that names them, the web app
manifest and icons, the service worker that knows this build's files, and Brotli and gzip
copies beside every file that compresses."""
import argparse
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess

import brotli

GAME_FILES = ["pondhop.js", "pondhop.wasm", "pondhop.data", "pondhop.worker.js"]
ICON_SIZES = [32, 180, 192, 512]
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest", ".svg", ".json"}
THEME = "#2f7f9a"


def digest(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()[:12]


def hashed(out: pathlib.Path, source: pathlib.Path) -> str:
    data = source.read_bytes()
    stem, dot, ext = source.name.partition(".")
    name = f"{stem}.{digest(data)}.{ext}"
    (out / name).write_bytes(data)
    return name


def icons(out: pathlib.Path, svg: pathlib.Path) -> list:
    folder = out / "icons"
    folder.mkdir()
    shutil.copyfile(svg, folder / "icon.svg")
    made = ["icons/icon.svg"]
    for size in ICON_SIZES:
        png = folder / f"icon-{size}.png"
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(png), str(svg)], check=True)
        made.append(f"icons/{png.name}")
    return made


def manifest(out: pathlib.Path) -> str:
    doc = {
        "name": "Pondhop",
        "short_name": "Pondhop",
        "description": "Hop the frogs into the pond.",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "theme_color": THEME,
        "background_color": "#000000",
        "icons": [{"src": f"icons/icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"}
                  for s in ICON_SIZES if s >= 192] +
                 [{"src": "icons/icon.svg", "sizes": "any", "type": "image/svg+xml", "purpose": "any"}],
    }
    (out / "manifest.webmanifest").write_text(json.dumps(doc, indent=1) + "\n")
    return "manifest.webmanifest"


def compress(out: pathlib.Path):
    for f in sorted(out.rglob("*")):
        if f.is_file() and f.suffix in COMPRESSED:
            data = f.read_bytes()
            (f.parent / (f.name + ".br")).write_bytes(brotli.compress(data, quality=11))
            (f.parent / (f.name + ".gz")).write_bytes(gzip.compress(data, 9, mtime=0))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", type=pathlib.Path, required=True, help="the folder of pondhop.js")
    parser.add_argument("--root", type=pathlib.Path, required=True, help="the source tree")
    parser.add_argument("--out", type=pathlib.Path, required=True)
    args = parser.parse_args()
    browser = args.root / "src/engine/platform/browser"

    if args.out.exists():
        shutil.rmtree(args.out)
    args.out.mkdir(parents=True)
    names = {f: hashed(args.out, args.page / f) for f in GAME_FILES}
    script = hashed(args.out, browser / "page.js")
    build = digest("".join(sorted(names.values()) + [script]).encode())

    html = (browser / "shell.html").read_text()
    known = f"<script>window.pondhopFiles = {json.dumps(names)}; window.pondhopBuild = '{build}';</script>\n"
    html = html.replace('<script src="page.js"></script>', known + f'<script src="{script}"></script>', 1)
    if script not in html:
        raise SystemExit("site: the page does not load page.js")
    (args.out / "index.html").write_text(html)

    files = ["index.html", script, *names.values(), manifest(args.out), *icons(args.out, args.root / "packaging/linux/pondhop.svg")]
    worker = (browser / "sw.js").read_text().replace("@BUILD@", build).replace("@FILES@", json.dumps(files))
    (args.out / "sw.js").write_text(worker)
    compress(args.out)


if __name__ == "__main__":
    main()
