"""Writes every sprite of the game under assets/Resources/Sprites, and its README.

    python3 tools/art/gen.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import frog  # noqa: E402
import level  # noqa: E402
import ui  # noqa: E402

frog.write_frogs()
for kind in ("Green", "Teal", "Red"):
    frog.pond_frog(kind)
level.write_level()
ui.write_ui()
import readme  # noqa: E402,F401  (writes the README from the files now there)
