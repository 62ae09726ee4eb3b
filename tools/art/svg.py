"""Tiny helpers to write clean, small SVG files."""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources", "Sprites")
WRITTEN = []  # (relpath, w, h)


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def el(tag, body=None, **a):
    attrs = " ".join(f'{k.rstrip("_").replace("_", "-")}="{fmt(v)}"' for k, v in a.items() if v is not None)
    if body is None:
        return f"<{tag} {attrs}/>"
    return f"<{tag} {attrs}>{body}</{tag}>"


def g(*children, **a):
    return el("g", "".join(children), **a)


def circle(cx, cy, r, **a):
    return el("circle", cx=cx, cy=cy, r=r, **a)


def ell(cx, cy, rx, ry, **a):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **a)


def rect(x, y, w, h, rx=0, **a):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx if rx else None, **a)


def path(d, **a):
    return el("path", d=d, **a)


def _stops(stops):
    return "".join(el("stop", offset=o, stop_color=c, stop_opacity=op if op != 1 else None)
                   for o, c, op in [(t + (1,))[:3] for t in stops])


def lin(id_, stops, x1, y1, x2, y2):
    """Linear gradient in user space (the rasteriser mishandles bounding-box units)."""
    return el("linearGradient", _stops(stops), id=id_, x1=x1, y1=y1, x2=x2, y2=y2, gradientUnits="userSpaceOnUse")


def rad(id_, stops, cx, cy, r, sy=1.0):
    """Radial gradient in user space; sy squashes it vertically about its centre."""
    tf = f"translate({fmt(cx)} {fmt(cy)}) scale(1 {fmt(sy)}) translate({fmt(-cx)} {fmt(-cy)})" if sy != 1 else None
    return el("radialGradient", _stops(stops), id=id_, cx=cx, cy=cy, r=r, gradientUnits="userSpaceOnUse",
              gradientTransform=tf)


def write(rel, w, h, body, defs="", vb=None, note=""):
    vb = vb or f"0 0 {fmt(w)} {fmt(h)}"
    head = f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" viewBox="{vb}">'
    txt = head + "\n"
    if note:
        txt += f"<!-- {note} -->\n"
    if defs:
        txt += f"<defs>{defs}</defs>\n"
    txt += body.replace("><", ">\n<") + "\n</svg>\n"
    full = os.path.join(ROOT, rel + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(txt)
    WRITTEN.append((rel, w, h))
