"""Level pieces, critters, effects, ground and background."""
import math
import random
from svg import *

LINE_WOOD = "#7a4e2c"
LINE_STONE = "#6f6a62"
LINE_GRASS = "#3f7d33"


def stump():
    d = lin("bark", [(0, "#b47a45"), (0.5, "#c98d57"), (1, "#9a6336")], 12, 0, 148, 0)
    d += lin("top", [(0, "#f4d6a0"), (1, "#e6bb7d")], 0, 52, 0, 108)
    d += rad("sh", [(0, "#1f3d1a", 0.35), (1, "#1f3d1a", 0)], 80, 142, 76, 14 / 76)
    o = [ell(80, 142, 76, 14, fill="url(#sh)")]
    # root flares peeking under the bark
    for x, y in ((24, 128), (62, 140), (104, 139), (138, 127)):
        o.append(ell(x, y, 15, 8, fill="#a86f3f", stroke=LINE_WOOD, stroke_width=3))
    # bark side
    o.append(path("M12 80 L12 126 Q80 152 148 126 L148 80 Z", fill="url(#bark)", stroke=LINE_WOOD, stroke_width=3.5,
                  stroke_linejoin="round"))
    for x, y0, y1 in ((30, 96, 130), (52, 102, 138), (78, 106, 140), (104, 102, 137), (128, 96, 130)):
        o.append(path(f"M{x} {y0} Q{x + 3} {(y0 + y1) / 2} {x} {y1}", fill="none", stroke="#8a5830", stroke_width=3,
                      stroke_linecap="round", opacity=0.6))
    # moss on the side
    o.append(path("M120 108 Q128 96 140 100 Q150 104 148 116 Q136 122 122 116 Z", fill="#8fcb6a", stroke=LINE_GRASS,
                  stroke_width=2.5, stroke_linejoin="round"))
    # top face with rings
    o.append(ell(80, 80, 68, 28, fill="url(#top)", stroke=LINE_WOOD, stroke_width=3.5))
    for rx, ry in ((52, 21), (36, 14.5), (20, 8)):
        o.append(ell(80, 81, rx, ry, fill="none", stroke="#c9935c", stroke_width=2.5, opacity=0.8))
    o.append(ell(80, 81, 5, 2.4, fill="#c9935c"))
    o.append(path("M100 70 L112 62", stroke="#b27c48", stroke_width=2.5, stroke_linecap="round"))
    o.append(ell(58, 70, 16, 4, fill="#ffffff", opacity=0.25))
    # little mushroom
    o.append(rect(24, 118, 8, 14, rx=3, fill="#fff4dc", stroke=LINE_WOOD, stroke_width=2))
    o.append(path("M16 121 Q28 104 40 121 Z", fill="#ff8a7a", stroke="#a4433b", stroke_width=2, stroke_linejoin="round"))
    o.append(circle(24, 115, 2, fill="#ffffff"))
    o.append(circle(32, 117, 1.6, fill="#ffffff"))
    write("Level/Stump", 160, 160, "".join(o), d, note="pivot = centre of the top face")


def pond():
    d = rad("water", [(0, "#a7e3f0"), (0.7, "#74c6de"), (1, "#4ea9c9")], 140, 90, 140, 0.62)
    d += lin("rim", [(0, "#9bd47a"), (1, "#6fae5a")], 0, 16, 0, 186)
    o = []
    # grassy rim
    o.append(path("M20 100 C20 40 90 14 150 16 C220 18 284 44 282 100 C280 158 214 186 150 186 C82 186 20 160 20 100 Z",
                  fill="url(#rim)", stroke=LINE_GRASS, stroke_width=4))
    # stones on the rim
    for x, y, r in ((40, 150, 9), (56, 162, 7), (254, 60, 9), (266, 78, 6.5), (246, 156, 7)):
        o.append(ell(x, y, r * 1.25, r, fill="#c9c4b8", stroke=LINE_STONE, stroke_width=2.5))
        o.append(ell(x - r * 0.3, y - r * 0.35, r * 0.5, r * 0.25, fill="#ffffff", opacity=0.5))
    # water
    o.append(path("M34 100 C34 52 96 30 150 30 C214 30 268 54 268 100 C268 146 212 172 150 172 C90 172 34 148 34 100 Z",
                  fill="url(#water)", stroke="#3f8fb0", stroke_width=3.5))
    o.append(path("M46 96 C50 62 98 42 150 42", fill="none", stroke="#ffffff", stroke_width=4, stroke_linecap="round",
                  opacity=0.45))
    for cx, cy, rx in ((150, 104, 56), (150, 104, 34), (196, 132, 18)):
        o.append(ell(cx, cy, rx, rx * 0.35, fill="none", stroke="#e4f7fb", stroke_width=2.5, opacity=0.7))
    # lily pads at the edge
    for cx, cy, r, a in ((72, 136, 17, 30), (236, 86, 14, 200)):
        a1, a2 = math.radians(a - 20), math.radians(a + 20)
        o.append(path(f"M{cx} {cy} L{cx + r * math.cos(a1):.1f} {cy + r * 0.62 * math.sin(a1):.1f} "
                      f"A{r} {r * 0.62} 0 1 0 {cx + r * math.cos(a2):.1f} {cy + r * 0.62 * math.sin(a2):.1f} Z",
                      fill="#7cc05a", stroke=LINE_GRASS, stroke_width=2.5, stroke_linejoin="round"))
    o.append(circle(232, 80, 5, fill="#ffb3c7", stroke="#c8607e", stroke_width=1.8))
    o.append(circle(232, 79, 2, fill="#ffe27a"))
    # reeds on the back rim
    for x, h, t in ((60, 30, -5), (68, 38, 1), (76, 26, 6)):
        o.append(path(f"M{x} 44 Q{x + t / 2} {44 - h / 2} {x + t} {44 - h}", fill="none", stroke="#4f9a3e",
                      stroke_width=4, stroke_linecap="round"))
    o.append(rect(65, 4, 7, 16, rx=3.5, fill="#9a6336", stroke=LINE_WOOD, stroke_width=2))
    write("Pond/Pond", 300, 200, "".join(o), d, note="water area roughly the ellipse 234 x 142 px around the centre")


def floor_button(down):
    d = lin("pad", [(0, "#ffc27a"), (1, "#f29a4a")], 0, 15, 0, 65) if not down else \
        lin("pad", [(0, "#e9a562"), (1, "#d4803c")], 0, 25, 0, 75)
    d += lin("base", [(0, "#cfcac0"), (1, "#a9a398")], 0, 26, 0, 94)
    o = [ell(50, 60, 46, 34, fill="url(#base)", stroke=LINE_STONE, stroke_width=3)]
    o.append(ell(50, 58, 38, 27, fill="#8f897e", opacity=0.55))
    top = 50 if down else 40
    side = 6 if down else 16
    o.append(path(f"M14 {top} L14 {top + side} A36 25 0 0 0 86 {top + side} L86 {top} Z", fill="#c46f32",
                  stroke="#8e4a22", stroke_width=3, stroke_linejoin="round"))
    o.append(ell(50, top, 36, 25, fill="url(#pad)", stroke="#8e4a22", stroke_width=3))
    # clear round area for the number
    o.append(ell(50, top, 24, 17, fill="#fff3dc", stroke="#e08a45", stroke_width=2.5, opacity=0.95 if not down else 0.8))
    if not down:
        o.append(path(f"M24 {top - 8} Q34 {top - 20} 50 {top - 21}", fill="none", stroke="#ffffff", stroke_width=3,
                      stroke_linecap="round", opacity=0.6))
    write(f"Level/FloorButton_{'Down' if down else 'Up'}", 100, 100, "".join(o), d,
          note=f"clear number area centred at {'0' if down else '+0.1'} units above the pivot")


def door(vertical, opened):
    L, T = 200, 60
    w, h = (T, L) if vertical else (L, T)
    o = []
    d = lin("wood", [(0, "#e2b07a"), (0.5, "#c98d57"), (1, "#a86f3f")], 12, 0, 48, 0) if vertical else \
        lin("wood", [(0, "#e2b07a"), (0.5, "#c98d57"), (1, "#a86f3f")], 0, 12, 0, 48)
    d += lin("stone", [(0, "#d8d3c8"), (1, "#a9a398")], 0, 0, w, h)

    def xy(a, b):  # a along the door, b across; returns x, y
        return (b, a) if vertical else (a, b)

    def R(a, b, la, lb, **k):
        x, y = xy(a, b)
        ww, hh = (lb, la) if vertical else (la, lb)
        return rect(x, y, ww, hh, **k)

    if not opened:
        # the gate: three rounded logs along the door with bands
        o.append(R(14, 12, 172, 36, rx=14, fill="url(#wood)", stroke=LINE_WOOD, stroke_width=3.5))
        for a in range(40, 170, 22):
            x1, y1 = xy(a, 14)
            x2, y2 = xy(a, 46)
            o.append(path(f"M{x1} {y1} L{x2} {y2}", stroke="#8a5830", stroke_width=2.5, opacity=0.55))
        for a in (56, 132):
            o.append(R(a - 5, 9, 10, 42, rx=3, fill="#8d9aa0", stroke="#4f5b61", stroke_width=2.5))
        # leaf emblem in the middle
        cx, cy = xy(100, 30)
        o.append(path(f"M{cx - 11} {cy + 4} Q{cx - 6} {cy - 12} {cx + 11} {cy - 8} Q{cx + 8} {cy + 10} {cx - 11} {cy + 4} Z",
                      fill="#8fcb6a", stroke=LINE_GRASS, stroke_width=2.5, stroke_linejoin="round"))
        x1, y1 = xy(30, 18)
        x2, y2 = xy(170, 18)
        o.append(path(f"M{x1} {y1} L{x2} {y2}", stroke="#ffffff", stroke_width=3, stroke_linecap="round", opacity=0.35))
    else:
        # the gate sunk into the ground: a faint track between the posts
        o.append(R(14, 20, 172, 20, rx=10, fill="#8a6a45", opacity=0.35))
        for a in range(30, 175, 18):
            x, y = xy(a, 30)
            o.append(circle(x, y, 2.5, fill="#7a4e2c", opacity=0.4))
    # stone posts at both ends
    for a in (0, 172):
        o.append(R(a + 1, 6, 26, 48, rx=10, fill="url(#stone)", stroke=LINE_STONE, stroke_width=3))
        x, y = xy(a + 8, 14)
        o.append(circle(x, y, 3.5, fill="#ffffff", opacity=0.5))
        x, y = xy(a + 16, 42)
        o.append(path(f"M{x - 6} {y} Q{x} {y - 7} {x + 6} {y}", fill="#8fcb6a", stroke=LINE_GRASS, stroke_width=2))
    name = f"Level/Door_{'Ver' if vertical else 'Hor'}_{'Open' if opened else 'Closed'}"
    write(name, w, h, "".join(o), d)


def tile_base(o, d, dark=False):
    d += lin("tile", [(0, "#efdcae"), (1, "#dcc38f")] if not dark else [(0, "#e3cd9c"), (1, "#cdb07b")], 0, 4, 0, 96)
    o.append(rect(4, 4, 92, 92, rx=16, fill="url(#tile)", stroke="#b0925e", stroke_width=3))
    o.append(path("M14 20 Q16 12 26 12 L70 12", fill="none", stroke="#ffffff", stroke_width=3, stroke_linecap="round",
                  opacity=0.5))
    return d


def tiles():
    # plain
    o, d = [], ""
    d = tile_base(o, d)
    for x, y, r in ((24, 72, 4), (76, 30, 3), (70, 78, 3.5)):
        o.append(ell(x, y, r * 1.3, r, fill="#c7ab78"))
    write("Level/Tile_Plain", 100, 100, "".join(o), d)
    # fragile: cracked
    o, d = [], ""
    d = tile_base(o, d, dark=True)
    cr = "M50 8 L46 30 L56 42 L44 58 L52 74 L46 92 M56 42 L76 48 L90 44 M44 58 L24 62 L10 56 M46 30 L30 24"
    o.append(path(cr, fill="none", stroke="#8a6a45", stroke_width=3.5, stroke_linecap="round", stroke_linejoin="round"))
    o.append(path(cr, fill="none", stroke="#fff3d6", stroke_width=1.2, stroke_linecap="round", stroke_linejoin="round",
                  opacity=0.6, transform="translate(1.5 1.5)"))
    o.append(path("M72 74 L80 68 L84 78 Z", fill="#b0925e"))
    write("Level/Tile_Fragile", 100, 100, "".join(o), d)
    # broken: a hole
    o, d = [], ""
    d = tile_base(o, d, dark=True)
    d += rad("hole", [(0, "#1c1a1e"), (0.75, "#2f2a2c"), (1, "#4a3d35")], 52, 56, 40)
    hole = "M22 34 L34 20 L48 26 L62 16 L78 28 L82 46 L88 60 L76 78 L58 82 L44 88 L28 76 L16 62 L20 48 Z"
    o.append(path(hole, fill="#8a6a45", stroke="#8a6a45", stroke_width=6, stroke_linejoin="round"))
    o.append(path(hole, fill="url(#hole)", stroke="#5a4632", stroke_width=2.5, stroke_linejoin="round"))
    o.append(path("M26 36 L36 26 L48 32 L62 22 L76 32", fill="none", stroke="#000000", stroke_width=5, opacity=0.3,
                  stroke_linejoin="round", stroke_linecap="round"))
    for x, y, r in ((12, 86, 4), (88, 14, 3.5), (90, 84, 3)):
        o.append(circle(x, y, r, fill="#b0925e", stroke="#8a6a45", stroke_width=1.5))
    write("Level/Tile_Broken", 100, 100, "".join(o), d)
    # filled: mended with a stone
    o, d = [], ""
    d = tile_base(o, d, dark=True)
    d += lin("st", [(0, "#d4d0c6"), (1, "#9c978d")], 0, 26, 0, 78)
    o.append(path("M22 34 L34 20 L48 26 L62 16 L78 28 L82 46 L88 60 L76 78 L58 82 L44 88 L28 76 L16 62 L20 48 Z",
                  fill="#b09470", stroke="#8a6a45", stroke_width=3, stroke_linejoin="round"))
    o.append(path("M26 50 Q26 28 50 26 Q76 26 76 50 Q76 76 50 78 Q26 76 26 50 Z", fill="url(#st)", stroke=LINE_STONE,
                  stroke_width=3))
    o.append(ell(42, 38, 9, 4.5, fill="#ffffff", opacity=0.5, transform="rotate(-20 42 38)"))
    o.append(path("M58 62 L64 54", stroke="#8a857b", stroke_width=2.5, stroke_linecap="round"))
    write("Level/Tile_Filled", 100, 100, "".join(o), d)


def filling_stone():
    d = lin("st", [(0, "#dedad0"), (1, "#9c978d")], 0, 10, 0, 62) + \
        rad("sh", [(0, "#1f3d1a", 0.35), (1, "#1f3d1a", 0)], 35, 62, 28, 5 / 28)
    o = [ell(35, 62, 28, 5, fill="url(#sh)")]
    o.append(path("M8 40 Q6 14 34 10 Q62 8 64 36 Q66 60 36 62 Q10 62 8 40 Z", fill="url(#st)", stroke=LINE_STONE,
                  stroke_width=3))
    o.append(ell(26, 22, 10, 5, fill="#ffffff", opacity=0.55, transform="rotate(-20 26 22)"))
    o.append(path("M40 46 L48 40 M22 46 L26 50", stroke="#8a857b", stroke_width=2.5, stroke_linecap="round"))
    o.append(path("M44 12 Q52 6 60 16 Q54 20 44 12 Z", fill="#8fcb6a", stroke=LINE_GRASS, stroke_width=2))
    write("Level/FillingStone", 70, 70, "".join(o), d)


def snail(frame, push):
    d = rad("shell", [(0, "#ffd98a"), (1, "#f0a35a")], 36, 32, 30) + \
        lin("body", [(0, "#fbe7bd"), (1, "#edcb8a")], 0, 34, 0, 72)
    d += rad("sh", [(0, "#1f3d1a", 0.3), (1, "#1f3d1a", 0)], 50, 74, 42, 5 / 42)
    o = [ell(50, 74, 42, 5, fill="url(#sh)")]
    lean = 8 if push else 0
    sway = (frame * 2 - 1) * (3 if not push else 2)
    # body (foot), head on the right
    stretch = 4 * frame if push else 0
    o.append(path(f"M8 72 Q6 64 20 62 L{70 + stretch} 60 Q{86 + stretch} 48 {84 + stretch} 34 "
                  f"Q{94 + stretch} 40 {94 + stretch} 58 Q{94 + stretch} 72 {80 + stretch} 72 Z",
                  fill="url(#body)", stroke="#b5884a", stroke_width=3, stroke_linejoin="round"))
    # eye stalks
    for bx, tx, ty in ((82, 80 + sway, 14), (88, 92 + sway, 16)):
        o.append(path(f"M{bx + stretch} 38 Q{bx + stretch + 1} 28 {tx + stretch} {ty}", fill="none", stroke="#b5884a",
                      stroke_width=6, stroke_linecap="round"))
        o.append(path(f"M{bx + stretch} 38 Q{bx + stretch + 1} 28 {tx + stretch} {ty}", fill="none", stroke="#f5dca6",
                      stroke_width=2.5, stroke_linecap="round"))
        o.append(circle(tx + stretch, ty - 1, 5, fill="#ffffff", stroke="#b5884a", stroke_width=2))
        if push:
            o.append(path(f"M{tx + stretch - 3} {ty - 1} L{tx + stretch + 3} {ty - 1}", stroke="#2e2a2a",
                          stroke_width=2.2, stroke_linecap="round"))
        else:
            o.append(circle(tx + stretch + 1.5, ty - 1, 2.4, fill="#2e2a2a"))
    o.append(path(f"M{84 + stretch} 50 Q{88 + stretch} 54 {92 + stretch} 50", fill="none", stroke="#9a6a36",
                  stroke_width=2, stroke_linecap="round"))
    o.append(ell(86 + stretch, 46, 3, 2, fill="#ff8f9a", opacity=0.6))
    # shell with a spiral
    sx, sy = 42 + lean * 0.5, 40
    o.append(g(circle(sx, sy, 25, fill="url(#shell)", stroke="#b8652e", stroke_width=3.5),
               path(f"M{sx} {sy} m-2 2 a4 4 0 1 1 6 -4 a9 9 0 1 1 -14 -2 a14 14 0 1 1 22 -8 a19 19 0 0 1 4 16",
                    fill="none", stroke="#c8733a", stroke_width=3, stroke_linecap="round"),
               ell(sx - 9, sy - 13, 7, 4, fill="#ffffff", opacity=0.45, transform=f"rotate(-25 {sx - 9} {sy - 13})"),
               transform=f"rotate({lean + (sway if not push else 0) * 0.4} {sx} 64)"))
    if push:
        for i, (x, y, r) in enumerate(((16, 66, 5), (10, 58, 3.5))):
            o.append(circle(x - frame * 2, y - frame * 2, r + frame, fill="#efe3c8", opacity=0.8 - frame * 0.2))
    name = f"Critter/Snail_{'Push' if push else 'Idle'}{frame + 1}"
    write(name, 100, 80, g("".join(o), transform="translate(-6 2)"), d, note="faces right")


def butterfly(frame):
    d = lin("w1", [(0, "#ffd2e6"), (1, "#ff9fc6")], 0, 6, 0, 34) + lin("w2", [(0, "#fff0a6"), (1, "#ffd060")], 0, 34, 0, 56)
    sc = (1.0, 0.62, 0.25)[frame]
    o = []
    wings = "".join((
        path("M30 32 Q18 2 6 10 Q-2 24 30 34 Z", fill="url(#w1)", stroke="#c8607e", stroke_width=2.5, stroke_linejoin="round"),
        path("M30 34 Q6 40 10 52 Q20 58 31 38 Z", fill="url(#w2)", stroke="#c8607e", stroke_width=2.5, stroke_linejoin="round"),
        circle(14, 18, 3.5, fill="#ffffff", opacity=0.8),
        circle(18, 46, 2.5, fill="#ffffff", opacity=0.8),
    ))
    far = "".join((
        path("M34 32 Q40 6 54 10 Q62 22 35 34 Z", fill="url(#w1)", stroke="#c8607e", stroke_width=2.5, stroke_linejoin="round"),
        path("M35 35 Q56 40 52 50 Q42 54 33 38 Z", fill="url(#w2)", stroke="#c8607e", stroke_width=2.5, stroke_linejoin="round"),
    ))
    o.append(g(far, transform=f"translate(32 0) scale({max(sc * 0.8, 0.2)} 1) translate(-32 0)"))
    o.append(ell(33, 36, 3.6, 12, fill="#7a4e2c", transform="rotate(30 33 36)"))
    o.append(circle(40, 25, 4.6, fill="#7a4e2c"))
    o.append(path("M41 21 Q44 12 50 10 M43 22 Q48 16 54 16", fill="none", stroke="#7a4e2c", stroke_width=1.8,
                  stroke_linecap="round"))
    o.append(circle(42, 24, 1.3, fill="#ffffff"))
    o.append(g(wings, transform=f"translate(31 0) scale({sc} 1) translate(-31 0)"))
    write(f"Critter/Butterfly{frame + 1}", 60, 60, "".join(o), d, note="faces right; flip for left")


def puffs(items, fill, line=None, op=1.0):
    o = []
    for x, y, r in items:
        o.append(circle(x, y, r, fill=fill, stroke=line, stroke_width=2 if line else None))
    return g("".join(o), opacity=op if op < 1 else None)


def effects():
    # frog smoke: little dust puffs at the feet, 100x60
    for f in range(4):
        t = f / 3
        spread = 14 + 26 * t
        r = 8 + 5 * t - (4 * t * t)
        items = [(50 - spread, 44 - 8 * t, r), (50 + spread, 44 - 8 * t, r), (50 - spread * 0.55, 48 - 4 * t, r * 0.8),
                 (50 + spread * 0.55, 48 - 4 * t, r * 0.8)]
        body = puffs(items, "#f5ecd6", "#d8c7a0", op=1 - 0.75 * t)
        write(f"Effect/FrogSmoke{f + 1}", 100, 60, body)
    # trap smoke: dust burst with pebbles, 120x120
    for f in range(4):
        t = f / 3
        items = []
        for i in range(7):
            a = math.radians(-90 + (i - 3) * 30)
            dist = 10 + 28 * t
            items.append((60 + dist * math.cos(a) * 1.0, 70 + dist * math.sin(a) * 0.9, 11 + 6 * t - 5 * t * t))
        items.append((60, 72, 16 + 4 * t))
        body = puffs(items, "#e0d6c4", "#b5a88f", op=1 - 0.7 * t)
        peb = ""
        for i, (dx, dy) in enumerate(((-30, -40), (26, -46), (40, -20), (-40, -14))):
            if f < 3:
                px, py = 60 + dx * (0.4 + t), 70 + dy * (0.4 + t) + 30 * t * t
                peb += rect(px - 3.5, py - 3.5, 7, 7, rx=2, fill="#b0925e", stroke="#7a5a3a", stroke_width=1.5,
                            transform=f"rotate({i * 35 + f * 40} {px:.1f} {py:.1f})")
        write(f"Effect/TrapSmoke{f + 1}", 120, 120, body + peb)
    # door smoke: a column of puffs along a vertical door, 100x220
    for f in range(4):
        t = f / 3
        items = []
        for i in range(8):
            y = 20 + i * 25.7
            side = 1 if i % 2 else -1
            items.append((50 + side * (8 + 14 * t), 6 + y * 0.94 - 4 * t, 12 + 5 * t - 5 * t * t))
            items.append((50 - side * (4 + 8 * t), 14 + y * 0.94, 9 + 3 * t - 3 * t * t))
        write(f"Effect/DoorSmoke{f + 1}", 100, 220, puffs(items, "#f2ecdf", "#c9bda5", op=1 - 0.72 * t),
              note="drawn for a vertical door; the game turns it 90 degrees for Hor doors")
    # splash: water crown and drops, 120x120
    for f in range(4):
        t = f / 3
        o = []
        rw = 22 + 30 * t
        o.append(ell(60, 92, rw, rw * 0.3, fill="none", stroke="#ffffff", stroke_width=4 - 2 * t, opacity=1 - 0.6 * t))
        o.append(ell(60, 92, rw * 0.6, rw * 0.18, fill="none", stroke="#bfeaf5", stroke_width=3, opacity=1 - 0.6 * t))
        if f < 3:
            h = (30, 48, 30)[f]
            wcrown = (22, 30, 36)[f]
            o.append(path(f"M{60 - wcrown} 92 Q{60 - wcrown * 0.8} {92 - h * 0.6} {60 - wcrown * 0.55} {92 - h} "
                          f"Q{60 - wcrown * 0.35} {92 - h * 0.5} {60 - wcrown * 0.15} {92 - h * 0.9} "
                          f"Q{60} {92 - h * 0.5} {60 + wcrown * 0.15} {92 - h * 0.9} "
                          f"Q{60 + wcrown * 0.35} {92 - h * 0.5} {60 + wcrown * 0.55} {92 - h} "
                          f"Q{60 + wcrown * 0.8} {92 - h * 0.6} {60 + wcrown} 92 Z",
                          fill="#8fd3e8", stroke="#3f8fb0", stroke_width=2.5, stroke_linejoin="round",
                          opacity=1 - 0.3 * t))
            o.append(path(f"M{60 - wcrown * 0.5} {92 - h * 0.55} Q60 {92 - h * 0.3} {60 + wcrown * 0.5} {92 - h * 0.55}",
                          fill="none", stroke="#ffffff", stroke_width=2.5, stroke_linecap="round", opacity=0.7))
        for i, (dx, dy) in enumerate(((-34, -50), (-14, -66), (16, -64), (34, -48), (0, -76))):
            k = 0.45 + 0.55 * t
            fall = 40 * t * t
            x, y = 60 + dx * k, 88 + dy * k + fall
            r = 5.5 - 1.2 * f
            if r > 1 and f < 3:
                o.append(circle(x, y, r, fill="#bfeaf5", stroke="#3f8fb0", stroke_width=2))
        write(f"Effect/Splash{f + 1}", 120, 120, "".join(o))


def ground():
    rnd = random.Random(7)
    W, H = 1600, 900
    d = lin("gr", [(0, "#b7e08f"), (1, "#9fd27c")], 0, 0, 0, H) + rad("vig", [(0, "#000000", 0), (0.75, "#000000", 0),
                                                                  (1, "#1f4a1a", 0.28)], 800, 450, 920, 0.5625)
    o = [rect(0, 0, W, H, fill="url(#gr)")]
    # soft lighter and darker patches
    for i in range(9):
        x, y = rnd.uniform(100, 1500), rnd.uniform(80, 820)
        o.append(ell(round(x), round(y), rnd.randint(90, 200), rnd.randint(50, 110),
                     fill="#ffffff" if i % 2 else "#8cc866", opacity=0.07 if i % 2 else 0.12))
    # grass tufts
    for i in range(46):
        x, y = round(rnd.uniform(30, 1570)), round(rnd.uniform(30, 870))
        s = rnd.choice((1, 1.3))
        o.append(path(f"M{x - 9 * s:.0f} {y} Q{x - 8 * s:.0f} {y - 10 * s:.0f} {x - 12 * s:.0f} {y - 16 * s:.0f} "
                      f"M{x} {y} Q{x} {y - 12 * s:.0f} {x + 1} {y - 20 * s:.0f} "
                      f"M{x + 9 * s:.0f} {y} Q{x + 8 * s:.0f} {y - 10 * s:.0f} {x + 13 * s:.0f} {y - 15 * s:.0f}",
                      fill="none", stroke="#6fae5a", stroke_width=4, stroke_linecap="round", opacity=0.7))
    # tiny flowers
    for i in range(18):
        x, y = round(rnd.uniform(40, 1560)), round(rnd.uniform(40, 860))
        c = rnd.choice(("#ffffff", "#fff2a6", "#ffc9dc"))
        for k in range(5):
            a = math.radians(k * 72)
            o.append(circle(round(x + 5 * math.cos(a), 1), round(y + 5 * math.sin(a), 1), 4, fill=c))
        o.append(circle(x, y, 3, fill="#ffc94d"))
    # vignette and a darker rim framing the field
    o.append(rect(0, 0, W, H, fill="url(#vig)"))
    o.append(rect(6, 6, W - 12, H - 12, rx=30, fill="none", stroke="#6fae5a", stroke_width=12, opacity=0.5))
    write("Ground/Ground", W, H, "".join(o), d, note="16 x 9 units: the playing field x -8..8, y -4.5..4.5")


def background():
    rnd = random.Random(3)
    W, H = 2400, 1400
    d = lin("bg", [(0, "#5e9a52"), (1, "#4f8a47")], 0, 0, 0, H)
    o = [rect(0, 0, W, H, fill="url(#bg)")]
    fx0, fy0, fx1, fy1 = 400, 250, 2000, 1150  # the field's box (covered by the ground)
    # hedge bushes around the field's box
    bushes = []
    for x in range(fx0 - 40, fx1 + 60, 70):
        bushes.append((x, fy0 - 38)); bushes.append((x + 30, fy1 + 40))
    for y in range(fy0 - 10, fy1 + 40, 70):
        bushes.append((fx0 - 40, y)); bushes.append((fx1 + 40, y + 30))
    for x, y in bushes:
        r = rnd.randint(44, 60)
        o.append(circle(x, y, r, fill="#6fae5a", stroke="#3f7d33", stroke_width=5))
    for x, y in bushes:
        r = rnd.randint(16, 24)
        o.append(circle(x - 12, y - 14, r, fill="#8fcb6a", opacity=0.8))
    # round trees in the outer band
    for i in range(26):
        while True:
            x, y = rnd.uniform(0, W), rnd.uniform(0, H)
            if not (fx0 - 150 < x < fx1 + 150 and fy0 - 150 < y < fy1 + 150):
                break
        x, y, r = round(x), round(y), rnd.randint(80, 130)
        o.append(circle(x + 14, y + 18, r, fill="#2f5e2e", opacity=0.35))
        o.append(circle(x, y, r, fill=rnd.choice(("#4f9a3e", "#5aa24a", "#47903f")), stroke="#2f6a2c", stroke_width=6))
        o.append(circle(x - r * 0.3, y - r * 0.3, r * 0.45, fill="#7fbf5c", opacity=0.55))
        if i % 3 == 0:
            for k in range(3):
                o.append(circle(x + r * 0.35 - k * 18, y + r * 0.2 + (k % 2) * 12, 6, fill="#ff8a7a"))
    write("Ground/Background", W, H, "".join(o), d,
          note="24 x 14 units, centred on the field; the Ground covers the middle 16 x 9")


def write_level():
    stump()
    pond()
    floor_button(False)
    floor_button(True)
    for v in (True, False):
        for op in (False, True):
            door(v, op)
    write_readable_pieces()
    tiles()
    filling_stone()
    for push in (False, True):
        for f in range(2):
            snail(f, push)
    for f in range(3):
        butterfly(f)
    effects()
    ground()
    background()


def gate(vertical):
    """A closed gate that a button drives: an iron grille with a lock plate between the stone
    posts, so that it never reads as the wooden fence log (Door_*_Closed)."""
    L, T = 200, 60
    w, h = (T, L) if vertical else (L, T)
    d = lin("stone", [(0, "#d8d3c8"), (1, "#a9a398")], 0, 0, w, h)
    d += lin("iron", [(0, "#7d8fa0"), (0.5, "#5c6e80"), (1, "#46566a")], *((12, 0, 48, 0) if vertical else (0, 12, 0, 48)))

    def xy(a, b):  # a along the gate, b across; returns x, y
        return (b, a) if vertical else (a, b)

    def R(a, b, la, lb, **k):
        x, y = xy(a, b)
        ww, hh = (lb, la) if vertical else (la, lb)
        return rect(x, y, ww, hh, **k)

    def line(a1, b1, a2, b2, **k):
        x1, y1 = xy(a1, b1)
        x2, y2 = xy(a2, b2)
        return path(f"M{x1} {y1} L{x2} {y2}", **k)

    o = [R(16, 10, 168, 40, rx=6, fill="#2f3a46", opacity=0.45)]
    # bars along the gate, dark outline under a lighter core
    for b in (18, 30, 42):
        o.append(line(18, b, 182, b, stroke="#26303a", stroke_width=8, stroke_linecap="round"))
        o.append(line(18, b, 182, b, stroke="url(#iron)", stroke_width=4.5, stroke_linecap="round"))
    # cross rails with rivets
    for a in (40, 160):
        o.append(R(a - 6, 9, 12, 42, rx=4, fill="url(#iron)", stroke="#26303a", stroke_width=3))
        for b in (16, 44):
            x, y = xy(a, b)
            o.append(circle(x, y, 2.2, fill="#c7d3de"))
    # lock plate in the middle, where the gate's button marks sit
    cx, cy = xy(100, 30)
    o.append(circle(cx, cy, 17, fill="#e8c35a", stroke="#7a5a1c", stroke_width=3))
    o.append(circle(cx - 5, cy - 6, 4, fill="#ffffff", opacity=0.45))
    o.append(line(22, 14, 178, 14, stroke="#ffffff", stroke_width=2, stroke_linecap="round", opacity=0.3))
    # stone posts at both ends, as on the other doors
    for a in (0, 172):
        o.append(R(a + 1, 6, 26, 48, rx=10, fill="url(#stone)", stroke=LINE_STONE, stroke_width=3))
        x, y = xy(a + 8, 14)
        o.append(circle(x, y, 3.5, fill="#ffffff", opacity=0.5))
        x, y = xy(a + 16, 42)
        o.append(path(f"M{x - 6} {y} Q{x} {y - 7} {x + 6} {y}", fill="#8fcb6a", stroke=LINE_GRASS, stroke_width=2))
    write(f"Level/Gate_{'Ver' if vertical else 'Hor'}_Closed", w, h, "".join(o), d)


# The marks that tie a button to the gates it drives: a cream token with a symbol, each in its
# own shape and colour, so that they differ for colour-blind players too.
LINK_MARKS = [
    ("Circle", "#3a8fd8", "#1d4f80"),
    ("Triangle", "#e4573d", "#8a2c1c"),
    ("Diamond", "#9a5ad0", "#55287a"),
    ("Square", "#2fae8f", "#16644f"),
    ("Star", "#f2b51f", "#8a6208"),
    ("Heart", "#ef6fa4", "#8c2c57"),
]


def link_mark(i, shape, fill, line):
    c, r = 20, 12
    o = [circle(c, c, 18, fill="#fff6dc", stroke="#4a2e14", stroke_width=3)]
    k = dict(fill=fill, stroke=line, stroke_width=2.5, stroke_linejoin="round")
    if shape == "Circle":
        o.append(circle(c, c, 9.5, **k))
    elif shape == "Triangle":
        o.append(path(f"M{c} {c - r} L{c + r} {c + r * 0.8} L{c - r} {c + r * 0.8} Z", **k))
    elif shape == "Diamond":
        o.append(path(f"M{c} {c - r} L{c + r * 0.8} {c} L{c} {c + r} L{c - r * 0.8} {c} Z", **k))
    elif shape == "Square":
        o.append(rect(c - 9, c - 9, 18, 18, rx=2.5, **k))
    elif shape == "Star":
        pts = []
        for n in range(10):
            a = math.radians(-90 + n * 36)
            rr = r * (1.05 if n % 2 == 0 else 0.45)
            pts.append(f"{c + rr * math.cos(a):.1f} {c + rr * math.sin(a):.1f}")
        o.append(path("M" + " L".join(pts) + " Z", **k))
    else:
        o.append(path(f"M{c} {c + 10} C{c - 16} {c - 1} {c - 9} {c - 13} {c} {c - 5} "
                      f"C{c + 9} {c - 13} {c + 16} {c - 1} {c} {c + 10} Z", **k))
    o.append(circle(c - 7, c - 9, 3, fill="#ffffff", opacity=0.6))
    write(f"Level/LinkMark{i + 1}", 40, 40, "".join(o), note=f"{shape.lower()}: a button and its gates")


def mass_badge():
    o = [ell(20, 19, 18, 17, fill="#fff3dc", stroke="#7a4e2c", stroke_width=2.5, opacity=0.95)]
    o.append(path("M8 13 Q13 5 21 5", fill="none", stroke="#ffffff", stroke_width=2, stroke_linecap="round", opacity=0.7))
    write("Frog/MassBadge", 40, 38, "".join(o), note="backing of the mass number on a frog")


def write_readable_pieces():
    for v in (True, False):
        gate(v)
    for i, (shape, fill, line) in enumerate(LINK_MARKS):
        link_mark(i, shape, fill, line)
    mass_badge()
