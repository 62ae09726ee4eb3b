import glob
import os
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources", "Sprites")


def size(rel, ui):
    r = ET.parse(os.path.join(ROOT, rel + ".svg")).getroot()
    w, h = float(r.get("width")), float(r.get("height"))
    if ui:
        return f"{w:g} × {h:g}"
    return f"{w / 100:g} × {h / 100:g}"


def files(pattern):
    return sorted(os.path.relpath(f, ROOT)[:-4] for f in glob.glob(os.path.join(ROOT, pattern + ".svg")))


out = []
w = out.append
w("""# Sprites

Hand-written SVG art for the game: one soft, rounded look with gentle dark outlines in a pond and
forest palette. A file `Sprites/<Folder>/<Name>.svg` is the resource `"Sprites/<Folder>/<Name>"`.

Rules every file keeps (the SVG rasteriser is small):

- only paths, circles, ellipses, rects and gradients; no text, no bitmaps, no `fill-rule`
  holes, no `<use>`, no clip paths or filters;
- gradients are in user space (`gradientUnits="userSpaceOnUse"`); bounding-box gradients come
  out flat in our rasteriser.

Sizes: gameplay art is in world units (100 px of SVG size = 1 unit, `Sprite::kPixelsPerUnit`);
interface art in canvas pixels of the 1920 × 1080 reference. Every sprite's pivot is its centre
(the loader's fixed pivot), so all frames of one animation share one canvas size and the figure
keeps its place in it.

Facing: frogs, the snail and the butterfly face **right** when unflipped; flip X for left (the
frog code flips when the pointer lies to its left, the butterfly uses x scale −1).

""")

w("""## Gameplay

### Frogs (`Frog/`, red variants in `RedFrog/`)

One file per frame: `Frog<mass>_<Anim><n>` and `RedFrog<mass>_<Anim><n>`, mass 1, 2 or 3.
Sizes: mass 1 is 0.9 × 0.9, mass 2 1.2 × 1.2, mass 3 1.5 × 1.5 units (the same drawing in a
100 × 100 view box, scaled). The body's centre sits at the pivot; the feet rest about 0.38 of
the size below it (0.34, 0.46, 0.57 units for mass 1, 2, 3); the eyes reach about 0.3 of the size
above it. A circle collider of radius about 0.35 × size fits the body. Heavier frogs are bigger,
darker and carry more spots: mass 1 light lime without spots, mass 2 green with spots, mass 3
teal-green with more spots. The red variants (layer "RedFrog") are the same frames in coral.

| animation | frames | what it shows | suggested timing |
|---|---|---|---|
| idle (default state) | `Idle1`, `Idle2`, `Idle1`, `Idle3` | sitting; `Idle2` breathes in (body puffed); `Idle3` blinks | loop, ~0.25 s per frame, `Idle3` short |
| "Jump" | `Jump1`, `Jump2`, `Jump3` | crouch (squashed, eyes shut), airborne (stretched, legs out, lifted 0.08 of the size), landing squash | ~0.5 s in all, most of it on `Jump2`; then back to idle |
| "Lie" | `Lie` | lying flat and content on a stump, limbs sprawled; centre slightly lower than sitting | still |
| "Adjust" | `Adjust1`, `Adjust2` | a little shuffle, tilting one way then the other | ~0.15 s each; then back to idle |
| "Fall" | `Fall1`, `Fall2`, `Fall3` | surprised with arms up, then flailing and shrinking into the hole (0.68, then 0.38 of the size, fading) | ~0.15 s each, hold `Fall3` |

Stack heights for a stump (`stackDistance`): the lying figure is about half its box tall
and overlaps the one below; 0.3, 0.36 and 0.45 units for mass 1, 2, 3 look right.

""")


def table(title, rows, ui=False, intro=""):
    w(f"### {title}\n\n")
    if intro:
        w(intro + "\n\n")
    w(f"| resource | size ({'canvas px' if ui else 'units'}) | what it is |\n|---|---|---|\n")
    for rel, desc in rows:
        w(f"| `Sprites/{rel}` | {size(rel, ui)} | {desc} |\n")
    w("\n")


w("All 72 frog files: `Frog/Frog{1,2,3}_{Idle1,Idle2,Idle3,Jump1,Jump2,Jump3,Lie,Adjust1,Adjust2,Fall1,Fall2,Fall3}`"
  " and the same frames as `RedFrog/RedFrog{1,2,3}_…`.\n\n")
w("`Frog/MassBadge` (0.4 × 0.38 units): the cream oval behind the number of a frog's mass, drawn on its"
  " belly by the frog's `MassLabel`.\n\n")

table("Pond (`Pond/`)", [
    ("Pond/Pond", "the water pool with a grassy rim, stones, lily pads, reeds and ripples. The water is the "
                  "ellipse of about 2.34 × 1.42 units around the pivot (a trigger circle of radius ~0.7 or a "
                  "box of 2.2 × 1.2 fits)"),
    ("Pond/PondFrog_Green", "happy display frog for the win show (front view, arms up, a water ring at its "
                            "belly); children of the pool's \"Frogs\", start at scale 0"),
    ("Pond/PondFrog_Teal", "the same, teal green"),
    ("Pond/PondFrog_Red", "the same, coral red"),
])
table("Level pieces (`Level/`)", [
    ("Level/Stump", "tree stump, top face seen from above-front. **Pivot = centre of the top face** (rx 0.68, "
                    "ry 0.28); the bark and roots hang below it (to −0.68). Frogs placed at stump y + stack "
                    "heights sit on the face"),
    ("Level/FloorButton_Up", "pressure plate, released: raised orange pad with a clear cream oval "
                             "(0.48 × 0.34) for the number, centred **0.1 above** the pivot"),
    ("Level/FloorButton_Down", "pressed: pad flush, number oval centred **on** the pivot (matches the label "
                               "moving from (0, 0.1) to (0, 0))"),
    ("Level/Door_Ver_Closed", "vertical fence piece (and the look of the old gates): a wooden log with iron bands between two stone posts; the "
                              "barrier is 0.36 wide and 1.72 long between the posts"),
    ("Level/Door_Ver_Open", "open: only the stone posts and a faint track remain"),
    ("Level/Door_Hor_Closed", "horizontal fence piece, same design lying across"),
    ("Level/Door_Hor_Open", "open horizontal gate"),
    ("Level/Gate_Ver_Closed", "closed gate that a button drives (the doors' `closedSprite`): an iron grille "
                              "with a gold lock plate in the middle, between the same stone posts, so that "
                              "it never reads as the wooden log of a fence (`Door_Ver_Closed`)"),
    ("Level/Gate_Hor_Closed", "the same gate lying across"),
] + [(f"Level/LinkMark{i + 1}", f"link mark {i + 1}: a cream token with a {shape.lower()}; "
      "a button and the gates it drives carry the same one (`LinkMarks`)")
     for i, (shape, _, _) in enumerate(__import__("level").LINK_MARKS)] + [
    ("Level/Tile_Fragile", "`fragileSprite`: sandy floor tile with cracks"),
    ("Level/Tile_Broken", "`brokenSprite`: a dark hole in the tile with rubble"),
    ("Level/Tile_Filled", "`filledSprite`: the hole mended with a stone"),
    ("Level/Tile_Plain", "`flatSprite`: smooth plain floor tile"),
    ("Level/FillingStone", "round grey stone with a bit of moss; tweened to scale 0 when it sinks in"),
])
table("Critters (`Critter/`)", [
    ("Critter/Snail_Idle1", "snail standing, \"Idle\" frame 1 (eye stalks lean back)"),
    ("Critter/Snail_Idle2", "\"Idle\" frame 2 (stalks lean forward); loop 1–2 at ~0.4 s"),
    ("Critter/Snail_Push1", "\"Push\" frame 1: leaning into the shell, squinting, dust behind"),
    ("Critter/Snail_Push2", "\"Push\" frame 2: stretched forward; loop 1–2 at ~0.2 s"),
    ("Critter/Butterfly1", "wings open"),
    ("Critter/Butterfly2", "wings half"),
    ("Critter/Butterfly3", "wings closed; flap 1–2–3–2 at ~0.08 s"),
])
w("""### Effects (`Effect/`)

Four frames each, played in order, about 0.08–0.1 s per frame; each fades out by its last frame,
so the effect template can carry `SelfDestroy` with `time` ≈ 0.4 s.

""")
table("Effect frames", [
    ("Effect/FrogSmoke1", "landing dust: two puff pairs at the feet spreading out, frames 1–4 "
                          "(`FrogSmoke1`…`FrogSmoke4`); spawned at (0, −0.2) of the frog, the puffs sit "
                          "0.1–0.2 below the effect's pivot"),
    ("Effect/TrapSmoke1", "floor-break dust burst with flying pebbles, frames 1–4; spawned at (0, 0.3) and "
                          "scale 0.7 on the tile"),
    ("Effect/DoorSmoke1", "a column of puffs along a vertical door, frames 1–4; the door code turns it 90° "
                          "for \"Hor\" doors"),
    ("Effect/Splash1", "water splash: crown and drops rising then falling, rings widening, frames 1–4 (frame 4 "
                       "is only fading rings)"),
])
table("Ground (`Ground/`)", [
    ("Ground/Ground", "the grassy playing field, exactly x −8..8, y −4.5..4.5 at the origin: soft grass "
                      "with tufts and tiny flowers, a gentle vignette and rim. Draw it under everything"),
    ("Ground/Background", "forest border for screens wider or taller than 16:9: hedge bushes around "
                          "the field's box and round trees; place it at the origin behind the ground"),
])

w("## Interface (`UI/`)\n\nAll white-ish or coloured art that a tint can darken for a pressed look. "
  "Images stretch to their rectangle, so keep rectangles near these proportions.\n\n")
table("Panels and backgrounds", [
    ("UI/Panel/Panel_Board", "wooden board with plank lines, nails and corner leaves (pause menu, settings); "
                             "content area inset ~60 px"),
    ("UI/Panel/Panel_Dialog", "leafy green frame around cream paper (exit dialog, hint, terms); cream area "
                              "from (34, 58) to (w−34, h−40)"),
    ("UI/Background/Bg_Menu", "full-screen scene for the start, loading and level-select screens"),
    ("UI/Logo/Logo", "title art: frog on a lily pad in a pond with cattails, and a wooden banner "
                     "(y 360–480 px) with the game's name"),
], ui=True)
table("Buttons", [(f, ("pill button" if "Round" not in f else "round button for an icon") +
                   f", {f.split('Btn_')[1].replace('Round', '').lower()}")
                  for f in files("UI/Button/*")], ui=True,
      intro="Pill buttons (labels go on top) and round buttons (put an `Icon_` image in the middle at about "
            "60 % of the button). Pressed look: tint ~(0.85, 0.85, 0.85).")
ICON = {"Ad": "advertisement badge (video camera); the hint and skip buttons' \"HintAdImg\" and \"SkipAdImg\"",
        "AdLoading": "hourglass on a dark disc, laid over an ad badge while no rewarded ad is loaded "
                     "(`AdStateMono`)",
        "Back": "back arrow", "Check": "check mark (green)", "Close": "close ×", "Exit": "exit door with arrow",
        "Hint": "light bulb (yellow)", "Home": "home", "Lock": "padlock (gold)", "Music": "music notes",
        "Pause": "pause", "Play": "play / resume", "Restart": "restart arrow", "Settings": "gear",
        "Skip": "skip ▶▶|", "Sound": "speaker with waves (sound effects)", "Star": "star (gold)",
        "StarEmpty": "star, not earned (grey)", "Vibration": "phone shaking"}
table("Icons", [(f, ICON[f.split("Icon_")[1]]) for f in files("UI/Icon/*")], ui=True,
      intro="Cream glyphs with a dark brown outline, readable on every button colour.")
table("Bars", [
    ("UI/Bar/LoadingBar_Frame", "loading bar track; the fill sits inset 16 px left and right, 14 px from the "
                                "top"),
    ("UI/Bar/LoadingBar_Fill", "loading bar fill (Image type Filled, Horizontal)"),
    ("UI/Bar/LoadingBar_Mark", "\"MarkImg\": a grinning frog riding the bar's leading edge"),
    ("UI/Bar/Progress_Frame", "the HUD's vertical progress bar frame with two leaves on top; the fill area "
                              "52 × 492 starts at (24, 54)"),
    ("UI/Bar/Progress_Fill", "water fill (Filled, Vertical, from the bottom)"),
    ("UI/Bar/Progress_Splash", "\"Splash\": the splash marker riding on the top of the fill"),
], ui=True)
table("Level select cells", [
    ("UI/Cell/Cell_Leaf1", "\"Leaf\" look (level not yet won), frame 1; the centre is clear for the number"),
    ("UI/Cell/Cell_Leaf2", "\"Leaf\" frame 2 (the pad turned a little); sway 1–2 at ~0.6 s"),
    ("UI/Cell/Cell_Flower1", "\"Flower\" look (level won): lighter pad with a pink water lily, frame 1"),
    ("UI/Cell/Cell_Flower2", "\"Flower\" frame 2 (the bloom sways)"),
    ("UI/Cell/Cell_Locked", "a locked level: faded leaf with a padlock at the lower right (the locked label "
                            "goes in the centre)"),
    ("UI/Cell/Cell_LockBadge", "the padlock alone, to lay over a Leaf cell instead"),
    ("UI/Cell/Cell_Highlight", "golden glow ring with sparkles, behind the current (playing) level's cell"),
    ("UI/Cell/Cell_Frogs", "two frogs for the cell's `frogs` object on the current level"),
], ui=True)
table("HUD, tutorial, settings", [
    ("UI/HUD/TopBar", "the HUD's top-bar plate hanging from the top edge, room for the level title"),
    ("UI/HUD/LightCircle", "\"LightCircle\": soft white focus circle with a ring; tinted by `upColor` / "
                           "`downColor`. 288 px across = 2.4 world units at orthographic size 4.5, the selection "
                           "circle's size"),
    ("UI/HUD/HintBubble", "\"HintImg\": cream speech bubble, tail at the lower left"),
    ("UI/HUD/TutorialHand", "\"Pointer\": hand pointing up; fingertip at (62, 8) px"),
    ("UI/HUD/TutorialArrow", "\"Arrow\": curved yellow arrow pointing right; rotate it as needed"),
    ("UI/Toggle/Toggle_On", "whole switch, on (green track, knob right): the toggle's `onObj`"),
    ("UI/Toggle/Toggle_Off", "whole switch, off (grey track, knob left): the toggle's `offObj`"),
    ("UI/Toggle/Toggle_TrackOn", "track only, on"),
    ("UI/Toggle/Toggle_TrackOff", "track only, off"),
    ("UI/Toggle/Toggle_Knob", "knob only, for a moving knob (centre 54 px from the track's left end when off, "
                              "146 px when on)"),
], ui=True)

w("""## Checking the art

The art was checked by laying every sprite out under a camera in a throw-away copy of the assets
(a generated `Scenes/InitScene.json` with one `SpriteRenderer` per sprite) and taking a headless
screenshot: `pondhop --assets <copy> --headless --frames 3 --screenshot 2:sheet.png`.
""")
open(os.path.join(ROOT, "README.md"), "w").write("".join(out))
