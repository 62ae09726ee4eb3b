"""Lays out sprites in rows under a camera; writes the scene to OUT_SCENE.
usage: sheet.py OUT_SCENE SCALE MAXW glob... (paths relative to Sprites/, without .svg)"""
import glob
import json
import os
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources", "Sprites")
out, scale, maxw = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
bg = os.environ.get("BG", "#8a9a8a")
items = []
for pat in sys.argv[4:]:
    for f in sorted(glob.glob(os.path.join(ROOT, pat + ".svg"))):
        r = ET.parse(f).getroot()
        w, h = float(r.get("width")), float(r.get("height"))
        rel = os.path.relpath(f, os.path.join(ROOT, "..")).rsplit(".", 1)[0]
        items.append((rel, w / 100 * scale, h / 100 * scale))
pad = 0.15
x = y = 0.0
rowh = 0.0
objs = []
placed = []
for rel, w, h in items:
    if x > 0 and x + w > maxw:
        x = 0
        y -= rowh + pad
        rowh = 0
    placed.append((rel, x + w / 2, y - h / 2, w, h))
    x += w + pad
    rowh = max(rowh, h)
bottom = y - rowh
width = max(px + w / 2 for _, px, _, w, _ in placed)
cx, cy = width / 2, bottom / 2
ortho = max(-bottom / 2, width / 2 * 720 / 1280) + 0.2
objs.append({"name": "Cam", "position": [cx, cy, -10],
             "components": [{"type": "Camera", "orthographicSize": ortho, "backgroundColor": bg}]})
for i, (rel, px, py, w, h) in enumerate(placed):
    objs.append({"name": "S%d" % i, "position": [px, py], "scale": scale,
                 "components": [{"type": "SpriteRenderer", "sprite": rel, "sortingOrder": 1}]})
    # a faint frame showing the sprite's box
    objs.append({"name": "B%d" % i, "position": [px, py], "scale": [w * 100 / 4, h * 100 / 4],
                 "components": [{"type": "SpriteRenderer", "sprite": "Sprites/_box", "sortingOrder": 0}]})
json.dump({"objects": objs}, open(out, "w"), indent=0)
print(len(placed), "sprites, ortho", round(ortho, 2))
