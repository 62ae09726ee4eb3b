"""The desktop icon: a frog of the game on a lily pad in the pond, 256x256.

Writes packaging/linux/pondhop.svg from the repository root:  python3 tools/art/icon.py
"""
import os

from svg import circle, ell, g, lin, path, rad, rect
from frog import PAL, defs_for, frog_figure

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "linux",
                   "pondhop.svg")


def icon():
    water = rad("water", [(0, "#a7e3f0"), (0.7, "#74c6de"), (1, "#4ea9c9")], 128, 110, 170)
    pad = lin("pad", [(0, "#9bd47a"), (1, "#6fae5a")], 0, 150, 0, 236)
    defs = water + pad + defs_for(PAL[(1, False)])
    body = [
        rect(8, 8, 240, 240, rx=52, fill="url(#water)", stroke="#2f7f9a", stroke_width=6),
        ell(70, 66, 26, 7, fill="#ffffff", opacity=0.35),
        ell(190, 84, 16, 4.5, fill="#ffffff", opacity=0.3),
        # a lily pad with its notch towards the viewer's right
        path("M128 150 C70 150 34 170 34 194 C34 220 78 238 128 238 C178 238 222 220 222 194 "
             "C222 176 200 160 170 154 L150 190 L146 151 C140 150 134 150 128 150 Z",
             fill="url(#pad)", stroke="#3f7d33", stroke_width=5, stroke_linejoin="round"),
        # the happy landing frame of the smallest frog, scaled up onto the pad
        g(frog_figure(1, False, squash=(1.07, 0.92), eyes="happy"),
          transform="translate(38 40) scale(1.8)"),
        circle(214, 44, 9, fill="#ffffff", opacity=0.5),
    ]
    head = ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            'viewBox="0 0 256 256">')
    text = head + "\n<defs>" + defs + "</defs>\n" + "".join(body).replace("><", ">\n<") + "\n</svg>\n"
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write(text)


if __name__ == "__main__":
    icon()
