"""Frogs: drawn in a 100x100 box facing right, feet near y=88, body centred near the middle."""
from svg import *

PAL = {
    # (mass, red): body, light, dark (thigh/spots), outline, belly
    (1, False): ("#a4dc72", "#c6ef97", "#7fc257", "#3f7d33", "#effad0"),
    (2, False): ("#80cb60", "#a8e184", "#5faf48", "#33702f", "#e6f6c0"),
    (3, False): ("#5eb873", "#86d194", "#449a5c", "#2a6142", "#def3cf"),
    (1, True): ("#ffa38c", "#ffc4b1", "#f07f6a", "#b5524a", "#fff0e2"),
    (2, True): ("#f7866f", "#ffab97", "#e0644f", "#a4433b", "#ffe9da"),
    (3, True): ("#e96a61", "#f7948a", "#cc4f4a", "#923637", "#ffe3d6"),
}
INK = "#2e2a2a"
BLUSH = "#ff8f9a"


def defs_for(p):
    body, light, dark, line, belly = p
    return lin("fb", [(0, light), (1, body)], 0, 34, 0, 88)


def eye(cx, cy, r, p, state, look=1.0):
    body, light, dark, line, belly = p
    out = ""
    wr = r * 0.7
    if state == "closed":
        out += path(f"M{cx - wr} {cy + 1} Q{cx} {cy + wr * 0.8} {cx + wr} {cy + 1}", fill="none", stroke=line,
                    stroke_width=2.6, stroke_linecap="round")
    elif state == "happy":
        out += path(f"M{cx - wr} {cy + 2} Q{cx} {cy - wr * 0.9} {cx + wr} {cy + 2}", fill="none", stroke=line,
                    stroke_width=2.8, stroke_linecap="round")
    elif state == "sleepy":
        out += circle(cx, cy, wr, fill="#ffffff")
        out += circle(cx + wr * 0.3 * look, cy + wr * 0.25, wr * 0.55, fill=INK)
        out += path(f"M{cx - wr - 0.5} {cy + 0.5} A{wr + 0.5} {wr + 0.5} 0 0 1 {cx + wr + 0.5} {cy + 0.5} Z", fill=light)
        out += path(f"M{cx - wr} {cy + 0.5} L{cx + wr} {cy + 0.5}", stroke=line, stroke_width=2.2, stroke_linecap="round")
    else:
        big = state == "wide"
        w = wr * (1.12 if big else 1)
        pr = wr * (0.38 if big else 0.58)
        out += circle(cx, cy, w, fill="#ffffff")
        out += circle(cx + wr * 0.3 * look, cy, pr, fill=INK)
        out += circle(cx + wr * 0.3 * look + pr * 0.4, cy - pr * 0.45, max(pr * 0.38, 1.1), fill="#ffffff")
    return out


def frog_figure(mass, red, pose="sit", eyes="open", mouth="smile", look=1.0,
                squash=(1.0, 1.0), lift=0.0, limbs="sit", spots=True):
    """One frog drawing; returns svg body for a 100x100 box."""
    p = PAL[(mass, red)]
    body, light, dark, line, belly = p
    sw = 3.0
    bx, by, rx, ry = 50, 60, 33, 27
    if pose == "lie":
        bx, by, rx, ry = 50, 66, 40, 19
    if pose == "breath":
        by, ry, rx = 58.8, 28.4, 33.6
    parts = []
    # limbs behind the body
    if limbs == "sit":
        parts.append(ell(25, 87.5, 14, 5, fill=body, stroke=line, stroke_width=2.5))
        parts.append(ell(30, 72, 18, 15, fill=dark, stroke=line, stroke_width=sw))
    elif limbs == "air":
        parts.append(path("M33 70 Q20 80 10 92", fill="none", stroke=line, stroke_width=12, stroke_linecap="round"))
        parts.append(path("M33 70 Q20 80 10 92", fill="none", stroke=dark, stroke_width=6.5, stroke_linecap="round"))
        parts.append(ell(9, 93, 8, 4, fill=body, stroke=line, stroke_width=2.4))
        parts.append(ell(30, 70, 14, 12, fill=dark, stroke=line, stroke_width=sw))
    elif limbs == "lie":
        parts.append(path("M22 72 Q12 78 6 80", fill="none", stroke=line, stroke_width=11, stroke_linecap="round"))
        parts.append(path("M22 72 Q12 78 6 80", fill="none", stroke=dark, stroke_width=5.5, stroke_linecap="round"))
        parts.append(ell(6, 81, 6, 3.6, fill=body, stroke=line, stroke_width=2.2))
    elif limbs == "flail":
        for d in ("M32 62 Q18 52 12 36", ):
            parts.append(path(d, fill="none", stroke=line, stroke_width=10, stroke_linecap="round"))
            parts.append(path(d, fill="none", stroke=dark, stroke_width=5, stroke_linecap="round"))
        parts.append(circle(12, 35, 4.5, fill=body, stroke=line, stroke_width=2.2))
        parts.append(ell(30, 80, 14, 10, fill=dark, stroke=line, stroke_width=sw))
    elif limbs == "flail2":
        d = "M32 62 Q16 62 8 50"
        parts.append(path(d, fill="none", stroke=line, stroke_width=10, stroke_linecap="round"))
        parts.append(path(d, fill="none", stroke=dark, stroke_width=5, stroke_linecap="round"))
        parts.append(circle(8, 49, 4.5, fill=body, stroke=line, stroke_width=2.2))
        parts.append(ell(30, 80, 14, 10, fill=dark, stroke=line, stroke_width=sw))
    # eye bumps (back and front)
    if pose == "lie":
        e1, e2 = (40, 49, 10.5), (62, 48, 11.5)
    else:
        e1 = (40, by - 23, 12)
        e2 = (64, by - 26, 13)
    for (cx, cy, r) in (e1, e2):
        parts.append(circle(cx, cy, r, fill=light, stroke=line, stroke_width=sw))
    parts.append(ell(bx, by, rx, ry, fill="url(#fb)", stroke=line, stroke_width=sw))
    for (cx, cy, r) in (e1, e2):
        parts.append(circle(cx, cy + 1.2, r - 1.6, fill=light))
    # belly, shine, spots
    if pose == "lie":
        parts.append(ell(bx + 12, by + 8, 18, 7, fill=belly, opacity=0.9))
    else:
        parts.append(ell(bx + 10, by + 10, 17 + (by < 60) * 1.2, 13 + (by < 60) * 1.4, fill=belly, opacity=0.95))
    parts.append(ell(bx - 12, by - 13, 9, 4.5, fill="#ffffff", opacity=0.35,
                     transform=f"rotate(-20 {bx - 12} {by - 13})"))
    if spots and mass >= 2:
        parts.append(ell(bx - 17, by - 2, 5, 4, fill=dark, opacity=0.75))
        parts.append(ell(bx - 8, by + 6, 3.2, 2.6, fill=dark, opacity=0.75))
        if mass >= 3:
            parts.append(ell(bx - 22, by + 9, 3.6, 3, fill=dark, opacity=0.75))
            parts.append(ell(bx - 4, by - 9, 2.6, 2.2, fill=dark, opacity=0.75))
    # eyes
    for (cx, cy, r) in (e1, e2):
        parts.append(eye(cx, cy, r, p, eyes, look))
    # cheek and mouth
    my = by - 6 if pose != "lie" else by - 5
    parts.append(ell(bx + 25, my + 5, 5, 3, fill=BLUSH, opacity=0.6))
    if mouth == "smile":
        parts.append(path(f"M{bx + 10} {my + 1} Q{bx + 20} {my + 8} {bx + 30} {my - 1}", fill="none", stroke=line,
                          stroke_width=2.6, stroke_linecap="round"))
    elif mouth == "grin":
        parts.append(path(f"M{bx + 11} {my} Q{bx + 21} {my + 12} {bx + 30} {my - 1} Z", fill="#c8454f", stroke=line,
                          stroke_width=2.4, stroke_linejoin="round"))
    elif mouth == "o":
        parts.append(ell(bx + 23, my + 3, 4, 5, fill="#c8454f", stroke=line, stroke_width=2.4))
    # front limbs
    if limbs == "sit":
        parts.append(ell(66, 87, 8, 4.5, fill=body, stroke=line, stroke_width=2.5))
        parts.append(ell(78, 86, 7.5, 4.3, fill=body, stroke=line, stroke_width=2.5))
    elif limbs == "air":
        d = "M68 76 Q78 82 88 80"
        parts.append(path(d, fill="none", stroke=line, stroke_width=10, stroke_linecap="round"))
        parts.append(path(d, fill="none", stroke=body, stroke_width=5, stroke_linecap="round"))
        parts.append(ell(89, 80, 5, 3.6, fill=body, stroke=line, stroke_width=2.2))
    elif limbs == "lie":
        d = "M74 76 Q84 80 93 80"
        parts.append(path(d, fill="none", stroke=line, stroke_width=10, stroke_linecap="round"))
        parts.append(path(d, fill="none", stroke=body, stroke_width=5, stroke_linecap="round"))
        parts.append(ell(93, 81, 5.5, 3.4, fill=body, stroke=line, stroke_width=2.2))
    elif limbs in ("flail", "flail2"):
        d = "M72 62 Q86 52 90 38" if limbs == "flail" else "M72 62 Q88 64 94 52"
        end = (90, 37) if limbs == "flail" else (94, 51)
        parts.append(path(d, fill="none", stroke=line, stroke_width=10, stroke_linecap="round"))
        parts.append(path(d, fill="none", stroke=body, stroke_width=5, stroke_linecap="round"))
        parts.append(circle(end[0], end[1], 4.5, fill=body, stroke=line, stroke_width=2.2))
    inner = "".join(parts)
    sx, sy = squash
    tf = None
    if (sx, sy) != (1.0, 1.0) or lift:
        # scale about the feet, then lift
        tf = f"translate({50 - 50 * sx} {88 - 88 * sy - lift}) scale({sx} {sy})"
    return g(inner, transform=tf) if tf else inner


def shadow(rx=36, op=1.0, cy=89):
    d = el("defs", rad("sh", [(0, "#1f3d1a", 0.34 * op), (1, "#1f3d1a", 0)], 50, cy, rx, 0.17))
    return d + ell(50, cy, rx, rx * 0.17, fill="url(#sh)")


FRAMES = {
    # name: (description, body builder)
    "Idle1": lambda m, r: shadow() + frog_figure(m, r),
    "Idle2": lambda m, r: shadow() + frog_figure(m, r, pose="breath"),
    "Idle3": lambda m, r: shadow() + frog_figure(m, r, eyes="closed"),
    "Jump1": lambda m, r: shadow(40) + frog_figure(m, r, squash=(1.12, 0.84), eyes="closed"),
    "Jump2": lambda m, r: shadow(24, 0.7) + frog_figure(m, r, limbs="air", mouth="grin", squash=(0.92, 1.04), lift=8),
    "Jump3": lambda m, r: shadow(40) + frog_figure(m, r, squash=(1.07, 0.92), eyes="happy"),
    "Lie": lambda m, r: shadow(38, 0.6, 86) + frog_figure(m, r, pose="lie", limbs="lie", eyes="sleepy"),
    "Adjust1": lambda m, r: shadow() + g(frog_figure(m, r, look=1.0), transform="rotate(-7 50 88)"),
    "Adjust2": lambda m, r: shadow() + g(frog_figure(m, r, look=-0.6), transform="rotate(7 50 88)"),
    "Fall1": lambda m, r: frog_figure(m, r, limbs="flail", eyes="wide", mouth="o"),
    "Fall2": lambda m, r: g(frog_figure(m, r, limbs="flail2", eyes="wide", mouth="o"),
                            transform="translate(50 54) rotate(12) scale(0.68) translate(-50 -54)"),
    "Fall3": lambda m, r: g(frog_figure(m, r, limbs="flail", eyes="closed", mouth="o"),
                            transform="translate(50 56) rotate(-10) scale(0.38) translate(-50 -56)", opacity=0.75),
}

SIZE = {1: 90, 2: 120, 3: 150}


def write_frogs():
    for red in (False, True):
        for m in (1, 2, 3):
            p = PAL[(m, red)]
            for name, fn in FRAMES.items():
                pre = "RedFrog" if red else "Frog"
                write(f"{pre}/{pre}{m}_{name}", SIZE[m], SIZE[m], fn(m, red), defs=defs_for(p), vb="0 0 100 100")


def pond_frog(kind):
    """A happy front-view frog for the pond's win display, 80x80 box."""
    cols = {
        "Green": ("#8fd466", "#b4e88e", "#3f7d33", "#effad0"),
        "Teal": ("#5eb873", "#86d194", "#2a6142", "#def3cf"),
        "Red": ("#f7866f", "#ffab97", "#a4433b", "#ffe9da"),
    }[kind]
    body, light, line, belly = cols
    o = []
    o.append(path("M20 46 Q8 34 10 20", fill="none", stroke=line, stroke_width=10, stroke_linecap="round"))
    o.append(path("M20 46 Q8 34 10 20", fill="none", stroke=body, stroke_width=5, stroke_linecap="round"))
    o.append(path("M60 46 Q72 34 70 20", fill="none", stroke=line, stroke_width=10, stroke_linecap="round"))
    o.append(path("M60 46 Q72 34 70 20", fill="none", stroke=body, stroke_width=5, stroke_linecap="round"))
    o.append(circle(10, 18, 5, fill=body, stroke=line, stroke_width=2.4))
    o.append(circle(70, 18, 5, fill=body, stroke=line, stroke_width=2.4))
    for cx in (27, 53):
        o.append(circle(cx, 32, 11, fill=light, stroke=line, stroke_width=3))
    o.append(ell(40, 52, 27, 22, fill="url(#pb)", stroke=line, stroke_width=3))
    for cx in (27, 53):
        o.append(circle(cx, 33.5, 9.4, fill=light))
        o.append(path(f"M{cx - 6} {34} Q{cx} {26} {cx + 6} {34}", fill="none", stroke=line, stroke_width=2.8,
                      stroke_linecap="round"))
    o.append(ell(40, 60, 15, 11, fill=belly))
    o.append(path("M28 47 Q40 60 52 47 Z", fill="#c8454f", stroke=line, stroke_width=2.4, stroke_linejoin="round"))
    o.append(ell(21, 49, 4.5, 2.8, fill=BLUSH, opacity=0.65))
    o.append(ell(59, 49, 4.5, 2.8, fill=BLUSH, opacity=0.65))
    o.append(ell(31, 40, 7, 3.5, fill="#ffffff", opacity=0.35))
    # water ring at the belly: the frog pops out of the water
    o.append(ell(40, 71, 30, 6, fill="#bfeaf5", stroke="#ffffff", stroke_width=2.5, opacity=0.85))
    write(f"Pond/PondFrog_{kind}", 80, 80, "".join(o), defs=lin("pb", [(0, light), (1, body)], 0, 30, 0, 74))
