"""Interface art, in canvas pixels of the 1920x1080 reference."""
import math
from svg import *
import frog

WOOD = ("#e2ad72", "#c98d57", "#7a4e2c")
CREAM = "#fff7e0"
GLYPH = "#fffaf0"
GLINE = "#5a3d28"
GREEN_LINE = "#3f7d33"

BTN = {
    "Green": ("#aee27c", "#74c257", "#4f9a3e", "#3a7530"),
    "Yellow": ("#ffe48a", "#f7bb45", "#d08a26", "#925a1c"),
    "Red": ("#ffab95", "#f2786a", "#c44f44", "#8e3530"),
    "Blue": ("#a9e4f2", "#5fbad8", "#3a8fb0", "#276a86"),
    "Wood": ("#e8bb82", "#c98d57", "#9a6336", "#6a4224"),
}


def leaf(cx, cy, ln, ang, fill="#8fcb6a", line=GREEN_LINE, sw=4):
    w = ln * 0.42
    t = f"translate({cx} {cy}) rotate({ang})"
    return g(path(f"M0 0 Q{ln * 0.5} {-w} {ln} 0 Q{ln * 0.5} {w} 0 0 Z", fill=fill, stroke=line, stroke_width=sw,
                  stroke_linejoin="round"),
             path(f"M{ln * 0.12} 0 L{ln * 0.8} 0", stroke=line, stroke_width=sw * 0.6, stroke_linecap="round",
                  opacity=0.6), transform=t)


def board(name, w, h):
    m = 30  # margin that keeps the corner leaves inside the image
    d = lin("wd", [(0, "#e6b57c"), (1, "#c48850")], 0, m, 0, h - m)
    o = [rect(m, m + 10, w - 2 * m, h - 2 * m, rx=48, fill="#5a3a20", opacity=0.35)]
    o.append(rect(m, m, w - 2 * m, h - 2 * m - 6, rx=48, fill="url(#wd)", stroke=WOOD[2], stroke_width=8))
    o.append(rect(m + 22, m + 22, w - 2 * m - 44, h - 2 * m - 50, rx=32, fill="none", stroke="#f3cf9c",
                  stroke_width=5, opacity=0.8))
    for i in range(1, 4):
        y = m + (h - 2 * m - 6) * i / 4
        o.append(path(f"M{m + 34} {y:.0f} L{w - m - 34} {y:.0f}", stroke="#a86f3f", stroke_width=4, opacity=0.45,
                      stroke_linecap="round"))
    for x, y in ((m + 50, m + 50), (w - m - 50, m + 50), (m + 50, h - m - 56), (w - m - 50, h - m - 56)):
        o.append(circle(x, y, 9, fill="#a86f3f", stroke=WOOD[2], stroke_width=3))
    # leaves along the edges at two corners
    o.append(leaf(m + 8, m + 10, 120, -8) + leaf(m + 10, m + 8, 100, 82, "#a4dc72") + leaf(m + 10, m + 10, 70, 40, "#74c257"))
    o.append(leaf(w - m - 8, h - m - 12, 120, 172) + leaf(w - m - 10, h - m - 10, 96, -98, "#a4dc72"))
    o.append(circle(m + 14, m + 14, 16, fill="#ffb3c7", stroke="#c8607e", stroke_width=3))
    o.append(circle(m + 14, m + 14, 6, fill="#ffe27a"))
    write(name, w, h, "".join(o), d, note="content area inset about 60 px")


def dialog(name, w, h):
    m = 34
    o = [rect(10, m + 10, w - 20, h - m - 16, rx=44, fill="#2f4a2a", opacity=0.3)]
    o.append(rect(10, m, w - 20, h - m - 16, rx=44, fill="#8fcb6a", stroke=GREEN_LINE, stroke_width=7))
    o.append(rect(34, m + 24, w - 68, h - m - 64, rx=28, fill=CREAM, stroke="#d9bf8a", stroke_width=4))
    # a short gloss in the corner: it ends well before a title centred at the top
    o.append(path(f"M60 {m + 42} L{w * 0.17:.0f} {m + 42}", stroke="#ffffff", stroke_width=6, stroke_linecap="round",
                  opacity=0.8))
    cx = w / 2
    o.append(leaf(cx - 6, m + 6, 96, 196, "#a4dc72") + leaf(cx + 6, m + 6, 96, -16, "#a4dc72"))
    o.append(circle(cx, m + 2, 18, fill="#ffb3c7", stroke="#c8607e", stroke_width=4))
    o.append(circle(cx, m + 2, 7, fill="#ffe27a"))
    o.append(leaf(28, h - 40, 70, -20) + leaf(w - 28, h - 40, 70, 200))
    write(name, w, h, "".join(o), note="cream content area from (34, 58) to (w-34, h-40)")


def button(name, w, h, col, round_=False):
    top, bot, lip, line = BTN[col]
    d = lin("b", [(0, top), (1, bot)], 0, 6, 0, h - 16)
    r = h / 2 if not round_ else w / 2
    o = []
    if round_:
        o.append(circle(w / 2, h / 2 + 6, w / 2 - 6, fill=lip, stroke=line, stroke_width=6))
        o.append(circle(w / 2, h / 2 - 2, w / 2 - 8, fill="url(#b)", stroke=line, stroke_width=6))
        o.append(ell(w / 2 - w * 0.1, h * 0.27, w * 0.24, h * 0.11, fill="#ffffff", opacity=0.45,
                     transform=f"rotate(-20 {w / 2 - w * 0.1:.0f} {h * 0.27:.0f})"))
    else:
        o.append(rect(6, 14, w - 12, h - 20, rx=r - 8, fill=lip, stroke=line, stroke_width=6))
        o.append(rect(6, 6, w - 12, h - 22, rx=r - 10, fill="url(#b)", stroke=line, stroke_width=6))
        o.append(rect(r * 0.6, 16, w - r * 1.2, (h - 22) * 0.28, rx=(h - 22) * 0.14, fill="#ffffff", opacity=0.4))
    write(name, w, h, "".join(o), d)


def dual(d, wide, narrow, fill=GLYPH, line=GLINE, **k):
    """A stroked shape with an outline: a wide dark stroke under a narrower light one."""
    return (path(d, fill="none", stroke=line, stroke_width=wide, stroke_linecap="round", stroke_linejoin="round", **k)
            + path(d, fill="none", stroke=fill, stroke_width=narrow, stroke_linecap="round", stroke_linejoin="round",
                   **k))


def gear_path(cx, cy, r_out, r_in, teeth):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def icons():
    S = 100
    F = dict(fill=GLYPH, stroke=GLINE, stroke_width=6, stroke_linejoin="round")
    I = {}
    I["Pause"] = rect(24, 20, 18, 60, rx=7, **F) + rect(58, 20, 18, 60, rx=7, **F)
    I["Play"] = path("M32 20 L80 50 L32 80 Z", **F)
    I["Skip"] = path("M16 24 L46 50 L16 76 Z", **F) + path("M44 24 L74 50 L44 76 Z", **F) + rect(74, 22, 12, 56, rx=5, **F)
    I["Restart"] = dual("M74 56 A25 25 0 1 1 66 30", 20, 9) + path("M56 16 L82 24 L66 44 Z", **F)
    I["Home"] = path("M14 50 L50 18 L86 50 L76 50 L76 82 L24 82 L24 50 Z", **F) + \
        rect(42, 58, 16, 24, rx=4, fill="#c98d57", stroke=GLINE, stroke_width=5)
    I["Exit"] = rect(20, 16, 40, 68, rx=6, **F) + circle(50, 52, 3.5, fill=GLINE) + \
        dual("M56 50 L86 50 M74 38 L86 50 L74 62", 18, 8)
    I["Settings"] = path(gear_path(50, 50, 40, 29, 8), **F) + circle(50, 50, 12, fill="#c98d57", stroke=GLINE,
                                                                   stroke_width=6)
    I["Close"] = dual("M28 28 L72 72 M72 28 L28 72", 24, 12)
    I["Back"] = dual("M78 50 L26 50 M46 28 L24 50 L46 72", 22, 11)
    I["Music"] = dual("M38 72 L38 24 L76 16 L76 64", 16, 6) + ell(30, 72, 13, 10, **F) + ell(68, 64, 13, 10, **F)
    I["Sound"] = path("M14 38 L32 38 L54 18 L54 82 L32 62 L14 62 Z", **F) + \
        dual("M66 36 Q74 50 66 64", 14, 5) + dual("M76 26 Q90 50 76 74", 14, 5)
    I["Vibration"] = rect(32, 14, 36, 72, rx=9, **F) + rect(40, 24, 20, 44, rx=3, fill="#a9e4f2") + \
        circle(50, 76, 3.5, fill=GLINE) + dual("M20 34 L12 42 L20 50 L12 58 L20 66", 12, 4) + \
        dual("M80 34 L88 42 L80 50 L88 58 L80 66", 12, 4)
    I["Lock"] = dual("M32 46 L32 34 A18 18 0 0 1 68 34 L68 46", 20, 8, fill="#d8d3c8") + \
        rect(20, 42, 60, 44, rx=10, fill="#ffd66b", stroke=GLINE, stroke_width=6) + \
        circle(50, 60, 7, fill=GLINE) + rect(46, 60, 8, 14, rx=3, fill=GLINE)
    star = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        r = 42 if i % 2 == 0 else 19
        star.append(f"{50 + r * math.cos(a):.1f} {54 + r * math.sin(a):.1f}")
    I["Star"] = path("M" + " L".join(star) + " Z", fill="#ffd66b", stroke="#a8702a", stroke_width=6,
                     stroke_linejoin="round") + ell(40, 40, 7, 4, fill="#ffffff", opacity=0.6)
    I["StarEmpty"] = path("M" + " L".join(star) + " Z", fill="#d8d3c8", stroke="#8a857b", stroke_width=6,
                          stroke_linejoin="round")
    I["Check"] = dual("M20 52 L40 72 L80 28", 24, 12, fill="#a4dc72", line=GREEN_LINE)
    bulb = path("M50 12 A26 26 0 0 1 66 58 L64 68 L36 68 L34 58 A26 26 0 0 1 50 12 Z", fill="#ffe27a",
                stroke=GLINE, stroke_width=6, stroke_linejoin="round")
    I["Hint"] = bulb + rect(36, 68, 28, 16, rx=5, fill="#d8d3c8", stroke=GLINE, stroke_width=5) + \
        path("M42 92 L58 92", stroke=GLINE, stroke_width=6, stroke_linecap="round") + \
        ell(42, 30, 7, 10, fill="#ffffff", opacity=0.7) + \
        path("M44 56 L44 44 L50 50 L56 44 L56 56", fill="none", stroke="#d08a26", stroke_width=3.5,
             stroke_linecap="round", stroke_linejoin="round")
    I["Ad"] = rect(10, 26, 58, 48, rx=10, fill="#ffd66b", stroke=GLINE, stroke_width=6) + \
        path("M66 44 L90 30 L90 70 L66 56 Z", fill="#ffd66b", stroke=GLINE, stroke_width=6, stroke_linejoin="round") + \
        path("M32 38 L50 50 L32 62 Z", fill=GLINE)
    for k, v in I.items():
        write(f"UI/Icon/Icon_{k}", S, S, v, note="glyph for a round button; white-ish so a tint can dim it")
    cream, gold = "#fff6dc", "#ffd66b"
    write("UI/Icon/Icon_AdLoading", S, S,
          circle(50, 50, 44, fill="#5a3d28", stroke=cream, stroke_width=6) +
          path("M33 27 L67 27 L53 50 L67 73 L33 73 L47 50 Z", fill=cream, stroke=cream, stroke_width=4,
               stroke_linejoin="round") +
          path("M39 32 L61 32 L50 47 Z", fill=gold) + path("M37 70 L63 70 L50 58 Z", fill=gold) +
          rect(27, 20, 46, 9, rx=4, fill=gold) + rect(27, 71, 46, 9, rx=4, fill=gold),
          note="an hourglass on a dark disc: laid over an ad badge while its ad is still loading")


def bars():
    # loading bar, horizontal
    d = lin("f", [(0, "#c3ef97"), (0.5, "#8fd466"), (1, "#5fae48")], 0, 0, 0, 48)
    o = [rect(4, 8, 1012, 72, rx=36, fill="#5a3a20", opacity=0.3),
         rect(4, 4, 1012, 68, rx=34, fill="#8a5a34", stroke=WOOD[2], stroke_width=6),
         rect(16, 14, 988, 48, rx=24, fill="#5e3d22")]
    write("UI/Bar/LoadingBar_Frame", 1020, 80, "".join(o), note="the fill sits inset 16 px left/right, 14 px top")
    o = [rect(0, 0, 988, 48, rx=24, fill="url(#f)"),
         rect(18, 7, 952, 12, rx=6, fill="#ffffff", opacity=0.45)]
    for x in range(40, 980, 60):
        o.append(circle(x, 33, 5, fill="#ffffff", opacity=0.25))
    write("UI/Bar/LoadingBar_Fill", 988, 48, "".join(o), d)
    # marker riding on the bar: a frog face
    write("UI/Bar/LoadingBar_Mark", 110, 100, g(frog.frog_figure(1, False, eyes="open", mouth="grin"),
                                               transform="translate(5 0)"),
          defs=frog.defs_for(frog.PAL[(1, False)]), vb="0 0 110 100")
    # the HUD progress bar, vertical (fills from the bottom)
    d = lin("w", [(0, "#5fbad8"), (0.5, "#8fd3e8"), (1, "#5fbad8")], 0, 0, 52, 0)
    o = [rect(14, 44, 72, 512, rx=36, fill="#8a5a34", stroke=WOOD[2], stroke_width=6),
         rect(24, 54, 52, 492, rx=26, fill="#5e3d22")]
    o.append(leaf(50, 46, 52, -150) + leaf(50, 46, 52, -30, "#a4dc72"))
    write("UI/Bar/Progress_Frame", 100, 560, "".join(o), note="vertical; the fill's 52 x 492 area starts at (24, 54)")
    o = [rect(0, 0, 52, 492, rx=26, fill="url(#w)"), rect(9, 20, 10, 452, rx=5, fill="#ffffff", opacity=0.45)]
    for y in range(60, 480, 90):
        o.append(ell(34, y, 7, 4, fill="none", stroke="#ffffff", stroke_width=2.5, opacity=0.6))
    write("UI/Bar/Progress_Fill", 52, 492, "".join(o), d)
    o = [path("M10 52 Q20 26 30 44 Q36 8 45 40 Q54 8 60 44 Q70 26 80 52 Z", fill="#bfeaf5", stroke="#3f8fb0",
              stroke_width=4, stroke_linejoin="round"),
         circle(20, 18, 5, fill="#bfeaf5", stroke="#3f8fb0", stroke_width=3),
         circle(70, 16, 5, fill="#bfeaf5", stroke="#3f8fb0", stroke_width=3),
         circle(45, 8, 4, fill="#bfeaf5", stroke="#3f8fb0", stroke_width=3)]
    write("UI/Bar/Progress_Splash", 90, 60, "".join(o), note="marker riding on the top of the fill")


def lily(cx, cy, r, fill, line, notch=25, rot=0):
    a1, a2 = math.radians(-90 - notch / 2 + rot), math.radians(-90 + notch / 2 + rot)
    d = (f"M{cx} {cy} L{cx + r * math.cos(a1):.1f} {cy + r * math.sin(a1):.1f} "
         f"A{r} {r} 0 1 0 {cx + r * math.cos(a2):.1f} {cy + r * math.sin(a2):.1f} Z")
    return path(d, fill=fill, stroke=line, stroke_width=7, stroke_linejoin="round")


def cells():
    S = 240

    def pad(rot, fill="#8fcb6a", line=GREEN_LINE, vein="#b4e28e"):
        o = [ell(120, 132, 104, 100, fill="#2f4a2a", opacity=0.22)]
        o.append(lily(120, 120, 104, fill, line, 26, rot - 30))
        for k in range(7):
            a = math.radians(-90 + rot - 30 + 45 + k * 45)
            o.append(path(f"M{120 + 52 * math.cos(a):.1f} {120 + 52 * math.sin(a):.1f} "
                          f"L{120 + 92 * math.cos(a):.1f} {120 + 92 * math.sin(a):.1f}", stroke=vein, stroke_width=5,
                          stroke_linecap="round", opacity=0.9))
        o.append(circle(120, 120, 62, fill="#ffffff", opacity=0.18))
        return "".join(o)

    def flower(cx, cy, s, open_=1.0):
        o = []
        for k in range(8):
            a = -90 + k * 45 + 22
            o.append(ell(cx, cy - 16 * s * open_, 10 * s, 20 * s, fill="#ffc3d6", stroke="#c8607e", stroke_width=3.5,
                         transform=f"rotate({a} {cx} {cy})"))
        for k in range(5):
            a = -90 + k * 72
            o.append(ell(cx, cy - 11 * s, 8 * s, 15 * s, fill="#ff9fc0", stroke="#c8607e", stroke_width=3.5,
                         transform=f"rotate({a} {cx} {cy})"))
        o.append(circle(cx, cy, 8 * s, fill="#ffd66b", stroke="#c98a26", stroke_width=3))
        return "".join(o)

    for f in range(2):
        write(f"UI/Cell/Cell_Leaf{f + 1}", S, S, pad(0 if f == 0 else 8), note="centre kept clear for the number")
        write(f"UI/Cell/Cell_Flower{f + 1}", S, S,
              pad(0 if f == 0 else 8, "#a4dc72") + flower(190 - f * 3, 54 + f * 2, 1.45 + f * 0.08, 1 - f * 0.1)
              + leaf(150, 196, 60, 20, "#74c257"),
              note="a won level; centre kept clear for the number")
    lock = (path("M172 170 L172 158 A14 14 0 0 1 200 158 L200 170", fill="none", stroke=GLINE, stroke_width=16,
                 stroke_linecap="round")
            + path("M172 170 L172 158 A14 14 0 0 1 200 158 L200 170", fill="none", stroke="#d8d3c8", stroke_width=7,
                   stroke_linecap="round")
            + rect(160, 166, 52, 40, rx=9, fill="#ffd66b", stroke=GLINE, stroke_width=5)
            + circle(186, 182, 5, fill=GLINE) + rect(183, 182, 6, 12, rx=2, fill=GLINE))
    write("UI/Cell/Cell_Locked", S, S, pad(0, "#b9c9a8", "#6f7f62", "#d3dcc6") + lock,
          note="a locked level: a faded leaf with a padlock")
    write("UI/Cell/Cell_LockBadge", 70, 70, g(lock, transform="translate(-151 -151)"),
          note="the padlock alone, to lay over any cell")
    d = rad("hl", [(0, "#fff4b0", 0), (0.55, "#fff4b0", 0), (0.72, "#ffe27a", 0.85), (0.86, "#ffd04d", 0.45),
                   (1, "#ffd04d", 0)], 150, 150, 150)
    o = [circle(150, 150, 150, fill="url(#hl)")]
    for k in range(12):
        a = math.radians(k * 30)
        o.append(circle(150 + 132 * math.cos(a), 150 + 132 * math.sin(a), 6, fill="#fff6c8", opacity=0.9))
    write("UI/Cell/Cell_Highlight", 300, 300, "".join(o), d, note="glow ring behind the current level's cell")
    # little frogs peeking over the current cell
    p1 = frog.frog_figure(1, False, mouth="grin", eyes="happy")
    p2 = frog.frog_figure(2, False, look=-1)
    body = g(p1, transform="translate(0 10) scale(1.1)") + \
        g(p2, transform="translate(210 10) scale(-1.1 1.1)")
    write("UI/Cell/Cell_Frogs", 220, 120, body, defs=frog.defs_for(frog.PAL[(1, False)]),
          note="two frogs for the current level's cell (both use the green gradient)")


def misc():
    # light circle: white, the HUD tints it
    d = rad("lc", [(0, "#ffffff", 0.5), (0.6, "#ffffff", 0.28), (0.85, "#ffffff", 0.12), (1, "#ffffff", 0)], 128, 128, 128)
    o = [circle(128, 128, 128, fill="url(#lc)"),
         circle(128, 128, 96, fill="none", stroke="#ffffff", stroke_width=5, opacity=0.7),
         circle(128, 128, 16, fill="#ffffff", opacity=0.6)]
    write("UI/HUD/LightCircle", 288, 288, "".join(o), d, vb="0 0 256 256",
          note="white; tinted by the focus colours; 288 px = the 2.4-unit selection circle")
    # tutorial pointer: a hand pointing up, finger tip at (62, 8)
    skin, sl = "#ffe0c2", "#9a6a4a"
    o = [rect(52, 8, 26, 90, rx=13, fill=skin, stroke=sl, stroke_width=6),
         path("M40 96 Q30 70 40 66 Q52 62 56 90", fill=skin, stroke=sl, stroke_width=6),
         rect(38, 84, 104, 92, rx=34, fill=skin, stroke=sl, stroke_width=6),
         rect(56, 64, 26, 50, rx=13, fill=skin, stroke=sl, stroke_width=0),
         rect(78, 76, 24, 40, rx=12, fill=skin, stroke=sl, stroke_width=6),
         rect(100, 82, 24, 36, rx=12, fill=skin, stroke=sl, stroke_width=6),
         rect(120, 92, 22, 32, rx=11, fill=skin, stroke=sl, stroke_width=6),
         rect(42, 108, 96, 60, rx=24, fill=skin),
         path("M40 112 Q18 96 16 118 Q20 140 48 156", fill=skin, stroke=sl, stroke_width=6, stroke_linecap="round"),
         rect(46, 170, 92, 34, rx=10, fill="#ffffff", stroke=sl, stroke_width=6),
         rect(56, 178, 72, 8, rx=4, fill="#a9e4f2"),
         ell(62, 22, 5, 7, fill="#ffffff", opacity=0.7)]
    write("UI/HUD/TutorialHand", 160, 210, "".join(o), note="pointing up; fingertip at (62, 8) px")
    # tutorial arrow, pointing right
    o = [path("M12 70 Q40 30 120 38 L118 14 L188 56 L122 98 L120 72 Q60 68 12 70 Z", fill="#ffd66b", stroke="#9a6220",
              stroke_width=7, stroke_linejoin="round"),
         path("M30 62 Q60 44 118 48", fill="none", stroke="#ffffff", stroke_width=6, stroke_linecap="round",
              opacity=0.6)]
    write("UI/HUD/TutorialArrow", 200, 110, "".join(o), note="points right; rotate as needed")
    # HUD top bar plate
    w, h = 1100, 150
    d = lin("wd", [(0, "#e6b57c"), (1, "#c48850")], 0, 0, 0, h)
    o = [path(f"M0 0 L{w} 0 L{w - 40} {h - 30} Q{w - 50} {h - 6} {w - 80} {h - 6} L80 {h - 6} Q50 {h - 6} 40 {h - 30} Z",
              fill="url(#wd)", stroke=WOOD[2], stroke_width=8, stroke_linejoin="round"),
         path(f"M70 {h - 26} L{w - 70} {h - 26}", stroke="#f3cf9c", stroke_width=5, stroke_linecap="round",
              opacity=0.8),
         path(f"M60 40 L{w - 60} 40", stroke="#a86f3f", stroke_width=4, opacity=0.4)]
    o.append(leaf(60, 14, 90, 150) + leaf(w - 60, 14, 90, 30) + leaf(80, 10, 70, 110, "#a4dc72")
             + leaf(w - 80, 10, 70, 70, "#a4dc72"))
    write("UI/HUD/TopBar", w, h, "".join(o), d, note="hangs from the top edge; text area in the middle")
    # hint bubble
    o = [path("M32 8 L308 8 Q330 8 330 30 L330 46 L364 63 L330 80 L330 96 Q330 118 308 118 L32 118 "
              "Q8 118 8 96 L8 30 Q8 8 32 8 Z", fill=CREAM, stroke="#9a6a4a", stroke_width=7,
              stroke_linejoin="round"),
         path("M30 22 L80 22", stroke="#ffffff", stroke_width=7, stroke_linecap="round")]
    write("UI/HUD/HintBubble", 370, 126, "".join(o), note="speech bubble, tail at the right, towards the buttons")
    # toggle switch
    for on in (True, False):
        top, bot, lip, line = BTN["Green"] if on else ("#e2ded6", "#c2bdb2", "#a39d92", "#6f6a62")
        d = lin("t", [(0, bot), (1, top)], 0, 4, 0, 96)
        tr = [rect(4, 4, 192, 92, rx=46, fill="url(#t)", stroke=line, stroke_width=6),
              rect(18, 14, 164, 20, rx=10, fill="#000000", opacity=0.1)]
        write(f"UI/Toggle/Toggle_Track{'On' if on else 'Off'}", 200, 100, "".join(tr), d)
        kx = 146 if on else 54
        kn = [circle(kx, 54, 38, fill="#000000", opacity=0.15), circle(kx, 50, 38, fill="#fffaf0", stroke=line,
                                                                       stroke_width=6),
              ell(kx - 10, 36, 14, 7, fill="#ffffff")]
        write(f"UI/Toggle/Toggle_{'On' if on else 'Off'}", 200, 100, "".join(tr + kn), d,
              note="whole switch, knob " + ("right" if on else "left"))
    d = rad("k", [(0, "#ffffff"), (1, "#efe7d4")], 38, 34, 50)
    write("UI/Toggle/Toggle_Knob", 90, 90, circle(45, 48, 38, fill="#000000", opacity=0.15)
          + circle(45, 44, 38, fill="url(#k)", stroke="#6f6a62", stroke_width=6) + ell(35, 30, 14, 7, fill="#ffffff"),
          d)


# The title's capitals as stroke skeletons in a cell from (0, 0) to (width, h), drawn with round
# caps and joins: a dark outline stroke under a cream one gives cartoon lettering.
def title_letter(ch, h):
    m = h / 2
    shapes = {
        "P": (h * 0.76, f"M0 {h} V0 H{h * 0.5} A{h * 0.27} {h * 0.27} 0 0 1 {h * 0.5} {h * 0.54} H0"),
        "O": (h * 0.86, f"M{h * 0.43} 0 A{h * 0.43} {m} 0 1 1 {h * 0.43} {h} A{h * 0.43} {m} 0 1 1 {h * 0.43} 0 Z"),
        "N": (h * 0.8, f"M0 {h} V0 L{h * 0.8} {h} V0"),
        "D": (h * 0.82, f"M0 0 V{h} H{h * 0.32} A{m} {m} 0 0 0 {h * 0.32} 0 Z"),
        "H": (h * 0.76, f"M0 0 V{h} M0 {m} H{h * 0.76} M{h * 0.76} 0 V{h}"),
    }
    return shapes[ch]


def title(text, cx, top, h, gap):
    """The lettering of `text`, centred on cx, its capitals from y top to top + h."""
    cells = [title_letter(ch, h) for ch in text]
    x = cx - (sum(w for w, _ in cells) + gap * (len(cells) - 1)) / 2
    skeleton = []
    for w, d in cells:
        skeleton.append(g(path(d), transform=f"translate({fmt(x)} {fmt(top)})"))
        x += w + gap
    letters = "".join(skeleton)
    common = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
    return (g(letters, stroke="#6a4224", stroke_width=h * 0.3, opacity=0.45, transform="translate(0 5)", **common)
            + g(letters, stroke="#6a4224", stroke_width=h * 0.3, **common)
            + g(letters, stroke="#fff6dc", stroke_width=h * 0.15, **common))


def logo():
    W, H = 960, 520
    d = frog.defs_for(frog.PAL[(2, False)]) + lin("bn", [(0, "#e6b57c"), (1, "#c48850")], 0, 360, 0, 480) + \
        rad("wt", [(0, "#bfeaf5"), (1, "#6cc0dc")], 480, 300, 330, 1 / 3)
    o = [ell(480, 300, 330, 110, fill="url(#wt)", stroke="#3f8fb0", stroke_width=8),
         ell(480, 300, 240, 72, fill="none", stroke="#ffffff", stroke_width=5, opacity=0.6),
         lily(480, 290, 170, "#8fcb6a", GREEN_LINE, 30, 0).replace("stroke-width=\"7\"", "stroke-width=\"8\"")]
    o[-1] = g(o[-1], transform="translate(480 290) scale(1 0.45) translate(-480 -290)")
    # reeds and cattails
    for x, h, t, c in ((180, 200, -20, True), (215, 160, 8, False), (760, 210, 16, True), (730, 150, -6, False)):
        o.append(path(f"M{x} 320 Q{x + t / 2} {320 - h / 2} {x + t} {320 - h}", fill="none", stroke="#3f7d33",
                      stroke_width=14, stroke_linecap="round"))
        o.append(path(f"M{x} 320 Q{x + t / 2} {320 - h / 2} {x + t} {320 - h}", fill="none", stroke="#74c257",
                      stroke_width=7, stroke_linecap="round"))
        if c:
            o.append(rect(x + t - 13, 320 - h - 10, 26, 60, rx=13, fill="#9a6336", stroke="#6a4224", stroke_width=5))
    o.append(leaf(120, 330, 120, -30) + leaf(840, 330, 120, 210))
    # the frog on the pad
    o.append(g(frog.frog_figure(2, False, mouth="grin", eyes="open"), transform="translate(336 34) scale(2.8)"))
    # the wooden banner with the game's name on it: a name is not translated, so it is art
    bw, by = 760, 380
    o.append(path(f"M{480 - bw / 2 - 50} {by + 20} L{480 - bw / 2 + 20} {by + 10} L{480 - bw / 2 + 20} {by + 100} "
                  f"L{480 - bw / 2 - 50} {by + 110} L{480 - bw / 2 - 20} {by + 64} Z", fill="#a86f3f",
                  stroke="#6a4224", stroke_width=7, stroke_linejoin="round"))
    o.append(path(f"M{480 + bw / 2 + 50} {by + 20} L{480 + bw / 2 - 20} {by + 10} L{480 + bw / 2 - 20} {by + 100} "
                  f"L{480 + bw / 2 + 50} {by + 110} L{480 + bw / 2 + 20} {by + 64} Z", fill="#a86f3f",
                  stroke="#6a4224", stroke_width=7, stroke_linejoin="round"))
    o.append(path(f"M{480 - bw / 2} {by} Q480 {by - 30} {480 + bw / 2} {by} L{480 + bw / 2} {by + 96} "
                  f"Q480 {by + 66} {480 - bw / 2} {by + 96} Z", fill="url(#bn)", stroke="#6a4224", stroke_width=8,
                  stroke_linejoin="round"))
    o.append(path(f"M{480 - bw / 2 + 30} {by + 12} Q480 {by - 14} {480 + bw / 2 - 30} {by + 12}", fill="none",
                  stroke="#f3cf9c", stroke_width=6, stroke_linecap="round"))
    o.append(leaf(480 - bw / 2 + 10, by + 6, 80, -130) + leaf(480 + bw / 2 - 10, by + 6, 80, -50))
    o.append(title("PONDHOP", 480, by + 6, 56, 24))
    for x, y in ((330, 70), (820, 90), (140, 250)):
        o.append(circle(x, y, 12, fill="#ffc3d6", stroke="#c8607e", stroke_width=4))
    write("UI/Logo/Logo", W, H, "".join(o), d, note="title art: the game's name on a wooden banner")


def menu_bg():
    W, H = 1920, 1080
    d = lin("sky", [(0, "#d9f2e6"), (0.5, "#bfe6c4"), (1, "#9fd27c")], 0, 0, 0, 480) + \
        rad("wt", [(0, "#bfeaf5"), (1, "#6cc0dc")], 960, 800, 900, 0.25)
    o = [rect(0, 0, W, H, fill="url(#sky)")]
    for x, y, r, c in ((160, 300, 260, "#8fcb6a"), (520, 250, 200, "#a4dc72"), (1400, 260, 240, "#a4dc72"),
                       (1780, 320, 280, "#8fcb6a"), (960, 330, 180, "#b4e28e")):
        o.append(circle(x, y, r, fill=c, opacity=0.8))
    o.append(rect(0, 420, W, 660, fill="#9fd27c"))
    o.append(ell(960, 800, 900, 220, fill="url(#wt)", stroke="#3f8fb0", stroke_width=8))
    for cx, rx in ((700, 200), (1300, 150), (960, 380)):
        o.append(ell(cx, 800, rx, rx * 0.22, fill="none", stroke="#ffffff", stroke_width=5, opacity=0.5))
    o.append(g(lily(300, 760, 90, "#8fcb6a", GREEN_LINE, 30, 40), transform="translate(0 418) scale(1 0.45)"))
    o.append(g(lily(1640, 840, 110, "#8fcb6a", GREEN_LINE, 30, 200), transform="translate(0 462) scale(1 0.45)"))
    for x, h, t in ((80, 300, -20), (120, 240, 10), (1820, 320, 18), (1860, 230, -8)):
        o.append(path(f"M{x} 1080 Q{x + t / 2} {1080 - h / 2} {x + t} {1080 - h}", fill="none", stroke="#3f7d33",
                      stroke_width=16, stroke_linecap="round"))
        o.append(path(f"M{x} 1080 Q{x + t / 2} {1080 - h / 2} {x + t} {1080 - h}", fill="none", stroke="#74c257",
                      stroke_width=8, stroke_linecap="round"))
    write("UI/Background/Bg_Menu", W, H, "".join(o), d, note="full-screen back for the start, loading and select screens")


def write_ui():
    board("UI/Panel/Panel_Board", 900, 640)
    dialog("UI/Panel/Panel_Dialog", 760, 480)
    for c in BTN:
        button(f"UI/Button/Btn_{c}", 360, 130, c)
        button(f"UI/Button/Btn_Round{c}", 150, 150, c, round_=True)
    icons()
    bars()
    cells()
    misc()
    logo()
    menu_bg()
