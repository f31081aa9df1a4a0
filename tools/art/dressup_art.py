# Writes the dress-up art (content/art/dressup/*.svg): the figure, and every piece of clothing
# drawn on the same 370 x 740 canvas so that the layers fit each other exactly. Run it again
# after a change: python3 tools/art/dressup_art.py
import math, os, re
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "content", "art", "dressup")
P = "#5a2a52"          # plum outline
SW = 6
W, H = 370, 740
def svg(name, body, w=W, h=H, defs=""):
    s = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
    if defs: s += f"<defs>\n{defs}\n</defs>\n"
    s += body.strip() + "\n</svg>\n"
    open(os.path.join(OUT, name + ".svg"), "w").write(s)
def st(fill, extra="", sw=SW):
    return f'fill="{fill}" stroke="{P}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round" {extra}'
def grad(id, a, b):
    return f'<linearGradient id="{id}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{a}"/><stop offset="1" stop-color="{b}"/></linearGradient>'
def mirror(d):
    # mirror an absolute path (M/L/Q/C/A/Z with numbers) around x = 185
    toks = re.findall(r"[MLQCAZ]|-?\d+(?:\.\d+)?", d)
    out, cmd, i, k = [], None, 0, 0
    while i < len(toks):
        t = toks[i]
        if t in "MLQCAZ":
            cmd = t; out.append(t); i += 1; k = 0; continue
        if cmd == "A":
            grp = toks[i:i+7]; grp[4] = "0" if grp[4] == "1" else "1"
            grp[5] = f"{W - float(grp[5]):g}"
            out += grp; i += 7; continue
        x = float(toks[i]); y = toks[i+1]
        out += [f"{W - x:g}", y]; i += 2
    return " ".join(out)

FO = 'fill-opacity="0.75"'
# ---------------------------------------------------------------- body
HEAD = dict(cx=185, cy=180, rx=105, ry=112)
face_src = open(os.path.join(ROOT, "content", "art", "level", "face.svg")).read()
feat = []
keep = False
for line in face_src.splitlines():
    if 'd="M110 190' in line: keep = True
    if keep and line.startswith("<") and not line.startswith("</svg"): feat.append(line)
features = "\n".join(feat)
skin = '<radialGradient id="skin" cx="0.5" cy="0.45" r="0.6"><stop offset="0" stop-color="#ffe8d8"/><stop offset="0.75" stop-color="#ffdcc6"/><stop offset="1" stop-color="#ffd0b4"/></radialGradient>' \
       '<radialGradient id="iris" cx="0.45" cy="0.6" r="0.6"><stop offset="0" stop-color="#b79cff"/><stop offset="0.7" stop-color="#8d6ee6"/><stop offset="1" stop-color="#5f45b8"/></radialGradient>' \
       + grad("leo", "#ffffff", "#f1e8ff")
limb = lambda d, w: (f'<path d="{d}" fill="none" stroke="{P}" stroke-width="{w + 2*SW}" stroke-linecap="round"/>',
                     f'<path d="{d}" fill="none" stroke="#ffdcc6" stroke-width="{w}" stroke-linecap="round"/>')
LEG_L, ARM_L = "M165 470 L160 640", "M136 334 Q112 380 90 440"
legs = [limb(LEG_L, 32), limb(mirror(LEG_L), 32)]
arms = [limb(ARM_L, 26), limb(mirror(ARM_L), 26)]
TORSO = "M130 322 Q185 302 240 322 L232 352 Q222 378 222 400 Q228 440 232 468 Q185 492 138 468 Q142 440 148 400 Q148 378 138 352 Z"
body = []
body += [legs[0][0], legs[1][0], legs[0][1], legs[1][1]]
body += [f'<ellipse cx="152" cy="652" rx="22" ry="14" {st("#ffdcc6")}/>', f'<ellipse cx="218" cy="652" rx="22" ry="14" {st("#ffdcc6")}/>']
body += [arms[0][0], arms[1][0], arms[0][1], arms[1][1]]
body += [f'<circle cx="88" cy="448" r="16" {st("#ffdcc6")}/>', f'<circle cx="282" cy="448" r="16" {st("#ffdcc6")}/>']
body += [f'<path d="M170 270 L170 322 Q185 334 200 322 L200 270 Z" {st("#f4bd9f")}/>']
body += [f'<path d="{TORSO}" {st("url(#leo)")}/>']
body += [f'<ellipse cx="80" cy="190" rx="18" ry="24" {st("#ffdcc6")}/>', f'<ellipse cx="290" cy="190" rx="18" ry="24" {st("#ffdcc6")}/>']
body += [f'<ellipse cx="185" cy="180" rx="105" ry="112" {st("url(#skin)")}/>']
body += [f'<g transform="translate(185 188) scale(0.78) translate(-200 -225)">\n{features}\n</g>']
svg("body", "\n".join(body), defs=skin)

# ---------------------------------------------------------------- hair
def window(fringe):
    # the face seen through the hair: the fringe edge from the left temple to the right one,
    # then the head's own outline under it
    return f"M80.4 170 {fringe} A105 112 0 1 1 80.4 170 Z"
def hair(name, c1, c2, shapes, fringe, extra_front="", behind=""):
    defs = f'<linearGradient id="h" gradientUnits="userSpaceOnUse" x1="0" y1="30" x2="0" y2="440"><stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></linearGradient>' + f'<mask id="m"><rect x="0" y="0" width="{W}" height="{H}" fill="#fff"/><path d="{window(fringe)}" fill="#000"/></mask>'
    outline = "\n".join(f'<path d="{d}" fill="none" stroke="{P}" stroke-width="{2*SW}" stroke-linejoin="round"/>' for d in shapes)
    fill = "\n".join(f'<path d="{d}" fill="url(#h)"/>' for d in shapes)
    fr = f'<path d="M80.4 170 {fringe}" fill="none" stroke="{P}" stroke-width="{SW}" stroke-linecap="round" stroke-linejoin="round"/>'
    body = f'{behind}\n<g mask="url(#m)">\n{outline}\n{fill}\n</g>\n{fr}\n{extra_front}'
    svg(name, body, defs=defs)
shine = '<path d="M120 92 Q150 72 190 70" fill="none" stroke="#fff" stroke-width="8" stroke-linecap="round" opacity="0.45"/>'
hair("hair_long", "#c98a67", "#a35f47",
     ["M60 200 C60 90 120 48 185 48 C250 48 310 90 310 200 L316 410 Q316 436 290 436 Q262 436 262 410 L262 250 L108 250 L108 410 Q108 436 80 436 Q54 436 54 410 Z"],
     "C100 118 150 104 185 118 C220 104 270 118 289.6 170", shine)
hair("hair_bob", "#ffe7a0", "#f4c869",
     ["M62 210 C62 90 120 50 185 50 C250 50 308 90 308 210 L310 292 Q310 312 288 312 L268 312 L268 240 L102 240 L102 312 L82 312 Q60 312 60 292 Z"],
     "C92 130 110 124 124 130 Q140 112 156 128 Q170 112 185 128 Q200 112 214 128 Q230 112 246 130 Q262 124 289.6 170", shine)
pig = lambda cx: f'<ellipse cx="{cx}" cy="262" rx="36" ry="62" {st("url(#h)")}/>'
hair("hair_pigtails", "#ffc49a", "#f39a6b",
     ["M70 204 C70 92 122 56 185 56 C248 56 300 92 300 204 L100 204 Z"],
     "C110 150 170 90 220 112 C260 124 280 140 289.6 170",
     shine + f'\n<circle cx="76" cy="206" r="13" {st("#9ff0d0")}/>\n<circle cx="294" cy="206" r="13" {st("#9ff0d0")}/>',
     behind=pig(46) + "\n" + pig(324))
hair("hair_bun", "#9b6b8c", "#6f4466",
     ["M76 196 C76 90 124 60 185 60 C246 60 294 90 294 196 L100 196 Z"],
     "C96 110 150 92 185 100 C220 92 274 110 289.6 170",
     f'<ellipse cx="185" cy="70" rx="34" ry="11" {st("#ffb3d1")}/>' + '\n<path d="M130 90 Q150 76 175 74" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round" opacity="0.4"/>',
     behind=f'<circle cx="185" cy="40" r="38" {st("#8a5a7d")}/>')
curls = []
for a in range(130, 411, 20):
    r = math.radians(a)
    x = 185 + 130 * math.cos(r); y = 190 + 134 * math.sin(r)
    if y > 330: continue
    curls.append(f"M{x - 38:.1f} {y:.1f} A38 38 0 1 1 {x + 38:.1f} {y:.1f} A38 38 0 1 1 {x - 38:.1f} {y:.1f} Z")
curls.append("M58 200 C58 90 120 60 185 60 C250 60 312 90 312 200 L300 250 L70 250 Z")
hair("hair_curly", "#dcc8ff", "#b594f2", curls,
     "C96 140 120 120 140 136 Q160 112 185 132 Q210 112 230 136 Q250 120 289.6 170",
     '<path d="M110 80 Q140 60 170 62" fill="none" stroke="#fff" stroke-width="8" stroke-linecap="round" opacity="0.5"/>')

# ---------------------------------------------------------------- dresses
def dress(name, c1, c2, hw, hem, details="", sleeves=None, ruffle=None):
    R = f"M126 320 Q185 296 244 320 L238 352 Q228 378 227 402 C240 430 {185 + hw - 6} {hem - 40} {185 + hw} {hem} Q185 {hem + 16} {185 - hw} {hem} C{185 - hw + 6} {hem - 40} 130 430 143 402 Q142 378 132 352 Z"
    parts = [f'<path d="{R}" {st("url(#d)")}/>']
    if ruffle:
        y0, col = ruffle
        parts.append(f'<path d="M{185 - hw - 4} {y0} Q185 {y0 + 22} {185 + hw + 4} {y0} L{185 + hw + 8} {hem + 4} Q185 {hem + 24} {185 - hw - 8} {hem + 4} Z" {st(col)}/>')
    if sleeves:
        parts += [f'<circle cx="130" cy="334" r="24" {st(sleeves)}/>', f'<circle cx="240" cy="334" r="24" {st(sleeves)}/>']
    parts.append(details)
    svg(name, "\n".join(parts), defs=grad("d", c1, c2))
dots = lambda pts, col="#fff", r=5: "\n".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{col}" opacity="0.85"/>' for x, y in pts)
dress("dress_lilac", "#ece3ff", "#cdb6ff", 80, 545,
      f'<path d="M150 314 Q185 350 220 314 L226 324 Q185 372 144 324 Z" {st("#fff")}/>\n'
      f'<circle cx="185" cy="372" r="7" {st("#ff9ec7", sw=4)}/>\n<circle cx="185" cy="396" r="7" {st("#ff9ec7", sw=4)}/>\n'
      + dots([(140, 500), (230, 500), (185, 520), (160, 460), (210, 460)]))
dress("dress_gown", "#ffd3e5", "#ff9ec7", 118, 622,
      f'<path d="M142 398 Q185 414 228 398 L229 416 Q185 432 141 416 Z" {st("#fff2b3")}/>\n'
      f'<path d="M185 408 L170 398 L170 422 Z M185 408 L200 398 L200 422 Z" {st("#fff2b3", sw=4)}/>\n'
      + dots([(120, 560), (250, 560), (185, 590), (150, 500), (220, 500), (95, 610), (275, 610)], "#fff", 6),
      sleeves="#ffe3ef")
dress("dress_sailor", "#e6fff5", "#a6f0d2", 84, 540,
      f'<path d="M132 322 Q185 300 238 322 L236 344 L185 392 L134 344 Z" {st("#b9d4ff")}/>\n'
      f'<path d="M146 334 L185 372 L224 334" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round"/>\n'
      f'<path d="M185 388 L164 376 L166 402 Z M185 388 L206 376 L204 402 Z" {st("#ff9ec7", sw=4)}/>\n'
      f'<path d="M{185 - 84 + 6} 510 Q185 528 {185 + 84 - 6} 510" fill="none" stroke="#b9d4ff" stroke-width="8" stroke-linecap="round"/>')
sun = "".join(f'<ellipse cx="{185 + 15 * math.cos(math.radians(a)):.1f}" cy="{402 + 15 * math.sin(math.radians(a)):.1f}" rx="9" ry="9" {st("#ffffff", sw=4)}/>' for a in range(0, 360, 60))
dress("dress_sunny", "#fff6c2", "#ffe07a", 92, 555,
      sun + f'<circle cx="185" cy="402" r="9" {st("#ffb27a", sw=4)}/>\n' + dots([(140, 470), (230, 470), (160, 520), (210, 520), (120, 530), (250, 530), (185, 480)], "#fff", 7))
dress("dress_party", "#e3f1ff", "#a9d2ff", 96, 520,
      f'<path d="M140 400 Q185 420 230 400" fill="none" stroke="#fff" stroke-width="8" stroke-linecap="round"/>\n' + dots([(160, 350), (210, 350), (185, 375)], "#fff", 5),
      ruffle=(500, "#cfe6ff"), sleeves="#cfe6ff")

# ---------------------------------------------------------------- shoes
def shoes(name, left, defs=""):
    svg(name, left + "\n" + "\n".join(mirror_el(left)), defs=defs)
def mirror_el(s):
    out = []
    for el in s.splitlines():
        el = re.sub(r'd="([^"]*)"', lambda m: f'd="{mirror(m.group(1))}"', el)
        out.append(re.sub(r'cx="([^"]*)"', lambda m: f'cx="{W - float(m.group(1)):g}"', el))
    return out
# each shoe stands on a sole, so that a pair alone on a button reads as shoes, not glasses
shoes("shoes_mary", f'<path d="M122 668 Q122 682 152 682 Q184 682 184 668 Z" {st("#c25a8a")}/>\n'
      f'<path d="M126 652 Q126 630 152 630 Q180 630 180 652 Q180 670 152 670 Q126 670 126 652 Z" {st("#ff9ec7")}/>\n'
      f'<path d="M136 634 L170 634" fill="none" stroke="{P}" stroke-width="5" stroke-linecap="round"/>\n'
      f'<circle cx="164" cy="634" r="5" {st("#ffe07a", sw=3)}/>\n'
      f'<path d="M138 648 Q150 642 162 646" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round" opacity="0.7"/>')
shoes("shoes_boots", f'<path d="M134 584 L188 584 L184 652 Q184 676 154 676 Q124 676 124 654 Q124 640 136 634 Z" {st("#ff8fa3")}/>\n'
      f'<path d="M130 584 L192 584 L191 602 L131 602 Z" {st("#ffe3ef")}/>\n'
      f'<path d="M146 620 Q152 640 146 656" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round" opacity="0.6"/>')
shoes("shoes_sneakers", f'<path d="M124 654 Q124 626 152 626 Q182 626 182 654 L182 664 Q182 676 168 676 L138 676 Q124 676 124 664 Z" {st("#ffffff")}/>\n'
      f'<path d="M124 662 L182 662" fill="none" stroke="{P}" stroke-width="5"/>\n'
      f'<path d="M140 640 L166 640 M142 650 L164 650" fill="none" stroke="#4fcfa3" stroke-width="6" stroke-linecap="round"/>')
shoes("shoes_flats", f'<path d="M126 654 Q126 636 152 636 Q180 636 180 654 Q180 674 152 674 Q126 674 126 654 Z" {st("#ffe07a")}/>\n'
      f'<circle cx="152" cy="640" r="8" {st("#ff9ec7", sw=4)}/>')
# sandals: a sole under the bare foot, two straps and a flower on the toe strap
shoes("shoes_sandals", f'<path d="M122 666 Q122 682 152 682 Q184 682 184 666 Q184 658 152 658 Q122 658 122 666 Z" {st("#4fcfa3")}/>\n'
      f'<path d="M127 634 Q152 626 179 634 L179 644 Q152 636 127 644 Z" {st("#9ff0d0", sw=4)}/>\n'
      f'<path d="M129 652 Q152 646 177 652 L177 660 Q152 654 129 660 Z" {st("#9ff0d0", sw=4)}/>\n'
      + "\n".join(f'<circle cx="{152 + 7 * math.cos(math.radians(k)):.1f}" cy="{636 + 7 * math.sin(math.radians(k)):.1f}" r="5" {st("#ffb3d1", sw=3)}/>' for k in range(0, 360, 72))
      + f'\n<circle cx="152" cy="636" r="4" {st("#ffe07a", sw=2)}/>')

# ---------------------------------------------------------------- accessories
svg("acc_crown", f'<path d="M138 92 L130 40 L160 64 L185 28 L210 64 L240 40 L232 92 Q185 104 138 92 Z" {st("#ffe07a")}/>\n'
    f'<circle cx="185" cy="80" r="9" {st("#ff9ec7", sw=4)}/>\n<circle cx="155" cy="84" r="6" {st("#9ff0d0", sw=4)}/>\n<circle cx="215" cy="84" r="6" {st("#9ff0d0", sw=4)}/>')
svg("acc_bow", f'<path d="M262 84 Q230 40 214 70 Q206 100 262 84 Z" {st("#ff9ec7")}/>\n<path d="M262 84 Q300 50 314 82 Q316 112 262 84 Z" {st("#ff9ec7")}/>\n'
    f'<circle cx="262" cy="84" r="13" {st("#ff7fb0")}/>')
fl = []
for i, a in enumerate(range(200, 341, 28)):
    r = math.radians(a); x = 185 + 110 * math.cos(r); y = 178 + 118 * math.sin(r)
    col = ["#ffb3d1", "#fff2b3", "#b9d4ff", "#ffb3d1", "#c9f5e3", "#fff2b3"][i % 6]
    fl += [f'<circle cx="{x + 12 * math.cos(math.radians(k)):.1f}" cy="{y + 12 * math.sin(math.radians(k)):.1f}" r="10" {st(col, sw=4)}/>' for k in range(0, 360, 72)]
    fl.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="7" {st("#ffe07a", sw=4)}/>')
svg("acc_flowers", "\n".join(fl))
heart = lambda cx, cy: f"M{cx} {cy + 26} C{cx - 40} {cy} {cx - 30} {cy - 30} {cx} {cy - 14} C{cx + 30} {cy - 30} {cx + 40} {cy} {cx} {cy + 26} Z"
svg("acc_glasses", f'<path d="M174 192 Q185 184 196 192" fill="none" stroke="{P}" stroke-width="8" stroke-linecap="round"/>\n'
    f'<path d="{heart(143, 196)}" {st("#ff9ec7", FO)}/>\n<path d="{heart(227, 196)}" {st("#ff9ec7", FO)}/>\n'
    f'<path d="M128 186 Q134 180 142 182" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round"/>\n<path d="M212 186 Q218 180 226 182" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round"/>')

# ---------------------------------------------------------------- interface
def tile(name, c1, c2, size=120):
    r = size / 2 - 6
    svg(name, f'<circle cx="{size / 2}" cy="{size / 2}" r="{r}" {st("url(#t)")}/>\n<path d="M{size * 0.28} {size * 0.3} Q{size * 0.4} {size * 0.18} {size * 0.55} {size * 0.18}" fill="none" stroke="#fff" stroke-width="6" stroke-linecap="round" opacity="0.7"/>', size, size, grad("t", c1, c2))
tile("tile_item", "#ffffff", "#f3e9ff")
tile("tile_group", "#e6fff5", "#a6f0d2", 130)
tile("tile_chosen", "#fff6c2", "#ffe07a")
svg("tile_none", f'<circle cx="60" cy="60" r="54" {st("#ffffff")}/>\n<circle cx="60" cy="60" r="28" fill="none" stroke="#ff9ec7" stroke-width="10"/>\n<path d="M40 80 L80 40" stroke="#ff9ec7" stroke-width="10" stroke-linecap="round"/>', 120, 120)
# the worn picture's button sits on tile_chosen; "nothing" has its own marked tile
svg("tile_none_worn", f'<circle cx="60" cy="60" r="54" {st("url(#t)")}/>\n<circle cx="60" cy="60" r="28" fill="none" stroke="#ff9ec7" stroke-width="10"/>\n<path d="M40 80 L80 40" stroke="#ff9ec7" stroke-width="10" stroke-linecap="round"/>', 120, 120, grad("t", "#fff6c2", "#ffe07a"))
svg("camera", f'<circle cx="70" cy="70" r="64" {st("url(#t)")}/>\n<path d="M32 52 Q32 44 40 44 L54 44 L60 34 L80 34 L86 44 L100 44 Q108 44 108 52 L108 94 Q108 102 100 102 L40 102 Q32 102 32 94 Z" {st("#ffffff")}/>\n'
    f'<circle cx="70" cy="73" r="18" {st("#b9d4ff")}/>\n<circle cx="64" cy="67" r="5" fill="#fff"/>\n<circle cx="96" cy="54" r="4" fill="#ff9ec7"/>', 140, 140, grad("t", "#fff6c2", "#ffb3d1"))
svg("shutter", f'<circle cx="80" cy="80" r="72" {st("url(#t)")}/>\n<circle cx="80" cy="80" r="46" {st("#ffffff")}/>\n<circle cx="80" cy="80" r="30" {st("#ff9ec7")}/>\n<circle cx="70" cy="70" r="8" fill="#fff" opacity="0.8"/>', 160, 160, grad("t", "#ffe3ef", "#ff9ec7"))
svg("drawer", f'<rect x="6" y="6" width="588" height="158" rx="48" {st("url(#t)")}/>\n<path d="M60 30 Q300 18 540 30" fill="none" stroke="#fff" stroke-width="6" stroke-linecap="round" opacity="0.6"/>', 600, 170, grad("t", "#fffaf0", "#ffe3ef"))
def corner(x, y, sx, sy):
    return f'<path d="M{x} {y + sy * 90} L{x} {y + sy * 24} Q{x} {y} {x + sx * 24} {y} L{x + sx * 90} {y}" fill="none" stroke="{P}" stroke-width="22" stroke-linecap="round"/>\n' \
           f'<path d="M{x} {y + sy * 90} L{x} {y + sy * 24} Q{x} {y} {x + sx * 24} {y} L{x + sx * 90} {y}" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>'
# the viewfinder around the zoomed character, short enough to stay below the banner
svg("photo_frame", "\n".join([corner(20, 20, 1, 1), corner(500, 20, -1, 1), corner(20, 690, 1, -1), corner(500, 690, -1, -1)]) +
    f'\n<circle cx="470" cy="60" r="12" fill="#ff5f7e" stroke="{P}" stroke-width="5"/>', 520, 710)
# the snapshot card: its window holds the whole zoomed character, its top stays below the banner
svg("polaroid", f'<path d="M10 10 L570 10 L570 870 L10 870 Z M40 40 L40 730 L540 730 L540 40 Z" fill-rule="evenodd" {st("#ffffff")}/>\n'
    f'<path d="M130 785 Q200 755 270 795 T420 785" fill="none" stroke="#ffb3d1" stroke-width="10" stroke-linecap="round"/>\n'
    f'<path d="M70 805 l10 -22 l10 22 l24 2 l-18 16 l6 24 l-22 -12 l-22 12 l6 -24 l-18 -16 Z" {st("#ffe07a", sw=4)}/>', 580, 880)
svg("flash", '<rect x="0" y="0" width="60" height="100" fill="#ffffff"/>', 60, 100)
# the head alone, for the hair buttons
head_only = [b for b in body if 'ellipse cx="80"' in b or 'ellipse cx="290"' in b or 'rx="105"' in b or b.startswith("<g transform")]
svg("head", "\n".join(head_only), defs=skin)
