"""Pictures of the mouse (top view) and the keyboard for the device pages.

Also writes tools/skin-art/hotspots.json: where the key and LED buttons of
each picture go (pixel rectangles at 1x), which `render` copies into IMAGES.md.
Keyboard keys are numbered by the keyboard's logical key index (six rows of 21
slots: row r, slot c -> 21 r + c), the mouse keys 0..10 and LEDs 0..14.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


# ------------------------------------------------------------------ keyboard
def keyboard_layout():
    """(logical index, legend, x, y, w, h) in key units; x from the left of the main block."""
    K = []

    def row(r, y, items):
        for idx, legend, x, w, *h in items:
            K.append((idx, legend, x, y, w, h[0] if h else 1))

    fn = [(1 + i, f"F{i + 1}", 2 + i + (0.5 if i >= 4 else 0) + (0.5 if i >= 8 else 0), 1) for i in range(12)]
    row(0, 0, [(0, "Esc", 0, 1)] + fn + [(13, "PrtSc", 15.25, 1), (14, "ScrLk", 16.25, 1), (15, "Pause", 17.25, 1),
                                          (16, "GM", 18.5, 1), (17, "☀", 19.5, 1)])
    digits = "1234567890"
    row(1, 1.5, [(21, "`", 0, 1)] + [(22 + i, d, 1 + i, 1) for i, d in enumerate(digits)] +
        [(32, "-", 11, 1), (33, "=", 12, 1), (34, "Backspace", 13, 2), (35, "Ins", 15.25, 1), (36, "Home", 16.25, 1),
         (37, "PgUp", 17.25, 1), (38, "Num", 18.5, 1), (39, "/", 19.5, 1), (40, "*", 20.5, 1), (41, "-", 21.5, 1)])
    row(2, 2.5, [(42, "Tab", 0, 1.5)] + [(43 + i, c, 1.5 + i, 1) for i, c in enumerate("QWERTYUIOP")] +
        [(53, "[", 11.5, 1), (54, "]", 12.5, 1), (55, "\\", 13.5, 1.5), (56, "Del", 15.25, 1), (57, "End", 16.25, 1),
         (58, "PgDn", 17.25, 1), (59, "7", 18.5, 1), (60, "8", 19.5, 1), (61, "9", 20.5, 1), (119, "+", 21.5, 1, 2)])
    row(3, 3.5, [(63, "Caps", 0, 1.75)] + [(64 + i, c, 1.75 + i, 1) for i, c in enumerate("ASDFGHJKL")] +
        [(73, ";", 10.75, 1), (74, "'", 11.75, 1), (75, "Enter", 12.75, 2.25),
         (76, "4", 18.5, 1), (77, "5", 19.5, 1), (78, "6", 20.5, 1)])
    row(4, 4.5, [(84, "Shift", 0, 2.25)] + [(85 + i, c, 2.25 + i, 1) for i, c in enumerate("ZXCVBNM")] +
        [(92, ",", 9.25, 1), (93, ".", 10.25, 1), (94, "/", 11.25, 1), (95, "Shift", 12.25, 2.75), (96, "↑", 16.25, 1),
         (97, "1", 18.5, 1), (98, "2", 19.5, 1), (99, "3", 20.5, 1), (118, "Enter", 21.5, 1, 2)])
    row(5, 5.5, [(105, "Ctrl", 0, 1.25), (106, "Win", 1.25, 1.25), (107, "Alt", 2.5, 1.25), (108, "", 3.75, 6.25),
                 (109, "Alt", 10, 1.25), (110, "Fn", 11.25, 1.25), (111, "Menu", 12.5, 1.25), (112, "Ctrl", 13.75, 1.25),
                 (113, "←", 15.25, 1), (114, "↓", 16.25, 1), (115, "→", 17.25, 1), (116, "0", 18.5, 2), (117, ".", 20.5, 1)])
    row(9, 1.5, [(120 + i, f"M{i + 1}", -1.5, 1) for i in range(5)])
    # the M keys stack in one column on the left
    K = [(i, l, x, (1.5 + (i - 120)) if i >= 120 else y, w, h) for i, l, x, y, w, h in K]
    return K


def keyboard(g):
    W, H = 1000, 360
    u = 39.0
    gap = 4.0
    left = 1.5  # M column
    total = (22.5 + left) * u
    x0 = (W - total) / 2 + left * u
    y0 = 78.0
    defs = (g.lin("case", [(0, "#262a32", 1), (1, "#17191e", 1)]) +
            g.lin("cap", [(0, "#353a45", 1), (1, "#2a2e37", 1)]) +
            g.lin("capm", [(0, "#1c3b43", 1), (1, "#17303a", 1)]) +
            g.lin("bar", [(0, g.ACC, 0), (0.5, g.ACC, 0.9), (1, g.ACC, 0)], x2=1, y2=0) +
            g.rad("plate", [(0, "#0c0d10", 1), (1, "#101216", 1)], r=0.8) +
            '<filter id="sh" x="-5%" y="-5%" width="110%" height="120%"><feGaussianBlur stdDeviation="6"/></filter>')
    body = [f'<rect x="16" y="22" width="{W - 32}" height="{H - 30}" rx="18" fill="#000" fill-opacity="0.55" filter="url(#sh)"/>',
            g.rrect(10.5, 12.5, W - 21, H - 27, 16, fill="url(#case)", stroke="#3e4350", sw=1),
            f'<path d="M40 13.5h{W - 80}" stroke="#ffffff" stroke-opacity="0.10"/>',
            f'<rect x="200" y="{H - 16}" width="{W - 400}" height="2" rx="1" fill="url(#bar)"/>']
    # top strip: wordmark and lock indicators
    wm, _ = g.wordmark("ZORVEK", x0 - left * u + 2, 30, 16, "#aab1bf", gap=3.5)
    body.append(wm)
    for i, lbl in enumerate(("1", "A", "↓")):
        cx = x0 + 18.5 * u + i * 26 + 22
        body.append(f'<circle cx="{cx}" cy="38" r="3.2" fill="{g.ACC}" fill-opacity="{0.9 if i == 0 else 0.25}"/>'
                    f'<text x="{cx}" y="56" font-family="{g.FONT}" font-size="9" fill="#6d7482" text-anchor="middle">{lbl}</text>')
    # plate behind the keys
    px0 = x0 - left * u - 8
    body.append(g.rrect(px0, y0 - 8, total + 16 - gap, 6.5 * u + 16 - gap, 8, fill="url(#plate)", stroke="#000", sw=1,
                        extra='stroke-opacity="0.6"'))
    spots = []
    for idx, legend, kx, ky, kw, kh in keyboard_layout():
        x = x0 + kx * u
        y = y0 + ky * u
        w = kw * u - gap
        h = kh * u - gap
        spots.append({"index": idx, "x": round(x), "y": round(y), "w": round(w), "h": round(h), "legend": legend})
        fill = "url(#capm)" if legend.startswith("M") and idx >= 120 else "url(#cap)"
        body.append(g.rrect(x + 0.5, y + 0.5, w - 1, h - 1, 5, fill="#1d2026", stroke="#0b0c0f", sw=1))
        body.append(g.rrect(x + 3, y + 2, w - 6, h - 7, 4, fill=fill))
        body.append(f'<path d="M{x + 6} {y + 2.5}h{w - 12}" stroke="#ffffff" stroke-opacity="0.09"/>')
        if legend:
            small = len(legend) > 3
            fs = 8.5 if small else (10 if len(legend) == 3 else 12.5)
            col = g.ACC if idx in (16, 17, 110) or idx >= 120 else "#d0d5de"
            if small:
                tx, anchor = x + 7, "start"
                ty = y + 15
            else:
                tx, anchor = x + (w - 6) / 2 + 3, "middle"
                ty = y + (h - 7) / 2 + 2 + fs * 0.36
            body.append(f'<text x="{tx:.1f}" y="{ty:.1f}" font-family="{g.FONT}" font-size="{fs}" fill="{col}" '
                        f'text-anchor="{anchor}">{legend}</text>')
    g.svg("common/device/keyboard", W, H, "".join(body),
          "keyboard picture for the keyboard page (key rectangles: hotspots below)", scales="1", defs=defs)
    return spots


# ------------------------------------------------------------------ mouse
def bez(p, t):
    return tuple((1 - t) ** 3 * p[0][k] + 3 * (1 - t) ** 2 * t * p[1][k] + 3 * (1 - t) * t * t * p[2][k]
                 + t ** 3 * p[3][k] for k in (0, 1))


def mouse(g):
    W, H = 360, 520
    cx = W / 2
    defs = (g.lin("shell", [(0, "#2f333d", 1), (0.55, "#22252c", 1), (1, "#17191e", 1)]) +
            g.lin("btn", [(0, "#3a3f4b", 1), (1, "#2a2e37", 1)]) +
            g.rad("hi", [(0, "#ffffff", 0.10), (1, "#ffffff", 0)], cx=0.5, cy=0.35, r=0.5) +
            g.lin("side", [(0, "#3b404c", 1), (1, "#2a2e37", 1)], x2=1, y2=0) +
            '<filter id="sh" x="-20%" y="-10%" width="140%" height="130%"><feGaussianBlur stdDeviation="9"/></filter>' +
            '<filter id="gl" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="3"/></filter>')
    outline = ("M180 24 C 128 24, 94 56, 90 120 C 87 170, 100 214, 96 262 C 92 310, 70 356, 74 410 "
               "C 78 472, 128 506, 180 506 C 232 506, 282 472, 286 410 C 290 356, 268 310, 264 262 "
               "C 260 214, 273 170, 270 120 C 266 56, 232 24, 180 24 Z")
    body = [f'<path d="{outline}" transform="translate(0 10)" fill="#000" fill-opacity="0.6" filter="url(#sh)"/>',
            f'<path d="{outline}" fill="url(#shell)" stroke="#464c5a" stroke-width="1.5"/>']
    # main buttons (front part, split by the wheel groove)
    lbtn = "M176 28 C 132 30, 98 60, 95 124 C 93 150, 97 176, 100 204 C 120 212, 150 216, 172 218 L 172 150 C 166 146, 164 140, 164 132 L 164 70 C 164 60, 168 52, 176 50 Z"
    body.append(f'<path d="{lbtn}" fill="url(#btn)" stroke="#4d5362" stroke-width="1"/>')
    body.append(f'<path d="{lbtn}" transform="translate({W} 0) scale(-1 1)" fill="url(#btn)" stroke="#4d5362" stroke-width="1"/>')
    # palm highlight
    body.append('<ellipse cx="180" cy="330" rx="80" ry="140" fill="url(#hi)"/>')
    # wheel
    body.append(g.rrect(169, 64, 22, 64, 10, fill="#101216", stroke="#555c6b", sw=1))
    for i in range(9):
        y = 70 + i * 6.6
        body.append(f'<path d="M172 {y:.1f}h16" stroke="#6b7282" stroke-width="1.4" stroke-linecap="round"/>')
    body.append(f'<rect x="175" y="70" width="10" height="52" rx="5" fill="{g.ACC}" fill-opacity="0.10" filter="url(#gl)"/>')
    # DPI + / - and the profile button behind the wheel
    body.append(g.rrect(171, 140, 18, 18, 5, fill="#2b2f38", stroke="#555c6b", sw=1))
    body.append(g.rrect(171, 162, 18, 18, 5, fill="#2b2f38", stroke="#555c6b", sw=1))
    body.append('<path d="M176 149h8M180 145v8M176 171h8" stroke="#9aa1b0" stroke-width="1.4" stroke-linecap="round"/>')
    body.append('<circle cx="180" cy="198" r="8" fill="#2b2f38" stroke="#555c6b" stroke-width="1"/>')
    body.append('<path d="M183.2 196.2a3.6 3.6 0 1 0 .6 3.2M183.6 193.6v2.8h-2.8" fill="none" stroke="#9aa1b0" '
                'stroke-width="1.2" stroke-linecap="round" stroke-linejoin="round"/>')
    # left side: fire key and two thumb buttons; right side: two buttons
    side = [("M92 150 C 88 158, 87 170, 88 182 L 97 182 C 96 170, 96 160, 99 150 Z", "fire"),
            ("M94 232 C 90 246, 88 262, 88 276 L 98 276 C 98 262, 99 248, 101 232 Z", "fwd"),
            ("M86 286 C 83 300, 81 314, 80 328 L 90 328 C 91 314, 93 300, 96 286 Z", "back")]
    for d, _ in side:
        body.append(f'<path d="{d}" fill="url(#side)" stroke="#5a6171" stroke-width="1"/>')
    body.append(f'<path d="{side[0][0]}" fill="{g.RED}" fill-opacity="0.35"/>')
    for d, _ in side[1:]:
        body.append(f'<path d="{d}" transform="translate({W} 0) scale(-1 1)" fill="url(#side)" stroke="#5a6171" stroke-width="1"/>')
    # LED channel: a U-shaped strip around the rear half
    seg1 = ((104, 262), (100, 316), (80, 368), (86, 418))
    seg2 = ((86, 418), (92, 468), (136, 490), (180, 490))
    strip = ("M{} {} C {} {}, {} {}, {} {} C {} {}, {} {}, {} {}".format(*seg1[0], *seg1[1], *seg1[2], *seg1[3],
                                                                    *seg2[1], *seg2[2], *seg2[3]) +
             " C {} {}, {} {}, {} {} C {} {}, {} {}, {} {}".format(W - seg2[2][0], seg2[2][1], W - seg2[1][0], seg2[1][1],
                                                                 W - seg2[0][0], seg2[0][1], W - seg1[2][0], seg1[2][1],
                                                                 W - seg1[1][0], seg1[1][1], W - seg1[0][0], seg1[0][1]))
    body.append(f'<path d="{strip}" fill="none" stroke="#0c0d10" stroke-width="11" stroke-linecap="round"/>')
    body.append(f'<path d="{strip}" fill="none" stroke="{g.ACC}" stroke-opacity="0.22" stroke-width="6" stroke-linecap="round" filter="url(#gl)"/>')
    body.append(f'<path d="{strip}" fill="none" stroke="#ffffff" stroke-opacity="0.08" stroke-width="1" stroke-linecap="round"/>')
    # logo emblem on the palm
    body.append('<g transform="translate(158 350) scale(0.6875)">'
                f'<path d="{g.Z_MARK}" fill="#0f1114" stroke="#4a5060" stroke-width="1.5"/></g>')
    g.svg("common/device/mouse", W, H, "".join(body),
          "mouse picture (top view) for the mouse page (key and LED hotspots below)", scales="1", defs=defs)

    keys = [(0, "left button", 128, 110), (1, "right button", 232, 110), (2, "wheel / middle button", 180, 96),
            (3, "forward (left side, front)", 91, 254), (4, "back (left side, rear)", 87, 307),
            (5, "DPI +", 180, 149), (6, "DPI -", 180, 171), (7, "DPI cycle", 180, 198),
            (8, "game mode (right side, rear)", 273, 307), (9, "DPI shift (right side, front)", 269, 254),
            (10, "fire key (left side, red)", 92, 166)]
    # 15 LEDs in 7 bands from front to rear ("columns" of the lighting engine: column c holds
    # LEDs c and 13 - c, column 6 LEDs 6, 14 and 7): 0..6 down the left strip, 7..13 up the
    # right strip (mirrored), 14 at the rear centre.
    pts = [bez(sg, i / 200) for sg in (seg1, seg2) for i in range(201)]
    dist = [0.0]
    for p, q in zip(pts, pts[1:]):
        dist.append(dist[-1] + math.hypot(q[0] - p[0], q[1] - p[1]))
    left_side = []
    for i in range(7):
        target = dist[-1] * (i + 0.3) / 7.3
        j = min(range(len(dist)), key=lambda k: abs(dist[k] - target))
        left_side.append((round(pts[j][0]), round(pts[j][1])))
    leds = [(c, c, x, y) for c, (x, y) in enumerate(left_side)]
    leds += [(13 - c, c, W - x, y) for c, (x, y) in enumerate(left_side)]
    leds.append((14, 6, round(pts[-1][0]), round(pts[-1][1])))
    leds.sort()
    return ([{"index": i, "name": nme, "cx": x, "cy": y} for i, nme, x, y in keys],
            [{"index": i, "column": c, "cx": x, "cy": y} for i, c, x, y in leds])


def mousepad(g):
    W, H = 600, 340
    defs = (g.lin("pad", [(0, "#23262e", 1), (1, "#181a1f", 1)]) +
            '<pattern id="weave" width="6" height="6" patternUnits="userSpaceOnUse">'
            '<path d="M0 0h3v3H0zM3 3h3v3H3z" fill="#ffffff" fill-opacity="0.018"/></pattern>' +
            '<filter id="sh" x="-10%" y="-10%" width="120%" height="130%"><feGaussianBlur stdDeviation="8"/></filter>' +
            '<filter id="gl" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="3"/></filter>')
    x0, y0, x1, y1 = 24, 30, 576, 316
    body = [g.rrect(x0 + 4, y0 + 10, x1 - x0 - 8, y1 - y0, 22, fill="#000", extra='fill-opacity="0.6" filter="url(#sh)"'),
            g.rrect(x0, y0, x1 - x0, y1 - y0, 20, fill="#0e0f12", stroke="#3e4350", sw=1),
            g.rrect(x0 + 6, y0 + 6, x1 - x0 - 12, y1 - y0 - 12, 15, stroke=g.ACC, sw=5,
                    extra='stroke-opacity="0.25" filter="url(#gl)"'),
            g.rrect(x0 + 6, y0 + 6, x1 - x0 - 12, y1 - y0 - 12, 15, stroke="#ffffff", sw=1, extra='stroke-opacity="0.10"'),
            g.rrect(x0 + 11, y0 + 11, x1 - x0 - 22, y1 - y0 - 22, 11, fill="url(#pad)"),
            g.rrect(x0 + 11, y0 + 11, x1 - x0 - 22, y1 - y0 - 22, 11, fill="url(#weave)"),
            # control pod with cable at the top right
            g.rrect(470, 14, 80, 22, 8, fill="#2a2e37", stroke="#4a5060", sw=1),
            f'<circle cx="537" cy="25" r="5" fill="none" stroke="{g.ACC}" stroke-width="1.5"/>',
            '<path d="M482 14v-6c0-4 3-6 7-6h60" fill="none" stroke="#3a3f4b" stroke-width="5" stroke-linecap="round"/>']
    wm, wlen = g.wordmark("ZORVEK", 0, 0, 14, "#ffffff", gap=3.5)
    body.append(f'<g transform="translate({(W - wlen) / 2:.0f} {y1 - 46})" opacity="0.16">{wm}</g>')
    g.svg("common/device/mousepad", W, H, "".join(body),
          "mouse pad picture for the pad page (LED hotspots below)", scales="1", defs=defs)
    # LEDs c (top, left to right) and 13 - c (bottom, same column); 14 on the right edge
    leds = []
    for c in range(7):
        x = round(x0 + 45 + c * (x1 - x0 - 110) / 6)
        leds.append((c, c, x, y0 + 8))
        leds.append((13 - c, c, x, y1 - 8))
    leds.append((14, 6, x1 - 8, (y0 + y1) // 2))
    leds.sort()
    return [{"index": i, "column": c, "cx": x, "cy": y} for i, c, x, y in leds]


def headset(g):
    W, H = 360, 360
    defs = (g.lin("shell", [(0, "#30343e", 1), (1, "#1a1c22", 1)]) +
            g.lin("band", [(0, "#3a3f4b", 1), (1, "#23262e", 1)]) +
            g.rad("cup", [(0, "#2c3039", 1), (1, "#17191e", 1)], r=0.6) +
            '<filter id="sh" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="8"/></filter>' +
            '<filter id="gl" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="3"/></filter>')
    body = ['<ellipse cx="180" cy="330" rx="130" ry="12" fill="#000" fill-opacity="0.5" filter="url(#sh)"/>',
            # headband
            '<path d="M64 200 C 56 90, 120 34, 180 34 C 240 34, 304 90, 296 200" fill="none" stroke="#0e0f12" stroke-width="26" stroke-linecap="round"/>',
            '<path d="M64 200 C 56 90, 120 34, 180 34 C 240 34, 304 90, 296 200" fill="none" stroke="url(#band)" stroke-width="22" stroke-linecap="round"/>',
            '<path d="M84 120 C 110 70, 150 52, 180 52 C 210 52, 250 70, 276 120" fill="none" stroke="#ffffff" stroke-opacity="0.08" stroke-width="1.5"/>',
            '<path d="M92 96 C 120 64, 150 58, 180 58 C 210 58, 240 64, 268 96" fill="none" stroke="#555c6b" stroke-width="1" stroke-dasharray="2 4"/>']
    for cx in (78, 282):
        body += [g.rrect(cx - 12, 150, 24, 40, 6, fill="#2a2e37", stroke="#4a5060", sw=1),
                 f'<ellipse cx="{cx}" cy="246" rx="58" ry="74" fill="url(#cup)" stroke="#4a5060" stroke-width="1.5"/>',
                 f'<ellipse cx="{cx}" cy="246" rx="44" ry="58" fill="none" stroke="{g.ACC}" stroke-opacity="0.28" stroke-width="6" filter="url(#gl)"/>',
                 f'<ellipse cx="{cx}" cy="246" rx="44" ry="58" fill="none" stroke="#0c0d10" stroke-width="2"/>',
                 f'<ellipse cx="{cx}" cy="246" rx="30" ry="42" fill="#15171c" stroke="#3a3f4b" stroke-width="1"/>']
    body.append('<g transform="translate(260 228) scale(0.6875)">'
                f'<path d="{g.Z_MARK}" fill="#0f1114" stroke="#4a5060" stroke-width="1.5"/></g>')
    # microphone boom from the left cup
    body += ['<path d="M48 290 C 40 320, 70 340, 120 338" fill="none" stroke="#0e0f12" stroke-width="9" stroke-linecap="round"/>',
             '<path d="M48 290 C 40 320, 70 340, 120 338" fill="none" stroke="#3a3f4b" stroke-width="6" stroke-linecap="round"/>',
             g.rrect(116, 331, 22, 14, 6, fill="#2a2e37", stroke="#4a5060", sw=1),
             f'<circle cx="133" cy="338" r="2.2" fill="{g.RED}"/>']
    g.svg("common/device/headset", W, H, "".join(body),
          "headset picture for the headset page (LED hotspots below)", scales="1", defs=defs)
    leds = []
    for i in range(6):  # left cup ring 0..5 (clockwise from the top), top of the band 6, right ring 7..12
        a = -math.pi / 2 + i * 2 * math.pi / 6
        leds.append((i, 78 + round(44 * math.cos(a)), 246 + round(58 * math.sin(a))))
    leds.append((6, 180, 34))
    for i in range(6):
        a = -math.pi / 2 + i * 2 * math.pi / 6
        leds.append((7 + i, 282 + round(44 * math.cos(a)), 246 + round(58 * math.sin(a))))
    return [{"index": i, "cx": x, "cy": y} for i, x, y in leds]


def make(g):
    kb = keyboard(g)
    mk, ml = mouse(g)
    pad = mousepad(g)
    hs = headset(g)
    with open(os.path.join(HERE, "hotspots.json"), "w", encoding="utf-8") as f:
        json.dump({"keyboard": {"image": "common/device/keyboard.png", "keys": kb},
                   "mouse": {"image": "common/device/mouse.png", "keys": mk, "leds": ml},
                   "mousepad": {"image": "common/device/mousepad.png", "leds": pad},
                   "headset": {"image": "common/device/headset.png", "leds": hs}},
                  f, ensure_ascii=False, indent=1)
        f.write("\n")
