#!/usr/bin/env python3
"""Writes the program's SVG pictures into resources/pictures/.

The pictures are drawn here, as code, so that the frames of an animation stay the same
drawing turned step by step and every picture keeps one palette. Run it from anywhere:
    python3 tools/draw_pictures.py
and commit the SVG files it writes.
"""
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "pictures")

# palette: dark grey outlines, metal greys, clear safety colours
OUT = "#3a3f45"
METAL = "#8a949e"
METAL_L = "#c3cad1"
METAL_XL = "#e9edf1"
DARK = "#2e3338"
BLACK = "#1c1f22"
RED = "#d32f2f"
RED_OFF = "#6b2723"
GREEN = "#43a047"
GREEN_OFF = "#27502a"
YELLOW = "#fbc02d"
YELLOW_OFF = "#6e5a22"
AMBER = "#f57c00"
WATER = "#4f9ad8"
LIME = "#7ee04a"
WOOD = "#c89b62"
WOOD_D = "#8d6534"
CARD = "#d9a35f"
DISABLED = "#9aa1a8"
WHITE = "#ffffff"

written = []


def save(area, name, w, h, body, bg=None):
    path = os.path.join(ROOT, area, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    back = f'<rect width="{w}" height="{h}" fill="{bg}"/>\n' if bg else ""
    with open(path, "w", encoding="utf-8") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        f.write(back)
        f.write(body.strip() + "\n</svg>\n")
    written.append(path)


def r(x, y, w, h, fill, stroke=OUT, sw=1, rx=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    rr = f' rx="{rx}"' if rx else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}"{rr} fill="{fill}"{st}{extra}/>\n'


def c(cx, cy, rad, fill, stroke=OUT, sw=1, extra=""):
    st = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{rad}" fill="{fill}"{st}{extra}/>\n'


def line(x1, y1, x2, y2, stroke=OUT, sw=1, cap="round", extra=""):
    return (f'<line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" stroke="{stroke}" '
            f'stroke-width="{sw}" stroke-linecap="{cap}"{extra}/>\n')


def path(d, fill="none", stroke=OUT, sw=1, extra=""):
    st = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{st}{extra}/>\n'


def poly(points, fill, stroke=OUT, sw=1):
    pts = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
    st = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return f'<polygon points="{pts}" fill="{fill}"{st}/>\n'


def text(x, y, s, size, fill=OUT, anchor="middle", weight="bold"):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans, Arial, sans-serif" font-size="{size}" '
            f'font-weight="{weight}" fill="{fill}" text-anchor="{anchor}">{s}</text>\n')


def rot(cx, cy, rad, deg):
    a = math.radians(deg)
    return cx + rad * math.sin(a), cy - rad * math.cos(a)


def g(body, transform):
    return f'<g transform="{transform}">\n{body}</g>\n'


def screw(x, y, rad=2.5):
    return c(x, y, rad, METAL_L) + line(x - rad * 0.6, y, x + rad * 0.6, y, OUT, 0.8)


# ------------------------------------------------------------------ common


def lamp(colour_on, colour_off, state):
    """Round pilot lamp seen from the front, 25 x 25."""
    s = r(0.5, 0.5, 24, 24, METAL_L, OUT, 1, rx=4)
    s += c(12.5, 12.5, 10.5, DARK, OUT, 1)
    if state == "on":
        s += c(12.5, 12.5, 8.5, colour_on, OUT, 0.8)
        s += c(12.5, 12.5, 5, WHITE, None, extra=' fill-opacity="0.28"')
        s += c(9.5, 9, 2.2, WHITE, None, extra=' fill-opacity="0.75"')
    elif state == "off":
        s += c(12.5, 12.5, 8.5, colour_off, OUT, 0.8)
        s += c(9.5, 9, 1.8, WHITE, None, extra=' fill-opacity="0.25"')
    else:
        s += c(12.5, 12.5, 8.5, DISABLED, OUT, 0.8)
        s += line(8, 17, 17, 8, "#7d848b", 1.4)
    return s


def common():
    for name, on, off in (("red", RED, RED_OFF), ("green", GREEN, GREEN_OFF), ("yellow", YELLOW, YELLOW_OFF)):
        for st in ("disabled", "off", "on"):
            save("common", f"lamp_{name}_{st}", 25, 25, lamp(on, off, st))

    # emergency mushroom, side view, 39 x 39: 0 released (ON), 1 latched down (OFF)
    for idx, pressed in ((0, False), (1, True)):
        s = r(0.5, 0.5, 38, 38, YELLOW, OUT, 1, rx=3)
        s += r(9, 29, 21, 7, BLACK, OUT, 1, rx=1)            # housing
        top = 11 if pressed else 3
        if not pressed:
            s += r(16, 19, 7, 10, METAL, OUT, 1)               # stem shows while released
        s += path(f"M4 {top + 15} Q4 {top} 19.5 {top} Q35 {top} 35 {top + 15} Z", RED, OUT, 1.2)
        s += r(4, top + 15, 31, 3, "#a32222", OUT, 1)
        s += text(19.5, top + 12, "OFF" if pressed else "ON", 7.5, WHITE)
        if pressed:
            s += line(7, 37, 32, 37, BLACK, 1.2)
        save("common", f"seta_{idx}", 39, 39, s)

    # valve on a pipe, 56 x 44: 0 closed (red), 1 open (green, water passing)
    for idx, opened in ((0, False), (1, True)):
        save("common", f"valvula_{idx}", 56, 44, valve(56, 44, opened))

    # detector with its contact, 46 x 16: drawing A (0 open, 1 closed), drawing B mirrored
    for idx, (mirror, closed) in enumerate(((False, False), (False, True), (True, False), (True, True))):
        s = detector(closed)
        if mirror:
            s = g(s, "translate(46 0) scale(-1 1)")
        save("common", f"detector_{idx}", 46, 16, s)

    # direction arrows of a conveyor, 40 x 10, pictures per lamp state
    for direction in ("left", "right"):
        for st, fill in (("disabled", DISABLED), ("off", GREEN_OFF), ("on", LIME)):
            pts = [(1, 5), (11, 0.8), (11, 3), (39, 3), (39, 7), (11, 7), (11, 9.2)]
            if direction == "right":
                pts = [(40 - x, y) for x, y in pts]
            save("common", f"frecha_{direction}_{st}", 40, 10, poly(pts, fill, OUT, 0.8))

    # lamp stripe of a panel key, 30 x 5: 0 off, 1 lit
    save("common", "lampada_rect_0", 30, 5, r(0.5, 0.5, 29, 4, "#5b4a1c", OUT, 1))
    save("common", "lampada_rect_1", 30, 5, r(0.5, 0.5, 29, 4, YELLOW, OUT, 1))

    # push buttons, 40 x 40, front view
    for name, cap, mark in (("pulsador_verde", GREEN, "I"), ("pulsador_vermello", RED, "O"),
                            ("pulsador_negro", BLACK, "R")):
        s = r(0.5, 0.5, 39, 39, METAL_L, OUT, 1, rx=4)
        s += screw(5, 5) + screw(35, 5) + screw(5, 35) + screw(35, 35)
        s += c(20, 20, 14, DARK, OUT, 1)
        s += c(20, 20, 11, cap, OUT, 1)
        s += text(20, 24.5, mark, 12, WHITE)
        save("common", name, 40, 40, s)

    # roller-lever limit switch, 20 x 24 (drawing only)
    s = r(3, 8, 14, 15, "#d9b310", OUT, 1, rx=1.5)
    s += r(6, 12, 8, 7, DARK, None)
    s += line(10, 8, 15, 2.5, OUT, 1.6)
    s += c(15.5, 3, 2.5, METAL_L, OUT, 1)
    save("common", "final_carreira", 20, 24, s)

    # background of the windows: flat, with a faint grid
    s = ""
    for x in range(0, 1025, 32):
        s += line(x, 0, x, 768, "#e2e7ec", 1, "butt")
    for y in range(0, 769, 32):
        s += line(0, y, 1024, y, "#e2e7ec", 1, "butt")
    save("common", "fondo", 1024, 768, s, bg="#eef2f6")


def valve(w, h, opened):
    """Pipe valve with its actuator; scaled from a 56 x 44 drawing."""
    sx, sy = w / 56, h / 44
    s = r(0, 27, 56, 10, WATER if opened else METAL_XL, OUT, 1)                 # pipe
    s += r(0, 25, 5, 14, METAL, OUT, 1) + r(51, 25, 5, 14, METAL, OUT, 1)      # flanges
    fill = GREEN if opened else RED
    s += poly([(14, 22), (28, 32), (14, 42)], fill, OUT, 1.2)
    s += poly([(42, 22), (28, 32), (42, 42)], fill, OUT, 1.2)
    s += line(28, 32, 28, 14, OUT, 2)
    s += r(17, 2, 22, 12, METAL_L, OUT, 1, rx=2)                                 # actuator
    s += line(21, 8, 35, 8, OUT, 1)
    if opened:
        s += line(2, 32, 12, 32, WHITE, 1.2) + line(44, 32, 54, 32, WHITE, 1.2)
    return g(s, f"scale({sx:.4f} {sy:.4f})")


def detector(closed):
    """Photo detector at the left, its contact at the right; 46 x 16."""
    s = r(0.5, 2.5, 18, 11, DARK, OUT, 1, rx=2)
    s += c(14, 8, 3, "#b8e0ff" if closed else "#4b5863", OUT, 0.8)
    s += c(5, 8, 2, LIME if closed else GREEN_OFF, None)
    # contact: two terminals and a blade
    s += line(22, 12, 27, 12, OUT, 1.4) + line(39, 12, 44, 12, OUT, 1.4)
    s += c(27, 12, 1.4, WHITE, OUT, 1) + c(39, 12, 1.4, WHITE, OUT, 1)
    if closed:
        s += line(27, 12, 39, 11, GREEN, 2)
    else:
        s += line(27, 12, 38, 4, OUT, 1.6)
    return s


# ------------------------------------------------------------------ trainer panels


def contact(x, top, bottom, closed):
    s = line(x, top - 4, x, top, OUT, 1.4) + line(x, bottom, x, bottom + 4, OUT, 1.4)
    s += c(x, top, 1.6, WHITE, OUT, 1) + c(x, bottom, 1.6, WHITE, OUT, 1)
    if closed:
        s += line(x, top, x, bottom, GREEN, 2.4)
    else:
        s += line(x, bottom, x - 7, top + 2, OUT, 1.8)
    return s


def panel_inputs():
    # 20 x 70: 0 switch open, 1 push button at rest, 2 switch closed, 3 push button actuated
    for idx, kind, on in ((0, "switch", False), (1, "push", False), (2, "switch", True), (3, "push", True)):
        s = r(0.5, 0.5, 19, 69, METAL_XL, OUT, 1, rx=2)
        if kind == "switch":
            s += r(3, 14, 14, 22, DARK, OUT, 1, rx=2)
            s += c(10, 25, 3, METAL, OUT, 1)
            if on:
                s += line(10, 25, 10, 41, METAL_L, 3.2) + c(10, 42, 2.6, METAL_L, OUT, 1)
                s += text(10, 21, "1", 6.5, WHITE)
            else:
                s += line(10, 25, 10, 9, METAL_L, 3.2) + c(10, 8, 2.6, METAL_L, OUT, 1)
                s += text(10, 34.5, "0", 6.5, WHITE)
        else:
            top = 12 if on else 3
            s += r(4, 30, 12, 7, DARK, OUT, 1)                            # bezel
            if on:
                s += path("M7 25 l6 1.5 l-6 1.5 l6 1.5", "none", OUT, 0.9)
            else:
                s += path("M7 15 l6 3 l-6 3 l6 3 l-6 3 l6 2", "none", OUT, 0.9)
                s += line(10, 11, 10, 30, METAL, 1.4)
            s += r(3, top, 14, 8, GREEN, OUT, 1, rx=3)                     # cap
            s += r(7, top + 8, 6, 22 - top, METAL, OUT, 0.8)
        s += contact(10, 52, 63, on)
        save("panels", f"entrada_{idx}", 20, 70, s)


def terminals(x, y, n, pitch, rad=3.2, fill=METAL_L):
    s = ""
    for i in range(n):
        cx = x + i * pitch
        s += c(cx, y, rad, fill, OUT, 0.9) + line(cx - rad * 0.6, y - rad * 0.6, cx + rad * 0.6, y + rad * 0.6, OUT, 0.8)
    return s


def window(x, y, w, h):
    return r(x, y, w, h, "#20252a", OUT, 1, rx=1.5)


def plc(name, w, h, body):
    save("plc", name, w, h, body)


def plcs():
    # compact CPU, 347 x 315; indicators: inputs y 113, x 186..329; outputs y 195, x 122..290
    s = r(10.5, 30.5, 326, 254, "#d5dadf", OUT, 1.5, rx=6)
    s += r(20, 40, 306, 36, "#b5bcc3", OUT, 1, rx=3) + terminals(36, 58, 15, 19)
    s += r(20, 238, 306, 36, "#b5bcc3", OUT, 1, rx=3) + terminals(36, 256, 15, 19)
    s += r(20, 86, 86, 142, "#c6ccd2", OUT, 1, rx=3)
    s += window(180, 106, 156, 22) + window(116, 188, 184, 22)
    s += text(258, 101, "DI", 9) + text(208, 222, "DQ", 9) + text(126, 222, "AQ", 8)
    for i, lab in enumerate(("RUN", "ERR", "MAINT")):
        s += r(32, 98 + i * 16, 10, 6, GREEN_OFF if i else GREEN, OUT, 0.8) + text(48, 104 + i * 16, lab, 8, OUT, "start")
    s += r(32, 160, 40, 30, DARK, OUT, 1, rx=2) + r(40, 168, 24, 14, "#0e1012", None)   # network port
    s += text(63, 215, "CPU", 14, "#5b636b")
    plc("s7_1200", 347, 315, s)

    # modular rack, 302 x 315; input column x 203, output column x 291; rows y 29..285
    s = r(0.5, 300, 301, 10, METAL, OUT, 1)                                           # rail
    s += r(2, 10, 62, 290, "#b9c0c7", OUT, 1.2, rx=3)                                 # supply
    s += c(33, 60, 8, DARK, OUT, 1) + text(33, 90, "PS", 10) + r(24, 110, 18, 10, GREEN, OUT, 1)
    s += r(66, 10, 110, 290, "#cdd3d9", OUT, 1.2, rx=3)                               # CPU
    s += r(80, 30, 40, 60, "#aab1b8", OUT, 1) + c(100, 60, 9, METAL_L, OUT, 1) + line(100, 53, 100, 67, OUT, 2)
    for i, lab in enumerate(("SF", "DC5V", "RUN", "STOP")):
        s += r(132, 30 + i * 14, 8, 6, (RED_OFF, GREEN, GREEN, YELLOW_OFF)[i], OUT, 0.8) + text(144, 36 + i * 14, lab, 7, OUT, "start")
    s += text(120, 130, "CPU", 14, "#5b636b")
    s += r(178, 10, 60, 290, "#d5dadf", OUT, 1.2, rx=3) + r(240, 10, 60, 290, "#d5dadf", OUT, 1.2, rx=3)
    s += window(198, 24, 18, 106) + window(198, 181, 18, 106)
    s += window(286, 24, 13, 106) + window(286, 181, 13, 106)
    s += text(207, 145, "DI", 9) + text(266, 145, "DO", 9)
    s += terminals(188, 30, 1, 1) + terminals(252, 30, 1, 1)
    plc("s7_300", 302, 315, s)

    # logic module, 258 x 315; inputs 15 x 15 at y 116, x 8..142; outputs y 172, x 8..94
    s = r(0.5, 10.5, 250, 290, "#dfe3e7", OUT, 1.5, rx=6)
    s += r(6, 18, 238, 22, "#c3c9cf", OUT, 1) + terminals(18, 29, 10, 23)
    s += r(6, 270, 238, 22, "#c3c9cf", OUT, 1) + terminals(18, 281, 10, 23)
    s += r(40, 50, 170, 52, "#8fa08a", OUT, 1.2, rx=2)                                # display
    s += r(46, 56, 158, 40, "#a9bba3", None)
    s += window(4, 112, 144, 23) + window(4, 168, 93, 23)
    s += text(160, 128, "I", 10, OUT, "start") + text(104, 184, "Q", 10, OUT, "start")
    for dx, dy in ((0, -14), (0, 14), (-14, 0), (14, 0)):
        s += c(190 + dx, 190 + dy, 6, METAL_L, OUT, 1)
    s += c(150, 235, 6, METAL_L, OUT, 1) + c(225, 235, 6, METAL_L, OUT, 1)
    plc("logo", 258, 315, s)

    # compact CPU with two terminal blocks, 373 x 315; inputs y 87..102, x 140..338; outputs y 213..228
    s = r(0.5, 20.5, 372, 270, "#cfd4d9", OUT, 1.5, rx=5)
    s += r(10, 30, 352, 40, "#b3bac1", OUT, 1, rx=2) + terminals(26, 50, 18, 19)
    s += r(10, 240, 352, 40, "#b3bac1", OUT, 1, rx=2) + terminals(26, 260, 18, 19)
    s += window(134, 82, 210, 26) + window(167, 208, 188, 26)
    s += text(120, 100, "IN", 9, OUT, "end") + text(153, 226, "OUT", 9, OUT, "end")
    for i, lab in enumerate(("POWER", "RUN", "ERR", "COMM")):
        s += r(24, 90 + i * 16, 9, 6, (GREEN, GREEN, RED_OFF, YELLOW_OFF)[i], OUT, 0.8) + text(38, 96 + i * 16, lab, 7.5, OUT, "start")
    s += r(24, 160, 70, 34, DARK, OUT, 1, rx=2) + r(34, 168, 22, 16, "#0e1012", None) + r(62, 168, 22, 16, "#0e1012", None)
    plc("omron", 373, 315, s)

    # emulated controller, 400 x 315; inputs y 43..51, x 33..371; outputs y 262..270, x 126..349
    s = r(0.5, 10.5, 398, 292, "#d3d8dd", OUT, 1.5, rx=6)
    s += r(10, 18, 380, 14, "#b3bac1", OUT, 1) + terminals(30, 25, 18, 19, 2.8)
    s += window(28, 38, 350, 19) + window(120, 257, 236, 19)
    s += r(10, 282, 380, 14, "#b3bac1", OUT, 1) + terminals(130, 289, 12, 19, 2.8)
    s += r(60, 90, 280, 130, "#c3c9cf", OUT, 1, rx=4)
    for k in range(8):
        s += line(80, 110 + k * 14, 320, 110 + k * 14, "#aab1b8", 1, "butt")
    s += text(200, 170, "PLC", 26, "#7a838c")
    s += text(26, 52, "I", 10, OUT, "end") + text(114, 271, "Q", 10, OUT, "end")
    plc("visualplc", 400, 315, s)

    # modular controller on a rail, 580 x 315
    s = r(0.5, 290, 579, 12, METAL, OUT, 1)
    s += r(2, 10, 300, 282, "#d0d5da", OUT, 1.5, rx=4)                                # CPU
    s += window(114, 82, 22, 118)
    s += text(108, 95, "PWR", 7, OUT, "end") + text(108, 106, "RUN", 7, OUT, "end") + text(108, 195, "ETH", 7, OUT, "end")
    s += r(20, 30, 70, 40, "#b3bac1", OUT, 1) + terminals(32, 50, 4, 16)
    s += r(160, 120, 60, 44, DARK, OUT, 1, rx=2) + r(170, 128, 40, 28, "#0e1012", None)
    s += r(20, 230, 260, 44, "#b3bac1", OUT, 1) + terminals(36, 252, 12, 20)
    s += r(306, 10, 90, 282, "#dde1e5", OUT, 1.2, rx=3)
    s += r(398, 10, 80, 282, "#dde1e5", OUT, 1.2, rx=3)
    s += window(412, 82, 48, 60) + window(412, 177, 48, 48)
    s += text(436, 76, "IN", 8) + text(436, 171, "OUT", 8)
    s += r(480, 10, 98, 282, "#dde1e5", OUT, 1.2, rx=3) + window(556, 12, 22, 22)
    s += text(529, 50, "AI/AO", 8)
    for x in (326, 418, 500):
        s += terminals(x, 260, 3, 22)
    plc("schneider", 580, 315, s)

    # compact controller, 580 x 315; input shapes y 138, x 413..590; outputs y 151, x 464..590
    s = r(0.5, 20.5, 579, 262, "#d6dbe0", OUT, 1.5, rx=5)
    s += r(10, 30, 560, 36, "#b9c0c7", OUT, 1, rx=2) + terminals(28, 48, 28, 20)
    s += r(10, 236, 560, 36, "#b9c0c7", OUT, 1, rx=2) + terminals(28, 254, 28, 20)
    s += window(405, 132, 174, 32)
    s += text(400, 146, "IN", 8, OUT, "end") + text(459, 160, "OUT", 8, OUT, "end")
    for i, lab in enumerate(("PWR", "RUN", "ERR")):
        s += r(30, 90 + i * 16, 9, 6, (GREEN, GREEN, RED_OFF)[i], OUT, 0.8) + text(44, 96 + i * 16, lab, 7.5, OUT, "start")
    s += r(30, 160, 60, 34, DARK, OUT, 1, rx=2) + r(40, 168, 40, 18, "#0e1012", None)
    s += r(140, 90, 200, 110, "#c9cfd5", OUT, 1, rx=3)
    plc("schneider_m221", 580, 315, s)

    # industrial PC running the soft controller, with an I/O block; 302 x 315
    s = r(0.5, 300, 301, 10, METAL, OUT, 1)
    s += r(2, 10, 180, 290, "#c9cfd5", OUT, 1.5, rx=4)
    s += r(14, 24, 156, 110, DARK, OUT, 1, rx=2) + r(20, 30, 144, 98, "#3e6d94", None)
    for k in range(6):
        s += path(f"M30 {44 + k * 12} h{60 + (k * 37) % 70}", "none", "#9cc3e4", 3)
    for k in range(7):
        s += line(30, 160 + k * 10, 150, 160 + k * 10, "#9aa1a8", 2, "butt")
    s += r(30, 240, 40, 26, DARK, OUT, 1, rx=2) + r(80, 240, 40, 26, DARK, OUT, 1, rx=2)
    s += r(186, 10, 114, 290, "#dde1e5", OUT, 1.2, rx=3)
    s += window(210, 25, 18, 132) + window(282, 25, 18, 132)
    s += window(210, 171, 18, 132) + window(282, 171, 18, 132)
    s += text(255, 95, "IN", 9) + text(255, 240, "OUT", 9)
    plc("codesys", 302, 315, s)


# ------------------------------------------------------------------ plants


def cart():
    # the hall behind the track, 633 x 199; stations under the chutes at x 39, 194, 359, 529
    s = r(0, 0, 633, 199, "#e4e8ec", None)
    s += r(0, 0, 633, 18, "#b5bcc3", None) + line(0, 18, 633, 18, OUT, 1.5)
    for x in range(0, 633, 60):
        s += line(x, 18, x, 150, "#d2d8de", 2, "butt")
    for i, x in enumerate((39, 194, 359, 529)):
        cx = x + 5
        s += r(cx - 40, 18, 80, 40, METAL_L, OUT, 1.2)                     # hopper
        s += poly([(cx - 40, 58), (cx + 40, 58), (cx + 12, 92), (cx - 12, 92)], METAL, OUT, 1.2)
        s += r(cx - 8, 92, 16, 14, DARK, OUT, 1)                             # gate
        s += line(cx, 110, cx, 138, "#b0b6bc", 1, "butt", ' stroke-dasharray="3 3"')
        s += r(cx - 16, 150, 32, 12, YELLOW, OUT, 1) + path(f"M{cx - 16} 162 l8 -12 M{cx - 4} 162 l8 -12 M{cx + 8} 162 l8 -12", "none", BLACK, 2)
    s += r(0, 186, 633, 13, "#9aa1a8", None) + line(0, 186, 633, 186, OUT, 1.2)
    save("plants/vagoneta", "fondo", 633, 199, s)
    # proximity sensor under the track, 10 x 32: threaded body with two nuts, a housing the
    # sensor's lamp sits on (y 18..28) and the sensing face
    s = r(2, 0.5, 6, 17, METAL_L, OUT, 1) + r(0.5, 3, 9, 3, METAL, OUT, 0.8) + r(0.5, 11, 9, 3, METAL, OUT, 0.8)
    s += r(0.5, 17, 9, 12, DARK, OUT, 1, rx=1) + r(1.5, 29, 7, 2.5, "#1e6fbf", OUT, 0.8)
    save("plants/vagoneta", "detector", 10, 32, s)


def tree(season):
    s = r(118, 150, 20, 96, "#7a5230", OUT, 2, rx=3)
    s += path("M128 170 L96 128 M128 186 L164 138 M128 160 L128 112", "none", "#7a5230", 7)
    s += path("M100 246 h56", "none", OUT, 2)
    if season == "winter":
        s += path("M96 128 l-14 -18 M96 128 l-4 -22 M164 138 l14 -20 M164 138 l2 -24 M128 112 l-12 -20 M128 112 l12 -22",
                  "none", "#7a5230", 4)
        for x, y in ((80, 108), (92, 104), (178, 116), (166, 112), (116, 90), (140, 88)):
            s += c(x, y, 5, WHITE, OUT, 1)
        s += path("M40 246 Q128 228 216 246 Z", WHITE, OUT, 2)
        return s
    crown = {"spring": "#7cc46a", "summer": "#2e8b3e", "autumn": "#d9822b"}[season]
    for cx, cy, rad in ((128, 96, 62), (82, 120, 42), (174, 120, 42), (104, 62, 40), (152, 62, 40)):
        s += c(cx, cy, rad, crown, OUT, 2)
    if season == "spring":
        for x, y in ((96, 80), (150, 70), (120, 110), (170, 116), (80, 122), (130, 50), (110, 60), (160, 96)):
            s += c(x, y, 6, "#f4b6c8", OUT, 1)
    if season == "autumn":
        for x, y in ((60, 200), (200, 190), (176, 226), (84, 232)):
            s += path(f"M{x} {y} q6 -8 12 0 q-6 8 -12 0 Z", "#b5531c", OUT, 1)
    if season == "summer":
        for x, y in ((100, 100), (148, 84), (128, 126)):
            s += c(x, y, 5, RED, OUT, 1)
    return s


def traffic():
    for idx, season in enumerate(("spring", "summer", "autumn", "winter")):
        save("plants/semaforo", f"arbore_{idx}", 256, 256, tree(season))
    # road arrows, painted white on the tarmac, 24 x 48 (straight) and 40 x 48 (turn)
    s = poly([(12, 1), (23, 16), (16, 16), (16, 47), (8, 47), (8, 16), (1, 16)], WHITE, "#80858a", 1)
    save("plants/semaforo", "frecha_recta", 24, 48, s)
    s = path("M8 47 V24 Q8 14 18 14 H28 V6 L39 18 L28 30 V22 H18 Q16 22 16 24 V47 Z", WHITE, "#80858a", 1)
    save("plants/semaforo", "frecha_xiro", 40, 48, s)
    # pedestrian lamps, 25 x 25: standing figure in red, walking figure in green
    stand = "M12.5 5.5 m-2 0 a2 2 0 1 0 4 0 a2 2 0 1 0 -4 0 M10 9 h5 l1 7 h-2 l-0.5 5 h-2 l-0.5 -5 h-2 Z"
    walk = "M13.5 5 m-2 0 a2 2 0 1 0 4 0 a2 2 0 1 0 -4 0 M11 9 l4 0 l2 5 l-1.6 0.6 l-1.4 -3 l-0.6 3.4 l2.6 5 l-2 1 l-2.6 -4.6 l-2 4.6 l-2 -0.8 l2.4 -5.6 l0.6 -3.6 l-1.4 2 l-1.6 -1 Z"
    for name, fig, on, off in (("peon_vermello", stand, RED, RED_OFF), ("peon_verde", walk, GREEN, GREEN_OFF)):
        for st in ("disabled", "off", "on"):
            s = r(0.5, 0.5, 24, 24, BLACK, OUT, 1, rx=3)
            colour = {"on": on, "off": off, "disabled": "#4d5257"}[st]
            s += path(fig, colour, None)
            save("plants/semaforo", f"{name}_{st}", 25, 25, s)
    # flashing amber lamp with a turn warning, 25 x 25
    for st in ("disabled", "off", "on"):
        s = lamp(AMBER, "#6a3a10", st)
        if st != "disabled":
            s += poly([(12.5, 7), (18, 17), (7, 17)], "none", BLACK if st == "on" else "#3a2208", 1.4)
        save("plants/semaforo", f"ambar_{st}", 25, 25, s)


def pump(frame):
    """Centrifugal pump, 56 x 56, suction from below and delivery upwards through its centre
    line; the impeller turns 40 degrees a frame (nine frames)."""
    s = r(22, 0, 12, 10, METAL_L, OUT, 1) + r(22, 46, 12, 10, METAL_L, OUT, 1)   # delivery, suction
    s += r(2, 44, 10, 8, METAL, OUT, 1) + r(44, 44, 10, 8, METAL, OUT, 1)        # feet
    s += c(28, 28, 20, "#2f6fb0", OUT, 1.5)                                      # casing
    s += c(28, 28, 14, METAL_XL, OUT, 1)
    for k in range(5):
        a = frame * 40 + k * 72
        x1, y1 = rot(28, 28, 3, a)
        x2, y2 = rot(28, 28, 12, a + 25)
        s += line(x1, y1, x2, y2, DARK, 2.6)
    s += c(28, 28, 3.5, DARK, OUT, 1)
    return s


def float_switch(high, on):
    """Level switch in a float chamber beside the tank, 83 x 83: the chamber is joined to the
    tank by two short pipes and its float rises when the liquid reaches it. The right-hand
    column is left free for the switch's lamp."""
    s = r(0, 14, 16, 8, METAL_L, OUT, 1) + r(0, 62, 16, 8, METAL_L, OUT, 1)   # pipes to the tank
    s += r(16, 6, 22, 72, METAL_XL, OUT, 1.5, rx=4)                            # chamber
    if on:
        s += r(17.5, 12, 19, 64.5, WATER, None)
    else:
        s += r(17.5, 58, 19, 18.5, WATER, None)
    fy = 18 if on else 50
    s += r(20, fy, 14, 16, AMBER, OUT, 1.2, rx=6)                             # float
    s += line(27, 6, 27, fy, OUT, 1.4)
    # switch head with its contact
    s += r(40, 30, 18, 24, DARK, OUT, 1, rx=2) + line(38, 42, 40, 42, OUT, 2)
    s += line(44, 34, 44, 37, WHITE, 1) + line(44, 47, 44, 50, WHITE, 1)
    s += c(44, 37, 1.3, WHITE, None) + c(44, 47, 1.3, WHITE, None)
    s += line(44, 37, 44, 47, LIME, 2) if on else line(44, 47, 51, 38, WHITE, 1.4)
    tri = [(52, 44), (56, 50), (48, 50)] if high else [(52, 50), (56, 44), (48, 44)]
    s += poly(tri, WHITE, None)
    return s


def thermal(normal):
    """Thermal overload relay with its lever, 56 x 86: 0 tripped, 1 normal."""
    s = r(2, 2, 52, 82, METAL_L, OUT, 1.2, rx=3)
    s += terminals(14, 12, 3, 14, 3) + terminals(14, 74, 3, 14, 3)
    s += r(10, 24, 36, 16, "#20252a", OUT, 1, rx=1)
    s += r(14, 27, 28, 10, GREEN if normal else RED, None)
    s += c(28, 54, 7, DARK, OUT, 1)
    lever = (28, 54, 28, 34 if normal else 70)
    s += line(*lever, BLACK, 5)
    s += c(lever[2], lever[3] + (0 if normal else 0), 4, RED if not normal else BLACK, OUT, 1)
    return s


def tank_picture():
    # 319 x 586: the level column covers x 99..264, y 160..480; the pump below the feed
    # pipe stands at x -22..34, y 227..283 and the level switches at the right wall
    s = r(92, 120, 182, 368, METAL_XL, OUT, 3, rx=10)
    s += path("M92 140 Q92 96 183 92 Q274 96 274 140", METAL_L, OUT, 3)
    s += r(96, 156, 172, 328, WHITE, None)
    for k in range(11):
        y = 480 - k * 32
        s += line(92, y, 84 if k % 5 else 78, y, OUT, 1.2, "butt")
    s += r(0, 100, 130, 12, METAL_L, OUT, 1.5)                     # delivery pipe into the top
    s += r(118, 100, 12, 60, METAL_L, OUT, 1.5)
    s += r(0, 100, 12, 127, METAL_L, OUT, 1.5)                     # down to the pump
    s += r(165, 488, 36, 40, METAL, OUT, 1.5)                       # outlet
    s += r(100, 488, 14, 90, METAL, OUT, 1.5) + r(252, 488, 14, 90, METAL, OUT, 1.5)
    s += r(80, 572, 200, 12, "#9aa1a8", OUT, 1.5)
    save("plants/deposito", "deposito", 319, 586, s)


def simple_tank():
    for k in range(9):
        save("plants/deposito", f"bomba_{k}", 56, 56, pump(k))
    save("plants/deposito", "contacto_0", 83, 83, float_switch(True, False))
    save("plants/deposito", "contacto_1", 83, 83, float_switch(True, True))
    save("plants/deposito", "contacto_2", 83, 83, float_switch(False, False))
    save("plants/deposito", "contacto_3", 83, 83, float_switch(False, True))
    save("plants/deposito", "termico_0", 56, 86, thermal(False))
    save("plants/deposito", "termico_1", 56, 86, thermal(True))
    tank_picture()


def motor(frame):
    """Belt pulley driven by a motor, 48 x 48; turns 30 degrees a frame (twelve frames)."""
    s = c(24, 24, 21, METAL_L, OUT, 1.5)
    s += c(24, 24, 16, METAL_XL, OUT, 1)
    for k in range(4):
        x2, y2 = rot(24, 24, 15, frame * 30 + k * 90)
        s += line(24, 24, x2, y2, DARK, 3)
    x, y = rot(24, 24, 18.5, frame * 30)
    s += c(x, y, 2.6, RED, OUT, 0.8)
    s += c(24, 24, 5, DARK, OUT, 1)
    return s


def bottling():
    # bottle 48 x 96: the fill bar covers x 2..45, y 36..93
    s = path("M19 2 h10 v20 q16 6 17 16 v54 q0 3 -3 3 h-38 q-3 0 -3 -3 v-54 q1 -10 17 -16 Z", "#d8ecf5", OUT, 1.5)
    s += r(18, 0.5, 12, 5, GREEN, OUT, 1)
    save("plants/embotelladora", "botella", 48, 96, s)
    save("plants/embotelladora", "valvulap_0", 24, 21, valve(24, 21, False))
    save("plants/embotelladora", "valvulap_1", 24, 21, valve(24, 21, True))
    for k in range(12):
        save("plants/embotelladora", f"motor_{k}", 48, 48, motor(k))
    # hopper 200 x 200: the level gauge shows through x 80..175, y 22..178; the inlet pipe
    # comes in from the left at y 24, the outlet runs down to the filling valve at x 45..69
    h = r(0, 18, 78, 12, METAL_L, OUT, 1.5)
    h += r(72, 12, 110, 172, METAL, OUT, 3, rx=4)
    h += r(80, 22, 95, 156, WHITE, OUT, 1)
    for k in range(1, 10):
        y = 178 - k * 15.6
        h += line(175, y, 181 if k % 5 else 182, y, DARK, 1, "butt")
    h += path("M96 184 V188 H63 V200", "none", OUT, 9) + path("M96 184 V188 H63 V200", "none", METAL_L, 6)
    save("plants/embotelladora", "tolva", 200, 200, h)
    # bottle-presence sensor 22 x 40: a photocell head on its bracket
    p = r(9, 0, 4, 16, METAL, OUT, 1)
    p += r(2, 14, 18, 22, DARK, OUT, 1.2, rx=3)
    p += c(11, 30, 4, "#b71c1c", OUT, 0.8)
    save("plants/embotelladora", "sensor", 22, 40, p)


def analog_tank():
    s = r(10, 30, 200, 380, METAL_XL, OUT, 3, rx=10)
    s += path("M10 50 Q10 6 110 2 Q210 6 210 50", METAL_L, OUT, 3)
    s += r(14, 48, 192, 358, WHITE, None)
    for k in range(11):
        y = 404 - k * 35.6
        s += line(210, y, 218 if k % 5 else 224, y, OUT, 1.2, "butt")
    s += r(94, 410, 32, 30, METAL, OUT, 1.5)
    save("plants/depositoanaloxico", "deposito", 240, 440, s)


def mixing():
    s = ""
    for k in range(6):
        s += path(f"M{10 + k * 18} 36 q9 -40 18 0", "none", "#c0602a", 4)
    s += line(0, 36, 10, 36, "#c0602a", 4) + line(118, 36, 128, 36, "#c0602a", 4)
    save("plants/mezcladora", "serpentin", 128, 40, s)
    mixing_plant()


def mixing_tank(x, y, w, h):
    """An open tank whose level gauge shows through the white inside, with a scale at the left."""
    s = path(f"M{x} {y} V{y + h - 10} Q{x} {y + h} {x + 10} {y + h} H{x + w - 10} Q{x + w} {y + h} {x + w} {y + h - 10} V{y}",
             METAL_XL, OUT, 3)
    s += r(x - 4, y - 4, w + 8, 6, METAL_L, OUT, 1.5)
    s += r(x + 8, y + 8, w - 16, h - 14, WHITE, None)
    for k in range(11):
        yy = y + h - 8 - k * (h - 14) / 10
        s += line(x, yy, x - (8 if k % 5 == 0 else 5), yy, OUT, 1.2, "butt")
    return s


def pipe_h(x1, x2, y):
    return r(min(x1, x2), y, abs(x2 - x1), 10, METAL_L, OUT, 1.5)


def pipe_v(x, y1, y2):
    return r(x, min(y1, y2), 10, abs(y2 - y1), METAL_L, OUT, 1.5)


def thermometer():
    """Dial-less thermometer 20 x 44: a glass tube with its red column and bulb."""
    s = r(6, 2, 8, 32, WHITE, OUT, 1.2, rx=4)
    s += r(8.5, 14, 3, 22, RED, None)
    s += c(10, 37, 6, RED, OUT, 1.2)
    for k in range(5):
        s += line(14, 6 + k * 6, 17, 6 + k * 6, OUT, 1, "butt")
    return s


def mixing_plant():
    # 632 x 711, the mixing station's panel: tanks 1 and 2 around their gauges at (103, 111)
    # and (463, 111) 60 x 121, tank 3 around (270, 373) 84 x 167; pipes through the valves
    # V1 (27, 34), V2 (542, 34), V3 (182, 254), V4 (387, 254), V5 (362, 570), whose own
    # pipe runs at y 27..37 of their 56 x 44 picture
    s = pipe_h(0, 138, 61) + pipe_v(128, 61, 102)              # inlet of tank 1
    s += pipe_h(488, 632, 61) + pipe_v(488, 61, 102)           # inlet of tank 2
    s += pipe_v(128, 240, 291) + pipe_h(128, 305, 281) + pipe_v(295, 281, 356)   # tank 1 into tank 3
    s += pipe_v(488, 240, 291) + pipe_h(319, 498, 281) + pipe_v(319, 281, 356)   # tank 2 into tank 3
    s += pipe_v(307, 546, 607) + pipe_h(307, 632, 597)         # outlet of tank 3
    s += mixing_tank(93, 101, 80, 141)
    s += mixing_tank(453, 101, 80, 141)
    s += mixing_tank(252, 356, 120, 192)
    # the heater's supply from the coil to the power knob
    s += line(372, 530, 392, 530, "#c0602a", 3) + line(372, 540, 392, 540, DARK, 3)
    # the temperature probe from the thermometer into tank 3
    s += line(372, 412, 398, 412, OUT, 2)
    save("plants/mezcladora", "planta", 632, 711, s)
    save("plants/mezcladora", "termometro", 20, 44, thermometer())


def car(body):
    """Car seen from above, 44 x 64, driving upwards."""
    s = r(3, 6, 5, 12, BLACK, None, rx=1) + r(36, 6, 5, 12, BLACK, None, rx=1)
    s += r(3, 44, 5, 12, BLACK, None, rx=1) + r(36, 44, 5, 12, BLACK, None, rx=1)
    s += r(6, 2, 32, 60, body, OUT, 1.5, rx=9)
    s += path("M10 20 Q22 14 34 20 L32 28 H12 Z", "#2b3a47", OUT, 1)             # windscreen
    s += path("M12 46 H32 L34 52 Q22 56 10 52 Z", "#2b3a47", OUT, 1)             # rear window
    s += r(12, 29, 20, 16, body, OUT, 0.8, rx=2)
    s += r(9, 3, 6, 3, "#fff6c2", OUT, 0.6) + r(29, 3, 6, 3, "#fff6c2", OUT, 0.6)
    return s


def carpark():
    # 601 x 541: walls with the entry gap x 115..236 (bottom) and the exit gap x 365..486 (top)
    s = r(0, 0, 601, 541, "#c9ced3", None)
    wall = "#5b6168"
    s += r(0, 0, 365, 14, wall, OUT, 1) + r(486, 0, 115, 14, wall, OUT, 1)
    s += r(0, 527, 115, 14, wall, OUT, 1) + r(236, 527, 365, 14, wall, OUT, 1)
    s += r(0, 0, 14, 541, wall, OUT, 1) + r(587, 0, 14, 541, wall, OUT, 1)
    for k in range(7):
        y = 60 + k * 60
        s += line(14, y, 100, y, WHITE, 2, "butt") + line(501, y, 587, y, WHITE, 2, "butt")
    s += r(240, 200, 120, 180, "#b9bfc5", "#9aa1a8", 1)
    s += path("M176 520 V470 M176 470 l-6 10 M176 470 l6 10", "none", WHITE, 2)
    s += path("M426 80 V30 M426 30 l-6 10 M426 30 l6 10", "none", WHITE, 2)
    save("plants/aparcamento", "muro", 601, 541, s)
    save("plants/aparcamento", "coche_entrada", 44, 64, car("#1e6fbf"))
    save("plants/aparcamento", "coche_saida", 44, 64, car(RED))


def drill(frame, broken):
    """Drill bit in its chuck, 18 x 62; the flutes move a step each frame (six frames)."""
    s = r(2, 0.5, 14, 14, METAL, OUT, 1, rx=1) + line(2, 7, 16, 7, OUT, 0.8)
    if broken:
        s += poly([(6, 14.5), (12, 14.5), (11, 22), (9, 19), (7, 23)], "#7d848b", OUT, 1)
        return s
    s += r(6, 14.5, 6, 40, METAL_L, OUT, 1)
    for k in range(8):
        y = 16 + ((k * 6 + frame) % 42)
        if y < 53:
            s += line(6, y + 3, 12, y, OUT, 1.2)
    s += poly([(6, 54.5), (12, 54.5), (9, 61)], METAL_L, OUT, 1)
    return s


def countersink(frame, broken):
    """Countersink in its chuck, 18 x 51; the cutting edges turn (eight frames)."""
    s = r(2, 0.5, 14, 14, METAL, OUT, 1, rx=1) + line(2, 7, 16, 7, OUT, 0.8)
    if broken:
        s += poly([(7, 14.5), (11, 14.5), (10, 20), (8, 18)], "#7d848b", OUT, 1)
        return s
    s += r(7, 14.5, 4, 20, METAL_L, OUT, 1)
    s += poly([(2, 34.5), (16, 34.5), (9, 50)], METAL_L, OUT, 1)
    for k in range(3):
        x = 4 + ((k * 4 + frame) % 10)
        s += line(x, 35.5, 9 + (x - 9) * 0.2, 48, OUT, 1)
    return s


def piece(drilled, sunk):
    s = r(1, 1, 33, 33, "#9fb2c4", OUT, 1.5, rx=2)
    if drilled:
        s += r(14, 1.75, 7, 31.5, "#3c4650", None)
    if sunk:
        s += poly([(8, 1.75), (27, 1.75), (21, 10), (14, 10)], "#3c4650", None)
    s += line(1, 1, 34, 1, OUT, 1.5)
    return s


def machining():
    for k in range(6):
        save("plants/taladro", f"broca_{k}", 18, 62, drill(k, False))
    save("plants/taladro", "broca_6", 18, 62, drill(0, True))
    for k in range(8):
        save("plants/taladro", f"avellanadora_{k}", 18, 51, countersink(k, False))
    save("plants/taladro", "avellanadora_8", 18, 51, countersink(0, True))
    for k, (d, sk) in enumerate(((False, False), (True, False), (True, True), (False, True))):
        save("plants/taladro", f"peza_{k}", 35, 35, piece(d, sk))
    # pawls under the belt, 16 x 16: upright, half way, folded
    for k, ang in enumerate((0, 40, 80)):
        s = g(poly([(1, 13), (8, 13), (7, 1.5), (2, 3)], DARK, OUT, 1), f"rotate({ang} 4.5 13)")
        s += c(4.5, 13, 2.6, METAL, OUT, 1)
        save("plants/taladro", f"leva_{k}", 16, 16, s)
    s = r(0.5, 0.5, 54, 24, WOOD, OUT, 1, rx=1) + r(4, 18, 10, 6, WOOD_D, None) + r(41, 18, 10, 6, WOOD_D, None)
    s += line(1, 8, 54, 8, WOOD_D, 1, "butt")
    save("plants/taladro", "taco", 55, 25, s)
    s = r(0.5, 0.5, 35, 225, METAL, OUT, 1.5) + r(8, 0.5, 20, 225, METAL_L, OUT, 1)
    for y in (14, 70, 150, 210):
        s += screw(18, y, 3)
    save("plants/taladro", "bastidor", 36, 226, s)
    # spindle heads, 78 x 110; the spindle nose sits over the tool picture below the head
    for name, label, nose in (("corpo_taladro", "T", 43), ("corpo_avellanadora", "A", 34)):
        s = r(0.5, 0.5, 77, 80, "#2f6fb0", OUT, 1.5, rx=4)
        for k in range(6):
            s += line(10, 12 + k * 10, 68, 12 + k * 10, "#255a90", 3, "butt")
        s += r(nose - 15, 80, 30, 29.5, METAL_L, OUT, 1.5)
        s += text(nose, 100, label, 12, OUT)
        save("plants/taladro", name, 78, 110, s)
    s = r(0.5, 0.5, 49, 35, METAL_L, OUT, 1.5, rx=2) + r(0.5, 0.5, 8, 35, METAL, OUT, 1) + r(41, 0.5, 8.5, 35, METAL, OUT, 1)
    s += c(25, 10, 3, DARK, OUT, 0.8)
    save("plants/taladro", "cilindro_vertical", 50, 36, s)
    s = r(0.5, 0.5, 39, 30, METAL_L, OUT, 1.5, rx=2) + r(0.5, 0.5, 7, 30, METAL, OUT, 1) + r(32, 0.5, 7.5, 30, METAL, OUT, 1)
    s += c(20, 8, 3, DARK, OUT, 0.8)
    save("plants/taladro", "cilindro_horizontal", 40, 31, s)


def hoppers():
    # conveyor on two legs, 616 x 91: the belt runs along the top edge, where the tray rides;
    # the side frame below it is light, so the direction arrows show on it
    s = r(4, 4, 608, 24, METAL_L, OUT, 1.5, rx=12)
    s += path("M16 0.75 H600 A12 12 0 0 1 600 27.25 H16 A12 12 0 0 1 16 0.75 Z", "none", DARK, 1.5)
    s += r(16, 0, 584, 4, DARK, None)
    s += c(16, 14, 9, METAL, OUT, 1.2) + c(600, 14, 9, METAL, OUT, 1.2) + c(16, 14, 2.5, DARK, None) + c(600, 14, 2.5, DARK, None)
    s += r(60, 28, 14, 58, METAL, OUT, 1.2) + r(542, 28, 14, 58, METAL, OUT, 1.2)
    s += r(40, 86, 54, 4.5, METAL, OUT, 1) + r(522, 86, 54, 4.5, METAL, OUT, 1)
    save("plants/dosificadora", "cinta", 616, 91, s)
    save("plants/dosificadora", "gaveta", 67, 21, r(0.5, 0.5, 66, 20, "#e0a030", OUT, 1.2, rx=1)
         + r(4, 0.5, 59, 6, "#b57c1c", None))
    s = poly([(2, 2), (134, 2), (134, 44), (76, 88), (60, 88), (2, 44)], METAL_L, OUT, 1.8)
    s += poly([(8, 30), (128, 30), (128, 42), (74, 82), (62, 82), (8, 42)], "#a8744a", None)
    s += r(58, 86, 20, 9.5, DARK, OUT, 1)
    save("plants/dosificadora", "tolva", 136, 96, s)
    s = path("M6 0 H12 L15 48 H3 Z", "#a8744a", None)
    for x, y in ((5, 12), (11, 20), (7, 30), (12, 40), (4, 44)):
        s += c(x, y, 1.5, "#7d5230", None)
    save("plants/dosificadora", "chorro", 18, 48, s)


def pneumatic():
    def rod(horizontal, mirrored):
        s = r(0.5, 6, 14, 25, "#46505a", OUT, 1)                    # piston
        s += r(14, 13.5, 112, 10, METAL_XL, OUT, 1.2)                # rod
        s += r(126, 9, 15.5, 19, METAL, OUT, 1.2, rx=2)              # rod end
        if mirrored:
            s = g(s, "translate(142 0) scale(-1 1)")
        if not horizontal:
            s = g(s, "translate(0 142) rotate(-90)")
        return s

    save("plants/neumatica", "vastago_dereita", 142, 37, rod(True, False))
    save("plants/neumatica", "vastago_esquerda", 142, 37, rod(True, True))
    save("plants/neumatica", "vastago_arriba", 37, 142, rod(False, False))

    # barrels, 126 long: long enough to hide the piston of a retracted rod
    def barrel(horizontal):
        s = r(0.5, 0.5, 125, 36, "#d6dbe0", OUT, 1.5, rx=3)
        s += r(0.5, 0.5, 12, 36, METAL, OUT, 1.2) + r(113, 0.5, 12.5, 36, METAL, OUT, 1.2)
        s += c(24, 6, 3, DARK, OUT, 0.8) + c(102, 6, 3, DARK, OUT, 0.8)           # air ports
        if not horizontal:
            s = g(s, "translate(0 126) rotate(-90)")
        return s

    save("plants/neumatica", "camisa_horizontal", 126, 37, barrel(True))
    save("plants/neumatica", "camisa_vertical", 37, 126, barrel(False))
    s = r(0.5, 0.5, 36, 139, "#8e9a5b", OUT, 1.5, rx=3) + line(8, 10, 8, 130, "#a9b578", 2, "butt")
    save("plants/neumatica", "peza", 37, 140, s)

    # the slotted aluminium plate the cylinders are mounted on, 664 x 450
    s = r(0.5, 0.5, 663, 449, "#dde2e7", OUT, 1.2, rx=4)
    for y in range(25, 450, 40):
        s += r(8, y, 648, 5, "#c3cad1", None) + line(8, y + 5.5, 656, y + 5.5, "#f4f6f8", 1, "butt")
    for x, y in ((12, 12), (652, 12), (12, 438), (652, 438)):
        s += screw(x, y)
    save("plants/neumatica", "placa", 664, 450, s)

    # 5/2 valve symbols, 102 x 27: 0 double solenoid, 1 solenoid and spring, 2 the same mirrored
    def box(x):
        s = r(x, 2, 30, 23, WHITE, OUT, 1.2)
        return s

    def sol(x):
        return r(x, 6, 12, 15, METAL_XL, OUT, 1) + line(x + 2, 19, x + 10, 8, OUT, 1)

    def spring(x):
        return path(f"M{x} 13.5 l2 -5 l2.5 10 l2.5 -10 l2.5 10 l2.5 -10 l2 5", "none", OUT, 1)

    arrows_a = line(26, 22, 46, 6, OUT, 1.2) + poly([(46, 6), (40, 7), (44, 11)], OUT, None)
    arrows_a += line(32, 6, 50, 22, OUT, 1.2) + poly([(50, 22), (44, 21), (48, 17)], OUT, None)
    arrows_b = line(58, 6, 58, 22, OUT, 1.2) + poly([(58, 6), (55, 12), (61, 12)], OUT, None)
    arrows_b += line(70, 22, 70, 6, OUT, 1.2) + poly([(70, 22), (67, 16), (73, 16)], OUT, None)
    body = box(21) + box(51) + arrows_a + arrows_b
    save("plants/neumatica", "valvula_0", 102, 27, sol(8) + body + sol(82))
    save("plants/neumatica", "valvula_1", 102, 27, sol(8) + body + spring(82) + line(81, 13.5, 82, 13.5))
    save("plants/neumatica", "valvula_2", 102, 27, g(sol(8) + body + spring(82) + line(81, 13.5, 82, 13.5), "translate(102 0) scale(-1 1)"))


def conveyor():
    s = r(0.5, 2, 239, 16, DARK, OUT, 1.2, rx=8)
    for x in range(10, 240, 24):
        s += c(x, 10, 4.5, METAL, OUT, 0.8)
    save("plants/cintas", "cinta", 240, 20, s)
    s = r(0.5, 0.5, 149, 8, METAL, OUT, 1.2) + r(0.5, 9, 149, 10.5, DARK, OUT, 1.2, rx=5)
    for x in range(10, 150, 22):
        s += c(x, 14, 3.5, METAL, OUT, 0.8)
    save("plants/cintas", "plataforma", 150, 20, s)
    s = r(3, 0, 14, 400, METAL_XL, OUT, 1.2) + line(10, 0, 10, 400, METAL_L, 2, "butt")
    save("plants/cintas", "vastago", 20, 400, s)
    s = r(10, 0.5, 80, 230, "#d6dbe0", OUT, 1.5, rx=3) + r(0.5, 230, 99, 15.5, METAL, OUT, 1.5)
    s += r(36, 0.5, 28, 20, METAL, OUT, 1)
    for y in range(40, 220, 30):
        s += line(20, y, 80, y, "#b3bac1", 2, "butt")
    save("plants/cintas", "base", 100, 246, s)
    s = r(0.5, 0.5, 49, 49, CARD, OUT, 1.5, rx=1) + r(20, 0.5, 10, 49, "#e9c58c", None)
    s += line(0.5, 0.5, 49.5, 0.5, OUT, 1.5) + line(0.5, 49.5, 49.5, 49.5, OUT, 1.5)
    s += path("M8 36 h10 M8 40 h14", "none", "#8a5a24", 1.5)
    save("plants/cintas", "caixa", 50, 50, s)
    # The second box: the same carton with a blue tape, so the two can be told apart.
    s = r(0.5, 0.5, 49, 49, CARD, OUT, 1.5, rx=1) + r(20, 0.5, 10, 49, "#7fa7d9", None)
    s += line(0.5, 0.5, 49.5, 0.5, OUT, 1.5) + line(0.5, 49.5, 49.5, 49.5, OUT, 1.5)
    s += path("M32 36 h10 M28 40 h14", "none", "#8a5a24", 1.5)
    save("plants/cintas", "caixa2", 50, 50, s)


if __name__ == "__main__":
    common()
    panel_inputs()
    plcs()
    cart()
    traffic()
    simple_tank()
    bottling()
    analog_tank()
    mixing()
    carpark()
    machining()
    hoppers()
    pneumatic()
    conveyor()
    print(f"{len(written)} pictures written")
