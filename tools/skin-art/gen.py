#!/usr/bin/env python3
"""Writes the skin's vector sources into tools/skin-art/svg/.

Every SVG mirrors the path of the PNG it becomes under resources/skin/
(svg/common/background.svg -> resources/skin/common/background.png).
The root element carries data-scales="1" or "1 2" (a @2x copy is rendered
as name@2x.png) and a <desc> with the image's purpose; `render` reads both.

Look: dark charcoal surfaces, one accent colour (electric cyan), 1px strokes,
rounded corners, flat line icons.
"""
import math
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "svg")

# ---------------------------------------------------------------- palette
BG0 = "#15171c"
BG1 = "#1b1e24"
BG2 = "#23262e"
BG3 = "#2c3039"
BG4 = "#343945"
LINE = "#3a3f4b"
LINE2 = "#4a5060"
TEXT = "#e3e7ee"
MUTED = "#8d94a3"
DIM = "#5a6170"
ACC = "#22d3ee"       # accent: electric cyan
ACC_HI = "#7ef0ff"
ACC_LO = "#0e9fb8"
ACC_DK = "#0b5f6e"
RED = "#f0525c"
WARN = "#ff9f43"
FONT = "DejaVu Sans, Noto Sans, sans-serif"

MANIFEST = []  # (rel png path, w, h, scales, purpose) in writing order


def svg(rel, w, h, body, purpose, scales="1 2", defs=""):
    """Write one SVG whose PNG is resources/skin/<rel>.png."""
    path = os.path.join(OUT, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    d = f"<defs>{defs}</defs>" if defs else ""
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" '
            f'xmlns:xlink="http://www.w3.org/1999/xlink" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}" data-scales="{scales}">\n'
            f'<desc>{purpose}</desc>\n{d}\n{body}\n</svg>\n')
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    MANIFEST.append((rel + ".png", w, h, scales, purpose))


def rrect(x, y, w, h, r, fill="none", stroke=None, sw=1, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"{s} {extra}/>'


def lin(id_, stops, x1=0, y1=0, x2=0, y2=1):
    st = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return (f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{st}</linearGradient>')


def rad(id_, stops, cx=0.5, cy=0.5, r=0.5, units=""):
    st = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    u = f' gradientUnits="{units}"' if units else ""
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}"{u}>{st}</radialGradient>'


# ---------------------------------------------------------------- glyphs
# Line glyphs on a 24-unit grid, drawn with round caps.
def gear_path(cx=12, cy=12, ro=9.2, ri=7.0, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = (i / (teeth * 4)) * 2 * math.pi - math.pi / 2
        r = ro if (i % 4) in (1, 2) else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in pts) + " Z"
    return d


GLYPHS = {
    "add": '<path d="M12 5v14M5 12h14"/>',
    "remove": '<path d="M5 12h14"/>',
    "copy": '<rect x="8.5" y="8.5" width="11" height="11" rx="2"/>'
            '<path d="M15.5 8.5V6.5a2 2 0 0 0-2-2h-7a2 2 0 0 0-2 2v7a2 2 0 0 0 2 2h2"/>',
    "import": '<path d="M4 15v3a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2v-3M12 4v11M7.5 10.5 12 15l4.5-4.5"/>',
    "export": '<path d="M4 15v3a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2v-3M12 15V4M7.5 8.5 12 4l4.5 4.5"/>',
    "reset": '<path d="M4.5 12a7.5 7.5 0 1 0 2.2-5.3M4.5 4.5v3.8h3.8"/>',
    "edit": '<path d="M14.5 5.5l4 4L9 19H5v-4z M12.5 7.5l4 4"/>',
    "save": '<path d="M5 5a1 1 0 0 1 1-1h10l3 3v12a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1z M8.5 4v4.5h6V4 M8 20v-6h8v6"/>',
    "delete": '<path d="M4.5 7h15M9.5 4h5M6.5 7l.9 12.2a1 1 0 0 0 1 .8h7.2a1 1 0 0 0 1-.8L17.5 7M10 11v5.5M14 11v5.5"/>',
    "delete_all": '<path d="M4.5 7h15M9.5 4h5M6.5 7l.9 12.2a1 1 0 0 0 1 .8h7.2a1 1 0 0 0 1-.8L17.5 7M9.7 11.2l4.6 4.6M14.3 11.2l-4.6 4.6"/>',
    "record": '<circle cx="12" cy="12" r="8"/><circle cx="12" cy="12" r="4.2" fill="currentColor" stroke="none"/>',
    "stop": '<circle cx="12" cy="12" r="8"/><rect x="9" y="9" width="6" height="6" rx="1" fill="currentColor" stroke="none"/>',
    "move_up": '<path d="M12 19V5M6.5 10.5 12 5l5.5 5.5"/>',
    "move_down": '<path d="M12 5v14M6.5 13.5 12 19l5.5-5.5"/>',
    "move_top": '<path d="M5 4.5h14M12 20V8.5M7 13.5l5-5 5 5"/>',
    "move_bottom": '<path d="M5 19.5h14M12 4v11.5M7 10.5l5 5 5-5"/>',
    "refresh": '<path d="M19.5 12a7.5 7.5 0 1 1-2.2-5.3M19.5 4.5v3.8h-3.8"/>',
    "folder": '<path d="M3.5 7.5a2 2 0 0 1 2-2h3.8l2 2h7.2a2 2 0 0 1 2 2v7a2 2 0 0 1-2 2h-13a2 2 0 0 1-2-2z"/>',
    "sync": '<path d="M18.8 9.2A7.3 7.3 0 0 0 5.6 8M5.2 14.8A7.3 7.3 0 0 0 18.4 16M5.4 4.4v3.8h3.8M18.6 19.6v-3.8h-3.8"/>',
    "lock": '<rect x="5" y="10.5" width="14" height="9.5" rx="2"/><path d="M8 10.5V8a4 4 0 0 1 8 0v2.5M12 14v2.5"/>',
    "check": '<path d="M5 12.5l4.5 4.5L19 7.5"/>',
    "close": '<path d="M6.5 6.5l11 11M17.5 6.5l-11 11"/>',
    "color": '<circle cx="12" cy="12" r="8"/><circle cx="9" cy="9.5" r="1.3" fill="currentColor" stroke="none"/>'
             '<circle cx="14.5" cy="8.5" r="1.3" fill="currentColor" stroke="none"/>'
             '<circle cx="16.5" cy="13" r="1.3" fill="currentColor" stroke="none"/>'
             '<path d="M12 20a2.5 2.5 0 0 1 0-5h1.5"/>',
    # page tabs
    "light": '<circle cx="12" cy="12" r="3.8"/><path d="M12 2.8v2.4M12 18.8v2.4M2.8 12h2.4M18.8 12h2.4'
             'M5.5 5.5l1.7 1.7M16.8 16.8l1.7 1.7M5.5 18.5l1.7-1.7M16.8 7.2l1.7-1.7"/>',
    "key": '<rect x="2.5" y="6" width="19" height="12" rx="2.2"/><path d="M6.5 10h1.5M10.5 10h1.5M14.5 10h1.5M8 14h8"/>',
    "macro": '<path d="M4 6.5h10M4 12h10M4 17.5h6"/><path d="M16.5 13.5v7l5-3.5z" fill="currentColor"/>',
    "system": '<path d="M4 7h9M17 7h3M4 17h3M11 17h9"/><circle cx="15" cy="7" r="2"/><circle cx="9" cy="17" r="2"/>',
    "cursor": '<path d="M6 3.5l12 7.8-5.2 1.4 3 5.4-2.4 1.3-3-5.5L6.5 17.6z" stroke-linejoin="round"/>',
    "voice": '<rect x="9" y="3" width="6" height="11" rx="3"/><path d="M5.5 11a6.5 6.5 0 0 0 13 0M12 17.5V21M8.5 21h7"/>',
    "magic": '<path d="M4.5 19.5 14 10M12.5 8.5l3 3"/><path d="M17 3.5v3M15.5 5h3M20 9v2M19 10h2M9 4v2M8 5h2"/>',
    "surround": '<path d="M4.5 15v-3a7.5 7.5 0 0 1 15 0v3"/><rect x="3" y="14" width="4" height="6.5" rx="1.5"/>'
                '<rect x="17" y="14" width="4" height="6.5" rx="1.5"/><path d="M1 10.5a11 11 0 0 1 2-4M23 10.5a11 11 0 0 0-2-4"/>',
    "eq": '<path d="M6 4v16M12 4v16M18 4v16"/><rect x="4" y="12" width="4" height="3" rx="1" fill="currentColor"/>'
          '<rect x="10" y="7" width="4" height="3" rx="1" fill="currentColor"/><rect x="16" y="14" width="4" height="3" rx="1" fill="currentColor"/>',
    "gun": '<circle cx="12" cy="12" r="7.5"/><path d="M12 2.5v5M12 16.5v5M2.5 12h5M16.5 12h5"/><circle cx="12" cy="12" r="1" fill="currentColor"/>',
    "dpi": '<path d="M4 18a8 8 0 1 1 16 0"/><path d="M12 18l4.5-6"/><circle cx="12" cy="18" r="1.3" fill="currentColor"/>',
    "profile": '<rect x="4" y="3.5" width="16" height="17" rx="2"/><path d="M8 8.5h8M8 12h8M8 15.5h5"/>',
    # menu / window
    "settings": f'<path d="{gear_path()}" stroke-linejoin="round"/><circle cx="12" cy="12" r="3"/>',
    "skin": '<path d="M8.5 4 3.5 7l2 4 2-1.1V20h9V9.9l2 1.1 2-4-5-3a3.5 3.5 0 0 1-7 0z" stroke-linejoin="round"/>',
    "menu": '<path d="M5 7h14M5 12h14M5 17h14"/>',
    "about": '<circle cx="12" cy="12" r="8.5"/><path d="M12 11v5.5"/><circle cx="12" cy="7.8" r="1.1" fill="currentColor" stroke="none"/>',
    "exit": '<path d="M12 3.5v8"/><path d="M7.2 6.4a7.5 7.5 0 1 0 9.6 0"/>',
    "minimize": '<path d="M7 12h10"/>',
    "maximize": '<rect x="7" y="7" width="10" height="10" rx="1.5"/>',
    "restore": '<rect x="6.5" y="9" width="8.5" height="8.5" rx="1.5"/><path d="M9.5 9V7.5a1 1 0 0 1 1-1h6a1 1 0 0 1 1 1v6a1 1 0 0 1-1 1H15"/>',
    "wireless": '<path d="M3.5 9.5a12 12 0 0 1 17 0M6.5 12.6a7.8 7.8 0 0 1 11 0M9.4 15.6a3.6 3.6 0 0 1 5.2 0"/>'
                '<circle cx="12" cy="18.6" r="1.3" fill="currentColor" stroke="none"/>',
    "left": '<path d="M14.5 6 8.5 12l6 6"/>',
    "right": '<path d="M9.5 6l6 6-6 6"/>',
    "up": '<path d="M6 14.5l6-6 6 6"/>',
    "down": '<path d="M6 9.5l6 6 6-6"/>',
}


def glyph(name, x, y, size, color, sw=1.7):
    s = size / 24.0
    return (f'<g transform="translate({x} {y}) scale({s})" fill="none" stroke="{color}" '
            f'stroke-width="{sw / s:.3f}" stroke-linecap="round" '
            f'stroke-linejoin="round" color="{color}">{GLYPHS[name]}</g>')


# ---------------------------------------------------------------- backgrounds
def backgrounds():
    W, H = 1000, 640

    def base(extra_defs, body, rel, purpose, scales="1"):
        defs = (lin("bgv", [(0, "#1b1e25", 1), (1, BG0, 1)]) +
                rad("vig", [(0.55, "#000", 0), (1, "#000", 0.45)], r=0.75) + extra_defs)
        full = (f'<rect width="{W}" height="{H}" fill="url(#bgv)"/>' + body +
                f'<rect width="{W}" height="{H}" fill="url(#vig)"/>')
        svg(rel, W, H, full, purpose, scales=scales, defs=defs)

    # default: charcoal, faint dot grid, cyan glow top-left and a soft sweep
    defs = (rad("g1", [(0, ACC, 0.16), (1, ACC, 0)], cx=0.08, cy=0.02, r=0.55) +
            rad("g2", [(0, "#3b82f6", 0.07), (1, "#3b82f6", 0)], cx=0.95, cy=1.0, r=0.6) +
            '<pattern id="dots" width="16" height="16" patternUnits="userSpaceOnUse">'
            '<circle cx="8" cy="8" r="0.9" fill="#ffffff" fill-opacity="0.045"/></pattern>')
    body = (f'<rect width="{W}" height="{H}" fill="url(#dots)"/>'
            f'<rect width="{W}" height="{H}" fill="url(#g1)"/>'
            f'<rect width="{W}" height="{H}" fill="url(#g2)"/>'
            f'<path d="M-50 520 C 250 430, 520 610, 1050 380" fill="none" stroke="{ACC}" stroke-opacity="0.07" stroke-width="1.5"/>'
            f'<path d="M-50 560 C 300 470, 560 640, 1050 430" fill="none" stroke="{ACC}" stroke-opacity="0.045" stroke-width="1"/>')
    base(defs, body, "common/background", "main window background, default skin (skin_reset)", scales="1 2")

    # skin 1: carbon weave
    defs = ('<pattern id="cw" width="12" height="12" patternUnits="userSpaceOnUse">'
            '<rect width="6" height="6" fill="#ffffff" fill-opacity="0.028"/>'
            '<rect x="6" y="6" width="6" height="6" fill="#ffffff" fill-opacity="0.028"/>'
            '<path d="M0 6h6M6 0v6M6 12V6M12 6H6" stroke="#000" stroke-opacity="0.25" stroke-width="1"/></pattern>' +
            rad("g1", [(0, ACC, 0.10), (1, ACC, 0)], cx=0.5, cy=0.0, r=0.7))
    body = (f'<rect width="{W}" height="{H}" fill="url(#cw)"/><rect width="{W}" height="{H}" fill="url(#g1)"/>')
    base(defs, body, "common/skin/skin_1", "built-in skin choice: carbon weave")

    # skin 2: aurora (blurred colour bands)
    defs = '<filter id="bl" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="70"/></filter>'
    body = ('<g filter="url(#bl)">'
            f'<ellipse cx="260" cy="130" rx="330" ry="90" fill="{ACC}" fill-opacity="0.22" transform="rotate(-12 260 130)"/>'
            '<ellipse cx="700" cy="200" rx="300" ry="80" fill="#7c3aed" fill-opacity="0.20" transform="rotate(8 700 200)"/>'
            '<ellipse cx="520" cy="560" rx="420" ry="70" fill="#10b981" fill-opacity="0.12"/></g>')
    base(defs, body, "common/skin/skin_2", "built-in skin choice: aurora")

    # skin 3: circuit traces
    import random
    rnd = random.Random(7)
    paths = []
    for i in range(34):
        x = rnd.randrange(0, W, 20)
        y = rnd.randrange(0, H, 20)
        d = f"M{x} {y}"
        for _ in range(rnd.randint(2, 4)):
            step = rnd.randrange(40, 200, 20)
            dirn = rnd.choice(["h", "v", "d"])
            if dirn == "h":
                x += step * rnd.choice([-1, 1]); d += f" L{x} {y}"
            elif dirn == "v":
                y += step * rnd.choice([-1, 1]); d += f" L{x} {y}"
            else:
                s = step // 2 * rnd.choice([-1, 1]); x += s; y += abs(s); d += f" L{x} {y}"
        op = 0.06 + 0.06 * rnd.random()
        paths.append(f'<path d="{d}" fill="none" stroke="{ACC}" stroke-opacity="{op:.3f}" stroke-width="1.5"/>'
                     f'<circle cx="{x}" cy="{y}" r="3" fill="none" stroke="{ACC}" stroke-opacity="{op * 1.6:.3f}" stroke-width="1.5"/>')
    defs = rad("g1", [(0, ACC, 0.08), (1, ACC, 0)], cx=0.5, cy=0.5, r=0.6)
    base(defs, "".join(paths) + f'<rect width="{W}" height="{H}" fill="url(#g1)"/>',
         "common/skin/skin_3", "built-in skin choice: circuit traces")

    # skin 4: ember (warm glow from below)
    defs = (rad("g1", [(0, "#ff7a18", 0.22), (0.6, "#ff3d00", 0.05), (1, "#ff3d00", 0)], cx=0.7, cy=1.05, r=0.75) +
            rad("g2", [(0, "#ffb347", 0.08), (1, "#ffb347", 0)], cx=0.1, cy=0.1, r=0.5))
    lines = "".join(f'<path d="M{-100 + i * 70} {H} L{200 + i * 70} 0" stroke="#ffffff" stroke-opacity="0.018" stroke-width="18"/>'
                    for i in range(18))
    base(defs, lines + f'<rect width="{W}" height="{H}" fill="url(#g1)"/><rect width="{W}" height="{H}" fill="url(#g2)"/>',
         "common/skin/skin_4", "built-in skin choice: ember")

    # skin 5: topographic contour lines
    rings = []
    for cx, cy, n, col in ((780, 180, 14, ACC), (180, 560, 11, "#60a5fa")):
        for i in range(1, n + 1):
            rx = i * 34
            ry = i * 24
            wob = " ".join(
                f"{'M' if k == 0 else 'L'}{cx + (rx + 6 * math.sin(k * 0.5 + i)) * math.cos(k * math.pi / 36):.1f} "
                f"{cy + (ry + 6 * math.cos(k * 0.7 + i)) * math.sin(k * math.pi / 36):.1f}" for k in range(73))
            rings.append(f'<path d="{wob} Z" fill="none" stroke="{col}" stroke-opacity="{0.20 - i * 0.009:.3f}" stroke-width="1"/>')
    base("", "".join(rings), "common/skin/skin_5", "built-in skin choice: contour lines")

    # skin 6: slate hexagons
    hexes = []
    r = 28
    hw = r * math.sqrt(3)
    for row in range(-1, 16):
        for col in range(-1, 22):
            cx = col * hw + (hw / 2 if row % 2 else 0)
            cy = row * r * 1.5
            pts = " ".join(f"{cx + r * math.cos(math.pi / 6 + k * math.pi / 3):.1f},{cy + r * math.sin(math.pi / 6 + k * math.pi / 3):.1f}" for k in range(6))
            hexes.append(f'<polygon points="{pts}"/>')
    defs = rad("g1", [(0, ACC, 0.12), (1, ACC, 0)], cx=0.85, cy=0.1, r=0.6)
    base(defs, f'<g fill="none" stroke="#ffffff" stroke-opacity="0.035" stroke-width="1">{"".join(hexes)}</g>'
         f'<rect width="{W}" height="{H}" fill="url(#g1)"/>', "common/skin/skin_6", "built-in skin choice: hexagon slate")


# ---------------------------------------------------------------- device tabs
def mini_mouse(x, y, c, acc):
    """A small mouse drawn on the pads (centre x, y)."""
    return (f'<g transform="translate({x} {y})" fill="none" stroke="{c}" stroke-width="1.5" stroke-linecap="round">'
            '<path d="M0 -9c-4.2 0-6.5 2.9-6.5 7v4.5c0 4.5 2.9 7.5 6.5 7.5s6.5-3 6.5-7.5V-2c0-4.1-2.3-7-6.5-7z"/>'
            '<path d="M0 -9v5.5M-6.5 -1.5h13"/></g>')


def device_glyph(kind, c, acc):
    """64x64 line drawings of the device kinds, stroke colour c, light colour acc."""
    g = f'<g fill="none" stroke="{c}" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round">'
    if kind == "kb":
        keys = ""
        for r_, y in enumerate((25, 30.5, 36)):
            for i in range(8 - (r_ == 2)):
                x = 13.5 + i * 5 + (2.5 if r_ == 1 else 0) + (5 if r_ == 2 else 0)
                keys += f'<rect x="{x}" y="{y}" width="2.6" height="2.6" rx="0.6" fill="{c}" stroke="none"/>'
        g += (f'<rect x="8" y="19" width="48" height="27" rx="4"/>' + '</g>' + keys +
              f'<path d="M22 41.5h20" stroke="{c}" stroke-width="2.4" stroke-linecap="round"/>'
              f'<path d="M10 46.5h44" stroke="{acc}" stroke-width="1.6" stroke-linecap="round" stroke-opacity="0.9"/>')
        return g
    if kind == "ms":
        g += ('<path d="M32 10c-8.3 0-13 5.8-13 14v14c0 9 5.8 16 13 16s13-7 13-16V24c0-8.2-4.7-14-13-14z"/>'
              '<path d="M32 10v14M19 26h26"/></g>'
              f'<rect x="30" y="15" width="4" height="7" rx="2" fill="{acc}"/>'
              f'<path d="M25 47c2 2.5 4.3 3.5 7 3.5s5-1 7-3.5" fill="none" stroke="{acc}" stroke-width="1.6" stroke-linecap="round"/>')
        return g
    if kind == "hard_mp":
        g += ('<rect x="7" y="16" width="50" height="34" rx="4"/>'
              '<rect x="11" y="20" width="42" height="26" rx="2" stroke-width="1" stroke-opacity="0.55"/></g>'
              f'<path d="M11 50h42" stroke="{acc}" stroke-width="2" stroke-linecap="round"/>'
              + mini_mouse(40, 33, c, acc))
        return g
    if kind == "soft_mp":
        g += ('<path d="M11 16h42a4 4 0 0 1 4 4v18l-12 12H11a4 4 0 0 1-4-4V20a4 4 0 0 1 4-4z"/>'
              '<path d="M57 38c-6 0-10 1-11 4s-1 5-1 8"/></g>'
              f'<path d="M12 21h20" stroke="{acc}" stroke-width="2" stroke-linecap="round"/>'
              + mini_mouse(25, 35, c, acc))
        return g
    if kind == "hd":
        g += ('<path d="M14 38v-6a18 18 0 0 1 36 0v6"/>'
              '<rect x="10" y="35" width="9" height="15" rx="3.5"/><rect x="45" y="35" width="9" height="15" rx="3.5"/>'
              '<path d="M14.5 50c0 4 3 6 8 6h4"/></g>'
              f'<circle cx="28.5" cy="56" r="2.2" fill="{acc}"/>'
              f'<path d="M22 20a14 14 0 0 1 20 0" fill="none" stroke="{acc}" stroke-width="1.6" stroke-linecap="round"/>')
        return g
    if kind == "hub":
        g += ('<rect x="10" y="22" width="44" height="22" rx="5"/>'
              '<path d="M32 44v8M28 56h8"/></g>'
              + "".join(f'<rect x="{15 + i * 12}" y="29" width="9" height="6" rx="1" fill="none" stroke="{c}" stroke-width="1.5"/>' for i in range(3))
              + f'<circle cx="48" cy="39" r="1.6" fill="{acc}"/>')
        return g
    # unknown device: a rounded box with a question mark
    g += ('<rect x="14" y="12" width="36" height="42" rx="6" stroke-dasharray="4 3.5"/>'
          '<path d="M26.5 27a5.5 5.5 0 1 1 8.2 4.8c-1.6.9-2.7 2-2.7 3.9v1.8"/></g>'
          f'<circle cx="32" cy="43.5" r="1.8" fill="{acc}"/>')
    return g


def sync_badge(active):
    fill = ACC if active else BG4
    col = BG0 if active else TEXT
    return (f'<circle cx="51" cy="51" r="10.5" fill="{fill}" stroke="{BG0}" stroke-width="2"/>'
            + glyph("sync", 42.5, 42.5, 17, col, sw=2.2))


def device_tabs():
    kinds = [("kb_", "kb", "keyboard"), ("ms_", "ms", "mouse"), ("hard_mp_", "hard_mp", "hard (RGB) mouse pad"),
             ("soft_mp_", "soft_mp", "soft (cloth RGB) mouse pad"), ("hd_", "hd", "headset"),
             ("hub_", "hub", "USB hub"), ("unknow_", "unknown", "unknown device")]
    defs = (lin("sel", [(0, "#2a3440", 1), (1, "#1d2229", 1)]) +
            rad("glow", [(0, ACC, 0.28), (1, ACC, 0)], cx=0.5, cy=1.0, r=0.7))
    for prefix, kind, label in kinds:
        states = {
            "device_normal": ("", MUTED, DIM, False),
            "device_hover": (rrect(2.5, 2.5, 59, 59, 10, fill=BG3, stroke=LINE, sw=1), TEXT, MUTED, False),
            "device_selected": (rrect(2.5, 2.5, 59, 59, 10, fill="url(#sel)", stroke=ACC, sw=1) +
                                rrect(3, 3, 58, 58, 10, fill="url(#glow)"), ACC_HI, ACC, False),
        }
        for st, (bg, c, acc, _) in states.items():
            svg(f"common/device_ico/{prefix}{st}", 48, 48, '<g transform="scale(0.75)">' + bg + device_glyph(kind, c, acc) + "</g>",
                f"device strip tab, {label}, {st.split('_')[1]}", defs=defs)
        # synchronised variants carry a sync badge
        for st, (bg, c, acc, active) in (("device_synchro_normal", ("", MUTED, DIM, False)),
                                          ("device_synchro_selected", (states["device_selected"][0], ACC_HI, ACC, True))):
            svg(f"common/device_ico/{prefix}{st}", 48, 48,
                '<g transform="scale(0.75)">' + bg + device_glyph(kind, c, acc) + sync_badge(active) + "</g>",
                f"device strip tab, {label}, synchronised lighting, {st.split('_')[2]}", defs=defs)


# ---------------------------------------------------------------- title bar
def titlebar():
    for name, g in (("min", "minimize"), ("max", "maximize"), ("restore", "restore"), ("close", "close"),
                    ("set", "settings"), ("skin", "skin"), ("menu", "menu")):
        for st in ("normal", "hover", "pressed"):
            if st == "normal":
                bg, c = "", MUTED
            elif st == "hover":
                bg = rrect(2, 2, 28, 28, 7, fill=(RED if name == "close" else BG4))
                c = "#ffffff" if name == "close" else TEXT
            else:
                bg = rrect(2, 2, 28, 28, 7, fill=("#c23b44" if name == "close" else BG3))
                c = "#ffffff" if name == "close" else ACC
            size = 18 if name in ("set", "skin", "menu") else 16
            off = (32 - size) / 2
            svg(f"common/titlebar/{name}_{st}", 32, 32, bg + glyph(g, off, off, size, c, sw=1.6),
                f"title-bar button '{name}btn', {st}")
    svg("common/titlebar/update_mark", 32, 32,
        f'<circle cx="24" cy="8" r="4.5" fill="{WARN}" stroke="{BG0}" stroke-width="1.5"/>',
        "foreground of 'setbtn' while an update waits (cleared by the program)")


# ---------------------------------------------------------------- controls
def controls():
    # slider thumbs
    thumb_defs = lin("tg", [(0, ACC_HI, 1), (1, ACC, 1)])
    svg("Control/SliderBar1_Thumb", 18, 18,
        f'<circle cx="9" cy="9" r="8" fill="{ACC}" fill-opacity="0.25"/><circle cx="9" cy="9" r="6" fill="url(#tg)"/>'
        f'<circle cx="9" cy="9" r="2.2" fill="{BG0}"/>', "slider thumb, active DPI stage and all ordinary sliders",
        defs=thumb_defs)
    svg("Control/SliderBar1_Thumb_hover", 18, 18,
        f'<circle cx="9" cy="9" r="8.5" fill="{ACC}" fill-opacity="0.4"/><circle cx="9" cy="9" r="6.5" fill="{ACC_HI}"/>'
        f'<circle cx="9" cy="9" r="2.2" fill="{BG0}"/>', "slider thumb, active, hover")
    svg("Control/SliderBar2_Thumb", 18, 18,
        f'<circle cx="9" cy="9" r="6" fill="{BG4}" stroke="{MUTED}" stroke-width="1.5"/>'
        f'<circle cx="9" cy="9" r="1.8" fill="{MUTED}"/>', "slider thumb, inactive DPI stage")
    svg("Control/SliderBar2_Thumb_hover", 18, 18,
        f'<circle cx="9" cy="9" r="6.5" fill="{BG4}" stroke="{TEXT}" stroke-width="1.5"/>'
        f'<circle cx="9" cy="9" r="1.8" fill="{TEXT}"/>', "slider thumb, inactive, hover")
    svg("Control/SliderBar_Thumb_disabled", 18, 18,
        f'<circle cx="9" cy="9" r="6" fill="{BG3}" stroke="{DIM}" stroke-width="1.5"/>', "slider thumb, disabled")
    svg("Control/SliderBar_track", 40, 6, rrect(0.5, 0.5, 39, 5, 2.5, fill=BG0, stroke=LINE, sw=1),
        "slider track (bkimage), 9-slice corner='3,0,3,0'")
    svg("Control/SliderBar_fill", 40, 6, rrect(0, 0, 40, 6, 3, fill="url(#fg)"),
        "slider filled part (foreimage), 9-slice corner='3,0,3,0'",
        defs=lin("fg", [(0, ACC_LO, 1), (1, ACC, 1)], x2=1, y2=0))
    svg("Control/progress_bk", 40, 6, rrect(0, 0, 40, 6, 3, fill=BG4), "progress bar background, corner='3,0,3,0'")
    svg("Control/progress_fg", 40, 6, rrect(0, 0, 40, 6, 3, fill="url(#fg)"), "progress bar fill, corner='3,0,3,0'",
        defs=lin("fg", [(0, ACC_LO, 1), (1, ACC, 1)], x2=1, y2=0))

    # check boxes 18x18
    def box(fill, stroke, check=None):
        b = rrect(1.5, 1.5, 15, 15, 4, fill=fill, stroke=stroke, sw=1)
        if check:
            b += glyph("check", 2, 2, 14, check, sw=2.2)
        return b
    svg("Control/check_normal", 18, 18, box(BG1, LINE2), "check box, unchecked")
    svg("Control/check_hover", 18, 18, box(BG2, ACC), "check box, unchecked, hover")
    svg("Control/check_selected", 18, 18, box(ACC, ACC, BG0), "check box, checked")
    svg("Control/check_selected_hover", 18, 18, box(ACC_HI, ACC_HI, BG0), "check box, checked, hover")
    svg("Control/check_disabled", 18, 18, box(BG2, LINE), "check box, unchecked, disabled")
    svg("Control/check_selected_disabled", 18, 18, box(BG4, LINE, MUTED), "check box, checked, disabled")

    # radio buttons 18x18
    def radio(fill, stroke, dot=None):
        b = f'<circle cx="9" cy="9" r="7.5" fill="{fill}" stroke="{stroke}" stroke-width="1"/>'
        if dot:
            b += f'<circle cx="9" cy="9" r="3.5" fill="{dot}"/>'
        return b
    svg("Control/radio_normal", 18, 18, radio(BG1, LINE2), "radio option, off")
    svg("Control/radio_hover", 18, 18, radio(BG2, ACC), "radio option, off, hover")
    svg("Control/radio_selected", 18, 18, radio(BG1, ACC, ACC), "radio option, on")
    svg("Control/radio_selected_hover", 18, 18, radio(BG2, ACC_HI, ACC_HI), "radio option, on, hover")
    svg("Control/radio_disabled", 18, 18, radio(BG2, LINE), "radio option, off, disabled")
    svg("Control/radio_selected_disabled", 18, 18, radio(BG2, LINE, MUTED), "radio option, on, disabled")

    # switches 40x22
    def switch(on, hover=False, disabled=False):
        track = (ACC if on else BG4) if not disabled else BG3
        if hover and on:
            track = ACC_HI
        stroke = LINE2 if not on else track
        knob_x = 29 if on else 11
        knob = BG0 if on else (TEXT if hover else MUTED)
        if disabled:
            knob = DIM
        return (rrect(1.5, 2.5, 37, 17, 8.5, fill=track, stroke=stroke, sw=1) +
                f'<circle cx="{knob_x}" cy="11" r="6" fill="{knob}"/>')
    svg("Control/switch_off", 40, 22, switch(False), "switch, off")
    svg("Control/switch_off_hover", 40, 22, switch(False, hover=True), "switch, off, hover")
    svg("Control/switch_on", 40, 22, switch(True), "switch, on")
    svg("Control/switch_on_hover", 40, 22, switch(True, hover=True), "switch, on, hover")
    svg("Control/switch_disabled", 40, 22, switch(False, disabled=True), "switch, disabled")

    # push buttons, 9-slice corner='6,6,6,6'
    hl = lin("hl", [(0, "#ffffff", 0.07), (1, "#ffffff", 0)])
    for st, fill, stroke in (("normal", BG3, LINE), ("hover", BG4, LINE2), ("pressed", BG2, ACC), ("disabled", BG2, BG3)):
        svg(f"Control/btn_{st}", 60, 30, rrect(0.5, 0.5, 59, 29, 6, fill=fill, stroke=stroke) +
            (rrect(1, 1, 58, 14, 5.5, fill="url(#hl)") if st in ("normal", "hover") else ""),
            f"push button, {st}; 9-slice corner='6,6,6,6'", defs=hl)
    acc = lin("ag", [(0, ACC_HI, 1), (1, ACC, 1)])
    for st, fill, stroke in (("normal", ACC, ACC), ("hover", "url(#ag)", ACC_HI), ("pressed", ACC_LO, ACC_LO),
                             ("disabled", ACC_DK, ACC_DK)):
        svg(f"Control/btn_accent_{st}", 60, 30, rrect(0.5, 0.5, 59, 29, 6, fill=fill, stroke=stroke),
            f"primary (accent) button, {st}; text colour #15171c; 9-slice corner='6,6,6,6'", defs=acc)

    # edits, 9-slice corner='5,5,5,5'
    for st, fill, stroke in (("normal", BG1, LINE), ("hover", BG1, LINE2), ("focus", BG0, ACC), ("disabled", BG2, BG3)):
        svg(f"Control/edit_{st}", 60, 28, rrect(0.5, 0.5, 59, 27, 5, fill=fill, stroke=stroke),
            f"edit field, {st}; 9-slice corner='5,5,5,5'")

    # combo boxes: arrow in the unscaled right part, corner='6,6,28,6'
    for st, fill, stroke, ac in (("normal", BG3, LINE, MUTED), ("hover", BG4, LINE2, TEXT), ("pressed", BG2, ACC, ACC),
                                 ("disabled", BG2, BG3, DIM)):
        svg(f"Control/combo_{st}", 100, 30, rrect(0.5, 0.5, 99, 29, 6, fill=fill, stroke=stroke) +
            glyph("down", 79, 8, 14, ac, sw=2), f"combo box, {st}; 9-slice corner='6,6,28,6'")
    svg("Control/combo_arrow", 14, 14, glyph("down", 0, 0, 14, MUTED, sw=2), "combo drop-down arrow alone")
    svg("Control/combo_drop_bk", 40, 40, rrect(0.5, 0.5, 39, 39, 6, fill=BG2, stroke=LINE2),
        "combo drop-down list background; 9-slice corner='6,6,6,6'")

    # list items
    svg("Control/list_item_hover", 60, 30, rrect(0, 0, 60, 30, 4, fill="#ffffff", extra='fill-opacity="0.05"'),
        "list row, hover; corner='4,4,4,4'")
    svg("Control/list_item_selected", 60, 30,
        rrect(0, 0, 60, 30, 4, fill=ACC, extra='fill-opacity="0.16"') + f'<rect x="0" y="6" width="3" height="18" rx="1.5" fill="{ACC}"/>',
        "list row, selected (accent bar on the left); corner='4,4,4,4'")

    # page tabs 120x40: underline style, corner='8,8,8,8'
    svg("Control/tab_normal", 120, 40, "", "page tab, normal (transparent); text colour #8d94a3", scales="1")
    svg("Control/tab_hover", 120, 40, rrect(0, 0, 120, 40, 6, fill="#ffffff", extra='fill-opacity="0.04"'),
        "page tab, hover; corner='8,8,8,8'")
    svg("Control/tab_selected", 120, 40,
        rrect(0, 0, 120, 40, 6, fill="url(#tg)") + f'<rect x="10" y="36" width="100" height="3" rx="1.5" fill="{ACC}"/>',
        "page tab, selected (accent underline); corner='12,8,12,8'; text colour #e3e7ee",
        defs=lin("tg", [(0, ACC, 0), (1, ACC, 0.12)]))

    # scroll bars
    svg("Control/scroll_track", 8, 40, rrect(0, 0, 8, 40, 4, fill="#ffffff", extra='fill-opacity="0.03"'),
        "scroll bar track; corner='0,4,0,4'")
    svg("Control/scroll_thumb_normal", 8, 40, rrect(1, 0, 6, 40, 3, fill=LINE2), "scroll bar thumb; corner='0,4,0,4'")
    svg("Control/scroll_thumb_hover", 8, 40, rrect(1, 0, 6, 40, 3, fill=MUTED), "scroll bar thumb, hover; corner='0,4,0,4'")

    # colour swatch marks (drawn over a swatch button with a background colour)
    svg("Control/color_option_hover", 28, 28, rrect(1.5, 1.5, 25, 25, 6, stroke=TEXT, sw=1.5),
        "colour swatch button, hover frame (over its background colour)")
    svg("Control/color_option_selected", 28, 28,
        rrect(1, 1, 26, 26, 6.5, stroke=ACC, sw=2) + rrect(3.5, 3.5, 21, 21, 4, stroke=BG0, sw=1.5),
        "colour swatch button, selected frame")

    # menu
    svg("Control/menu_bk", 40, 40, rrect(0.5, 0.5, 39, 39, 8, fill=BG2, stroke=LINE2),
        "pop-up menu background; 9-slice corner='8,8,8,8'")
    svg("Control/menu_item_hover", 40, 28, rrect(0, 0, 40, 28, 5, fill=ACC, extra='fill-opacity="0.16"'),
        "pop-up menu item, hover; corner='5,5,5,5'")
    for n, g in (("exit", "exit"), ("about", "about"), ("settings", "settings")):
        svg(f"common/menu/{n}", 16, 16, glyph(g, 0, 0, 16, TEXT, sw=1.7), f"tray menu icon: {n}")

    # dialogs and cards
    svg("common/dialog_bk", 80, 80,
        rrect(0.5, 0.5, 79, 79, 12, fill=BG1, stroke=LINE2) + rrect(1, 1, 78, 30, 11.5, fill="url(#dh)"),
        "message / about / settings window background; 9-slice corner='14,14,14,14'",
        defs=lin("dh", [(0, "#ffffff", 0.05), (1, "#ffffff", 0)]))
    svg("common/panel_bk", 40, 40, rrect(0.5, 0.5, 39, 39, 8, fill="#ffffff", stroke="#ffffff",
                                          extra='fill-opacity="0.035" stroke-opacity="0.07"'),
        "translucent card behind a panel group; 9-slice corner='8,8,8,8'")
    svg("common/separator", 40, 1, '<rect width="40" height="1" fill="#ffffff" fill-opacity="0.08"/>',
        "1px horizontal separator line (stretch)", scales="1")


def arrows_and_icons():
    for d in ("left", "right", "up", "down"):
        for st, c in (("normal", MUTED), ("hover", ACC), ("disabled", DIM)):
            svg(f"common/arrow/arrow_{d}_{st}", 16, 16, glyph(d, 0, 0, 16, c, sw=2), f"small arrow {d}, {st}")
    for d, g in (("prev", "left"), ("next", "right")):
        for st, bg, c in (("normal", "", MUTED), ("hover", rrect(0.5, 0.5, 23, 47, 6, fill=BG3, stroke=LINE), ACC),
                          ("disabled", "", DIM)):
            svg(f"common/arrow/device_{d}_{st}", 24, 48, bg + glyph(g, 2, 14, 20, c, sw=2.2),
                f"device strip stepper 'device_select_{d}', {st}")

    actions = ["add", "remove", "copy", "import", "export", "reset", "edit", "save", "delete", "delete_all",
               "record", "stop", "move_up", "move_down", "move_top", "move_bottom", "refresh", "folder", "sync",
               "lock", "check", "close", "color", "gun", "dpi", "profile", "eq", "wireless"]
    for a in actions:
        for st, c in (("normal", MUTED), ("hover", ACC), ("disabled", DIM)):
            svg(f"common/icon/{a}_{st}", 20, 20, glyph(a, 0, 0, 20, c, sw=1.7), f"action icon '{a}', {st}")
    tabs = ["light", "key", "macro", "system", "cursor", "voice", "magic", "surround"]
    for t in tabs:
        for st, c in (("normal", MUTED), ("hover", TEXT), ("selected", ACC)):
            svg(f"common/tab_icon/{t}_{st}", 20, 20, glyph(t, 0, 0, 20, c, sw=1.7), f"page tab icon '{t}', {st}")


# ---------------------------------------------------------------- key buttons
def keys():
    kd = (lin("cap", [(0, "#31353f", 1), (1, "#262a32", 1)]) + lin("caph", [(0, "#3a3f4b", 1), (1, "#2d313a", 1)]))
    for st, fill, stroke, extra in (
            ("normal", "url(#cap)", LINE, ""),
            ("hover", "url(#caph)", LINE2, ""),
            ("pressed", BG2, ACC_LO, ""),
            ("selected", "url(#caph)", ACC, rrect(2.5, 2.5, 35, 35, 5, stroke=ACC, sw=1, extra='stroke-opacity="0.35"'))):
        svg(f"common/key/key_{st}", 40, 40,
            rrect(0.5, 0.5, 39, 39, 6, fill=fill, stroke=stroke) +
            '<path d="M6.5 1.5h27" stroke="#ffffff" stroke-opacity="0.08" stroke-width="1"/>' + extra,
            f"keycap button of the device picture, {st}; 9-slice corner='8,8,8,8'", defs=kd)
    svg("common/key/key_light", 40, 40,
        rrect(3, 3, 34, 34, 5, fill="url(#lg)") + rrect(1, 1, 38, 38, 6.5, stroke="#ffffff", sw=1.5, extra='stroke-opacity="0.9"'),
        "key light overlay (white, tinted with the LED colour and alpha); 'lightimage'; corner='8,8,8,8'",
        defs=rad("lg", [(0, "#ffffff", 0.55), (1, "#ffffff", 0.15)], r=0.7))
    svg("common/key/key_set", 40, 40,
        f'<path d="M28 0.5h6a5.5 5.5 0 0 1 5.5 5.5v6z" fill="{ACC}"/>',
        "mark of a key with its own assignment ('keysetimage'): accent corner; corner='8,8,12,12'")
    svg("common/key/key_unset", 40, 40,
        rrect(1.5, 1.5, 37, 37, 5.5, stroke=MUTED, sw=1, extra='stroke-dasharray="3 2.5"') +
        f'<path d="M30 6.5l4 4M34 6.5l-4 4" stroke="{WARN}" stroke-width="1.5" stroke-linecap="round"/>',
        "mark of a key that is switched off ('keyunsetimage'); corner='8,8,12,12'")
    # Keys of the keyboard picture, whose keycaps the picture draws itself:
    # frames only, so the legends stay visible.
    svg("common/key/kbkey_hover", 40, 40,
        rrect(1, 1, 38, 38, 6, fill="#ffffff", stroke=ACC, sw=2, extra='fill-opacity="0.10"'),
        "key of the keyboard picture, hover and pressed (frame over the picture's keycap); corner='6,6,6,6'")
    svg("common/key/kbkey_disabled", 40, 40,
        rrect(1, 1, 38, 38, 6, fill="#000000", extra='fill-opacity="0.45"'),
        "key of the keyboard picture, disabled (the keycap darkened); corner='6,6,6,6'")
    svg("common/key/kbkey_chosen", 40, 40,
        rrect(2, 2, 36, 36, 5, stroke=ACC, sw=2, extra='stroke-dasharray="4 3"'),
        "mark of a light of the keyboard picture chosen for custom colours ('keysetimage' of the light buttons); corner='6,6,6,6'")
    # LED and mouse-key markers (round)
    for st, fill, stroke in (("normal", BG3, LINE2), ("hover", BG4, TEXT), ("selected", BG3, ACC)):
        svg(f"common/key/led_{st}", 16, 16, f'<circle cx="8" cy="8" r="6.5" fill="{fill}" stroke="{stroke}" stroke-width="1.5"/>',
            f"LED button of the device picture, {st}")
    svg("common/key/led_light", 16, 16,
        '<circle cx="8" cy="8" r="7.5" fill="url(#lg)"/>', "LED light overlay (white, tinted); 'lightimage' of LED buttons",
        defs=rad("lg", [(0, "#ffffff", 1), (0.55, "#ffffff", 0.85), (1, "#ffffff", 0)]))
    for st, fill, stroke in (("normal", "#000000", MUTED), ("hover", "#000000", TEXT), ("selected", ACC, ACC)):
        svg(f"common/key/mskey_{st}", 24, 24,
            f'<circle cx="12" cy="12" r="9" fill="{fill}" fill-opacity="{0.5 if st != "selected" else 0.3}" stroke="{stroke}" stroke-width="1.5"/>'
            f'<circle cx="12" cy="12" r="3" fill="{stroke}"/>',
            f"key marker on the mouse picture, {st}")


# ---------------------------------------------------------------- power
def power():
    def battery(inner):
        return (rrect(1.5, 3.5, 33, 15, 3.5, fill=BG1, stroke=MUTED, sw=1.5) +
                f'<rect x="35.5" y="8" width="3" height="6" rx="1" fill="{MUTED}"/>' + inner)
    full = rrect(4, 6, 28, 10, 1.8, fill="url(#bf)")
    bdefs = lin("bf", [(0, ACC_LO, 1), (1, ACC, 1)], x2=1, y2=0)
    svg("power/powered", 40, 22, battery(full),
        "battery, on battery power (charge state 0); level area x4 y6 w28 h10, where the progress lies over it", defs=bdefs)
    svg("power/powering", 40, 22,
        battery(rrect(4, 6, 28, 10, 1.8, fill=ACC_DK) +
                f'<path d="M19.5 4.5 13 12.2h5l-1.5 6.3 6.5-7.7h-5z" fill="{TEXT}" stroke="{BG1}" stroke-width="1" stroke-linejoin="round"/>'),
        "battery, charging (charge state 1)")
    svg("power/power", 40, 22,
        battery(full + glyph("check", 11, 4, 14, BG0, sw=2.6)), "battery, fully charged (charge state 2)", defs=bdefs)
    svg("power/battery_empty", 28, 10, rrect(0, 0, 28, 10, 1.8, fill=BG1),
        "empty part of the battery: foreimage of 'device_Power_progress' (value = 100 - level)")
    svg("power/battery_low", 40, 22, battery(rrect(4, 6, 6, 10, 1.8, fill=RED)), "battery, low (optional)")
    svg("power/wireless", 20, 20, glyph("wireless", 0, 0, 20, ACC, sw=1.8),
        "'device_wuxian_logo': device attached through its receiver")

    def phone(body, label, c=TEXT):
        svg(f"power/Phone_type_{label}", 28, 28, body, f"phone on the charging pad: {label}")
    ph = lambda extra, c=TEXT, dash="": (
        rrect(7.5, 2.5, 13, 23, 3, fill=BG2, stroke=c, sw=1.5, extra=dash) + extra)
    phone(ph(f'<rect x="11.5" y="4.5" width="5" height="1.6" rx="0.8" fill="{TEXT}"/>'
             f'<path d="M14 9.5c1.5-1.8 4-0.5 3 1.6" fill="none" stroke="{ACC}" stroke-width="1.3" stroke-linecap="round"/>'
             f'<path d="M11.5 15.5l2 2 3.5-4" fill="none" stroke="{ACC}" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>'),
          "iphone")
    phone(ph(f'<circle cx="14" cy="5.5" r="1" fill="{TEXT}"/>'
             f'<path d="M11.5 15.5l2 2 3.5-4" fill="none" stroke="{ACC}" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="M7.5 8v12" stroke="{ACC}" stroke-width="1.5"/>'), "samsung")
    phone(ph(f'<path d="M12 22.5h4" stroke="{TEXT}" stroke-width="1.3" stroke-linecap="round"/>'
             f'<path d="M11.5 13.5l2 2 3.5-4" fill="none" stroke="{ACC}" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>'),
          "other")
    phone(ph("", c=DIM, dash='stroke-dasharray="3 2"'), "no_device")


# ---------------------------------------------------------------- update window
def update():
    svg("common/update/ring_track", 48, 48, f'<circle cx="24" cy="24" r="20" fill="none" stroke="{BG4}" stroke-width="4"/>',
        "ring progress track (behind a CircleProgress or the spinner)")
    svg("common/update/ring_spin", 48, 48,
        f'<circle cx="24" cy="24" r="20" fill="none" stroke="{BG4}" stroke-width="4"/>'
        f'<path d="M24 4a20 20 0 0 1 20 20" fill="none" stroke="url(#sg)" stroke-width="4" stroke-linecap="round"/>',
        "'update_status_ring': busy ring while checking (rotate it or show as is)",
        defs=lin("sg", [(0, ACC, 0.2), (1, ACC, 1)], x2=1, y2=1))
    for i in range(8):
        a = i * 45
        svg(f"common/update/ring_spin_{i}", 48, 48,
            f'<circle cx="24" cy="24" r="20" fill="none" stroke="{BG4}" stroke-width="4"/>'
            f'<g transform="rotate({a} 24 24)"><path d="M24 4a20 20 0 0 1 20 20" fill="none" stroke="{ACC}" stroke-width="4" stroke-linecap="round"/></g>',
            f"busy ring animation frame {i} of 8 (45 degrees apart)", scales="1")
    circ = lambda c, a=0.14: f'<circle cx="24" cy="24" r="22" fill="{c}" fill-opacity="{a}"/><circle cx="24" cy="24" r="21.5" fill="none" stroke="{c}" stroke-opacity="0.5"/>'
    svg("common/update/status_available", 48, 48, circ(WARN) + glyph("import", 12, 12, 24, WARN, sw=2),
        "'update_status_image': updates found (status 1)")
    svg("common/update/status_none", 48, 48, circ(MUTED) +
        glyph("close", 14, 14, 20, MUTED, sw=2.2), "'update_status_image': no information, server unreachable (status 2)")
    svg("common/update/status_busy", 48, 48, circ(ACC) + glyph("refresh", 12, 12, 24, ACC, sw=2),
        "'update_status_image': updating (status 3)")
    svg("common/update/status_latest", 48, 48, circ(ACC) + glyph("check", 12, 12, 24, ACC, sw=2.4),
        "'update_status_image': everything is up to date (status 4)")
    svg("common/update/row_ok", 16, 16, f'<circle cx="8" cy="8" r="7.5" fill="{ACC}"/>' + glyph("check", 2.5, 2.5, 11, BG0, sw=2.6),
        "'update_status_ok': done mark of an update row")


# ---------------------------------------------------------------- logo, app icon, misc
Z_MARK = "M14 16h36l-22 26h22v6H14l22-26H14z"   # the Z emblem in a 64 box


def logo_mark(size_box=64, x=0, y=0, s=1.0, bg=True, zoom=1.0):
    g = f'<g transform="translate({x} {y}) scale({s})">'
    if bg:
        g += (rrect(2, 2, 60, 60, 14, fill="url(#lb)", stroke=ACC, sw=1.5 if zoom == 1.0 else 3) +
              rrect(3, 3, 58, 28, 13, fill="url(#lh)"))
    g += (f'<g transform="translate(32 32) scale({zoom}) translate(-32 -32)"><path d="{Z_MARK}" fill="{ACC}"/>'
          f'<path d="M46 16h4l-22 26h-4z" fill="{ACC_HI}" fill-opacity="0.9"/></g></g>')
    return g


LOGO_DEFS = (lin("lb", [(0, "#262b34", 1), (1, BG0, 1)]) + lin("lh", [(0, "#ffffff", 0.10), (1, "#ffffff", 0)]))

# wordmark letters on a 24-high grid, drawn as filled polygons (no font needed)
LETTERS = {
    "Z": "M0 0h16v4L5 20h11v4H0v-4L11 4H0z",
    "O": "M4 0h8a4 4 0 0 1 4 4v16a4 4 0 0 1-4 4H4a4 4 0 0 1-4-4V4a4 4 0 0 1 4-4zM4.5 4v16h7V4z",
    "R": "M0 0h12a4 4 0 0 1 4 4v6a4 4 0 0 1-3 3.9L16.5 24H12l-3.4-10H4.5v10H0zM4.5 4v6h7V4z",
    "V": "M0 0h4.6L8.5 18 12.4 0H17l-5.6 24H5.6z",
    "E": "M0 0h16v4H4.5v6H14v4H4.5v6H16v4H0z",
    "K": "M0 0h4.5v10L11.5 0h5L9 11.5 17 24h-5.2L6 14.6l-1.5 2V24H0z",
}


def wordmark(text, x, y, h, fill, gap=4):
    s = h / 24.0
    out = f'<g transform="translate({x} {y}) scale({s})" fill="{fill}">'
    cx = 0
    for ch in text:
        out += f'<path transform="translate({cx} 0)" d="{LETTERS[ch]}" fill-rule="evenodd"/>'
        cx += (17 if ch in "VK" else 16) + gap
    return out + "</g>", cx * s


def logos():
    wm, wlen = wordmark("ZORVEK", 76, 14, 24, TEXT)
    sub = (f'<text x="{76}" y="56" font-family="{FONT}" font-size="12" font-weight="bold" letter-spacing="3.2" '
           f'fill="{ACC}">Z8 PRO</text>')
    svg("common/logo", 240, 64, logo_mark() + wm + sub, "about window logo: emblem, wordmark and model", defs=LOGO_DEFS)
    wm2, _ = wordmark("ZORVEK", 34, 9, 14, TEXT, gap=3.5)
    svg("common/logo_small", 150, 32, logo_mark(s=0.5) + wm2, "title-bar logo (emblem and wordmark)", defs=LOGO_DEFS)
    # scalable app icon, shipped as SVG as well (desktop entry, hicolor "scalable")
    path = os.path.join(OUT, "common", "app_icon.svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64" '
                'data-scales="4" data-ship-svg="1">\n<desc>application and tray icon (scalable; also shipped as '
                f'common/app_icon.svg)</desc>\n<defs>{LOGO_DEFS}</defs>\n{logo_mark()}\n</svg>\n')
    MANIFEST.append(("common/app_icon.png", 64, 64, "4", "app icon"))
    for n in (16, 24, 32, 48, 64, 128, 256):
        svg(f"common/app_icon_{n}", n, n, f'<g transform="scale({n / 64})">{logo_mark(zoom=1.3 if n <= 32 else 1.0)}</g>',
            f"application and tray icon, {n} px", scales="1", defs=LOGO_DEFS)
    svg("common/base1", 40, 40, rrect(0, 0, 40, 40, 6, fill="url(#rb)"),
        "multicolour preview picture of the colour palette's 'color_show_btn'", scales="1 2",
        defs=lin("rb", [(0, "#ff3b5c", 1), (0.2, "#ffb020", 1), (0.4, "#f4ff3a", 1), (0.6, "#2ef08a", 1),
                       (0.8, "#22d3ee", 1), (1, "#8b5cf6", 1)], x2=1, y2=1))
    # no-device illustration: a USB plug and its socket, pulled apart
    body = (f'<circle cx="130" cy="82" r="70" fill="{ACC}" fill-opacity="0.05"/>'
            f'<circle cx="130" cy="82" r="52" fill="none" stroke="{ACC}" stroke-opacity="0.15"/>'
            f'<g fill="none" stroke="{MUTED}" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round">'
            '<path d="M14 112h26a12 12 0 0 0 12-12V82h20"/>'
            '<rect x="72" y="70" width="26" height="24" rx="4"/><rect x="98" y="74" width="16" height="16" rx="1.5"/>'
            '<path d="M246 52h-26a12 12 0 0 0-12 12v18h-20"/>'
            '<rect x="160" y="68" width="28" height="28" rx="4"/><rect x="146" y="73" width="14" height="18" rx="1.5"/></g>'
            f'<g fill="{MUTED}"><rect x="103" y="78" width="3" height="3" rx="0.5"/><rect x="103" y="83" width="3" height="3" rx="0.5"/></g>'
            f'<g stroke="{ACC}" stroke-width="2.5" stroke-linecap="round"><path d="M124 66l-3-7M130 64v-8M136 66l3-7"/>'
            '<path d="M124 98l-3 7M130 100v8M136 98l3 7"/></g>')
    svg("common/nodevice", 260, 164, body, "illustration for the no-device page (unplugged cable)")
    # about window background: charcoal, cyan glow and a large faint emblem on the right
    W, H = 800, 572
    defs = (lin("bgv", [(0, "#1b1e25", 1), (1, BG0, 1)]) +
            rad("g1", [(0, ACC, 0.18), (1, ACC, 0)], cx=0.78, cy=0.45, r=0.5) +
            rad("vig", [(0.55, "#000", 0), (1, "#000", 0.45)], r=0.75) +
            lin("zs", [(0, ACC, 0.22), (1, ACC, 0.02)], x2=1, y2=1))
    body = (f'<rect width="{W}" height="{H}" fill="url(#bgv)"/><rect width="{W}" height="{H}" fill="url(#g1)"/>'
            f'<g transform="translate(420 90) scale(6)"><path d="{Z_MARK}" fill="none" stroke="url(#zs)" stroke-width="0.35"/>'
            f'<path d="{Z_MARK}" fill="{ACC}" fill-opacity="0.035"/></g>'
            f'<rect width="{W}" height="{H}" fill="url(#vig)"/>')
    svg("common/about_bk", W, H, body, "about window background (large faint emblem on the right)", scales="1", defs=defs)


# ---------------------------------------------------------------- options, recoil guns, voices
def extras():
    for st, fill, stroke, tint in (("normal", BG3, LINE, ""), ("hover", BG4, LINE2, ""),
                                   ("selected", BG2, ACC, rrect(1, 1, 58, 28, 5.5, fill=ACC, extra='fill-opacity="0.14"')),
                                   ("disabled", BG2, BG3, "")):
        svg(f"Control/option_{st}", 60, 30, rrect(0.5, 0.5, 59, 29, 6, fill=fill, stroke=stroke) + tint,
            f"option chip (report rate, gun, bullet, EQ type...), {st}; text colour selected #22d3ee; corner='6,6,6,6'")
    svg("Control/color_slot_empty", 28, 28,
        rrect(1.5, 1.5, 25, 25, 6, fill=BG1, stroke=LINE2, sw=1, extra='stroke-dasharray="3 2.5"') +
        glyph("add", 7, 7, 14, MUTED, sw=1.8), "empty favourite colour slot of the palette window")
    svg("Control/SliderBarV_track", 6, 40, rrect(0.5, 0.5, 5, 39, 2.5, fill=BG0, stroke=LINE, sw=1),
        "vertical slider track (EQ bands); corner='0,3,0,3'")
    svg("Control/SliderBarV_fill", 6, 40, rrect(0, 0, 6, 40, 3, fill="url(#fg)"),
        "vertical slider filled part; corner='0,3,0,3'", defs=lin("fg", [(0, ACC, 1), (1, ACC_LO, 1)]))

    # recoil page: four generic gun silhouettes (side view, muzzle to the right), 260x100.
    # Each is a union of simple shapes: drawn once thick in the outline colour, then filled on top.
    P = lambda *pts: "M" + " L".join(f"{x} {y}" for x, y in pts) + "Z"
    R = lambda x, y, w, h: P((x, y), (x + w, y), (x + w, y + h), (x, y + h))
    guns = {
        0: ("assault rifle", [
            P((12, 42), (64, 37), (68, 44), (68, 56), (34, 64), (14, 66), (10, 62)),       # stock
            R(66, 36, 108, 20), R(172, 38, 44, 14), R(214, 43, 32, 5), R(244, 40, 8, 11),   # body, guard, barrel
            R(92, 29, 58, 7), R(100, 25, 8, 6), R(140, 25, 8, 6), R(200, 32, 5, 7),          # rail and sights
            P((124, 56), (146, 56), (154, 88), (134, 92)),                                   # curved magazine
            P((82, 56), (98, 56), (92, 84), (76, 84)),                                       # grip
            P((98, 56), (120, 56), (118, 64), (102, 64))]),                                  # trigger guard
        1: ("submachine gun", [
            P((30, 40), (70, 40), (70, 46), (36, 46), (34, 56), (28, 56)),                   # folded wire stock
            R(68, 34, 100, 22), R(166, 38, 26, 14), R(190, 40, 46, 10),                      # body and suppressor
            R(86, 28, 50, 6), R(150, 30, 8, 5),
            P((134, 56), (148, 56), (150, 94), (136, 94)),                                   # straight magazine
            P((90, 56), (106, 56), (100, 86), (84, 86)),
            P((106, 56), (128, 56), (126, 64), (110, 64))]),
        2: ("sniper rifle", [
            P((6, 46), (20, 38), (60, 38), (74, 40), (74, 56), (48, 58), (30, 68), (8, 68)),   # stock
            R(24, 34, 30, 5),                                                                # cheek rest
            R(72, 38, 84, 18), R(154, 41, 40, 11), R(192, 44, 60, 5), R(248, 42, 8, 9),     # body, barrel
            R(88, 22, 60, 9), P((80, 20), (90, 23), (90, 30), (80, 33)), P((146, 23), (160, 19), (160, 34), (146, 30)),
            R(104, 31, 6, 7), R(126, 31, 6, 7),                                              # scope and mounts
            R(122, 56, 18, 16),                                                              # box magazine
            P((84, 56), (100, 56), (94, 82), (78, 82)),
            P((100, 56), (118, 56), (116, 63), (104, 63)),
            P((184, 52), (188, 52), (198, 84), (194, 84)), P((184, 52), (188, 52), (180, 84), (176, 84))]),  # bipod
        3: ("pistol", [
            R(76, 30, 118, 20), R(186, 34, 12, 8), R(80, 26, 8, 5), R(182, 26, 6, 5),        # slide and sights
            P((80, 50), (150, 50), (150, 58), (84, 58)),                                     # frame
            P((84, 56), (114, 56), (104, 94), (72, 94), (70, 88)),                          # grip
            P((114, 56), (142, 56), (140, 66), (118, 68))]),                                 # trigger guard
    }
    for n, (label, shapes) in guns.items():
        d = " ".join(shapes)
        for st, col, fill in (("normal", MUTED, "#2a2e37"), ("selected", ACC, "#133840")):
            svg(f"common/shoot/gun_{n}_{st}", 260, 100,
                f'<path d="{d}" fill="{col}" stroke="{col}" stroke-width="3.2" stroke-linejoin="round"/>'
                f'<path d="{d}" fill="{fill}"/>' +
                (f'<path d="M74 40h80" stroke="#ffffff" stroke-opacity="0.08"/>' if n != 3 else
                 f'<path d="M80 34h110" stroke="#ffffff" stroke-opacity="0.08"/>'),
                f"recoil page picture of gun {n + 1} ({label}), {st}")

    # voice changer: four voices, 40x40 round buttons
    voices = {
        1: ("deep voice", '<path d="M4 12h2M8 8v8M12 5v14M16 8v8M20 12h-2"/>'),
        2: ("high voice", '<path d="M4 12l2-3 2 6 2-9 2 12 2-12 2 9 2-6 2 3"/>'),
        3: ("child", '<circle cx="12" cy="9" r="4"/><path d="M5.5 20a6.5 6.5 0 0 1 13 0"/>'),
        4: ("robot", '<rect x="5" y="8" width="14" height="11" rx="2.5"/><path d="M12 8V4.5M9.5 13h.01M14.5 13h.01M9.5 16.5h5"/>'
                     '<circle cx="12" cy="4" r="1" fill="currentColor"/>'),
    }
    for n, (label, g_) in voices.items():
        GLYPHS[f"voice_{n}"] = g_
        for st, bg, stroke, c in (("normal", BG3, LINE, MUTED), ("hover", BG4, LINE2, TEXT), ("selected", BG2, ACC, ACC)):
            svg(f"common/voice/voice_{n}_{st}", 40, 40,
                f'<circle cx="20" cy="20" r="19.5" fill="{bg}" stroke="{stroke}"/>' + glyph(f"voice_{n}", 9, 9, 22, c, sw=1.8),
                f"voice changer option 'magic_option_{n}' ({label}), {st}")


# ---------------------------------------------------------------- message window, macro rows
def messages_and_macros():
    circ = lambda c: (f'<circle cx="24" cy="24" r="22" fill="{c}" fill-opacity="0.14"/>'
                      f'<circle cx="24" cy="24" r="21.5" fill="none" stroke="{c}" stroke-opacity="0.55"/>')
    GLYPHS["question"] = ('<path d="M9 9.5a3 3 0 1 1 4.4 2.7c-.9.5-1.4 1.1-1.4 2.1v.9"/>'
                          '<circle cx="12" cy="18" r="1.1" fill="currentColor" stroke="none"/>')
    GLYPHS["warning"] = ('<path d="M12 7v6.5"/><circle cx="12" cy="17" r="1.1" fill="currentColor" stroke="none"/>')
    svg("common/msg/info", 48, 48, circ(ACC) + glyph("about", 12, 12, 24, ACC, sw=2), "message window icon: information")
    svg("common/msg/question", 48, 48, circ(ACC) + glyph("question", 8, 8, 32, ACC, sw=2.4),
        "message window icon: question (confirmation)")
    svg("common/msg/warning", 48, 48, circ(WARN) + glyph("warning", 8, 8, 32, WARN, sw=2.6), "message window icon: warning")
    svg("common/msg/error", 48, 48, circ(RED) + glyph("close", 14, 14, 20, RED, sw=2.4), "message window icon: error")
    # macro event rows: key or button pressed / released, pointer move
    GLYPHS["kdown"] = '<rect x="3.5" y="5.5" width="17" height="13" rx="2.5"/><path d="M12 8.5v6M9.5 12.5 12 15l2.5-2.5"/>'
    GLYPHS["kup"] = '<rect x="3.5" y="5.5" width="17" height="13" rx="2.5"/><path d="M12 15.5v-6M9.5 11.5 12 9l2.5 2.5"/>'
    GLYPHS["mdown"] = '<path d="M12 3.5c-3.6 0-5.5 2.4-5.5 6v5c0 3.8 2.4 6 5.5 6s5.5-2.2 5.5-6v-5c0-3.6-1.9-6-5.5-6zM12 3.5v6M6.5 10h11"/>' \
                      '<path d="M6.5 3.5v6h5.5v-6" fill="currentColor" stroke="none" fill-opacity="0.6"/>'
    GLYPHS["mup"] = '<path d="M12 3.5c-3.6 0-5.5 2.4-5.5 6v5c0 3.8 2.4 6 5.5 6s5.5-2.2 5.5-6v-5c0-3.6-1.9-6-5.5-6zM12 3.5v6M6.5 10h11"/>'
    GLYPHS["move"] = '<path d="M12 3.5v17M3.5 12h17M9.5 6 12 3.5 14.5 6M9.5 18l2.5 2.5 2.5-2.5M6 9.5 3.5 12 6 14.5M18 9.5l2.5 2.5-2.5 2.5"/>'
    for n, g_, c, label in (("key_down", "kdown", ACC, "key pressed"), ("key_up", "kup", MUTED, "key released"),
                            ("mouse_down", "mdown", ACC, "mouse button pressed"),
                            ("mouse_up", "mup", MUTED, "mouse button released"), ("move", "move", TEXT, "pointer move")):
        svg(f"common/macro/{n}", 16, 16, glyph(g_, 0, 0, 16, c, sw=1.5), f"macro event row icon: {label}")
    svg("common/macro/recording", 16, 16, f'<circle cx="8" cy="8" r="6.5" fill="{RED}" fill-opacity="0.25"/>'
        f'<circle cx="8" cy="8" r="4" fill="{RED}"/>', "macro recording indicator")


def main():
    # write into a fresh folder and swap it in only when everything was written
    global OUT
    final = OUT
    OUT = final + ".new"
    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    backgrounds()
    device_tabs()
    titlebar()
    controls()
    arrows_and_icons()
    keys()
    power()
    update()
    logos()
    extras()
    messages_and_macros()
    import devices_art  # mouse and keyboard pictures
    devices_art.make(sys.modules[__name__])
    if os.path.isdir(final):
        shutil.rmtree(final)
    os.rename(OUT, final)
    OUT = final
    print(f"{len(MANIFEST)} SVG files written to {OUT}")


if __name__ == "__main__":
    sys.path.insert(0, HERE)
    main()
