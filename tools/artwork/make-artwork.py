#!/usr/bin/env python3
"""Regenerates every picture under app/resources/ from simple vector shapes.

Needs only python3 and ImageMagick's `convert` (plus the DejaVu fonts for the
one picture that carries text). Each picture is drawn at 8x its size and then
box-filtered down, which gives clean anti-aliased edges at toolbar sizes.

Usage: tools/artwork/make-artwork.py [resources-dir]
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile

SS = 8  # supersampling factor

# One palette for everything, so the pictures read as a set.
BLUE = "#2166c4"
BLUE_D = "#174a91"
BLUE_L = "#e6effb"
AMBER = "#f5b301"
AMBER_D = "#c98800"
GREEN = "#2e9e5b"
GREEN_D = "#217545"
RED = "#d93a3a"
RED_D = "#a82626"
INK = "#3a4656"
SLATE = "#5f6e82"
SLATE_L = "#9aa6b5"
WHITE = "#ffffff"
HEADER = "#1f5fae"  # header band of the welcome page

FONT_BOLD_CANDIDATES = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
]


def find_font():
    for path in FONT_BOLD_CANDIDATES:
        if os.path.exists(path):
            return path
    try:
        out = subprocess.run(["fc-match", "-f", "%{file}", "DejaVu Sans:bold"],
                             capture_output=True, text=True, check=True).stdout
        if out and os.path.exists(out):
            return out
    except (OSError, subprocess.CalledProcessError):
        pass
    sys.exit("DejaVu Sans Bold not found (install fonts-dejavu-core)")


# ---------------------------------------------------------------- geometry

def pts(points):
    return " ".join("%.3f,%.3f" % (x, y) for x, y in points)


def star(cx, cy, r_out, r_in, n=5, rot=-90.0):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def arc(cx, cy, r, a0, a1, steps=48):
    """Points along a circle, angles in degrees, clockwise on screen."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
            for i in range(steps + 1)]


def ellipse_pts(cx, cy, rx, ry, steps=72):
    return [(cx + rx * math.cos(2 * math.pi * i / steps),
             cy + ry * math.sin(2 * math.pi * i / steps)) for i in range(steps)]


def clamp_to_circle(points, cx, cy, r):
    out = []
    for x, y in points:
        d = math.hypot(x - cx, y - cy)
        if d > r:
            x, y = cx + (x - cx) * r / d, cy + (y - cy) * r / d
        out.append((x, y))
    return out


def arrow_head(tip, direction_deg, length, half_width):
    a = math.radians(direction_deg)
    bx, by = tip[0] - length * math.cos(a), tip[1] - length * math.sin(a)
    px, py = -math.sin(a) * half_width, math.cos(a) * half_width
    return [tip, (bx + px, by + py), (bx - px, by - py)]


# ---------------------------------------------------------------- drawing

class Canvas:
    """Collects ImageMagick draw primitives in design units."""

    def __init__(self):
        self.ops = []

    def _style(self, fill, stroke, sw):
        s = "fill %s " % (("'%s'" % fill) if fill else "none")
        if stroke:
            s += "stroke '%s' stroke-width %.3f " % (stroke, sw)
        else:
            s += "stroke none "
        return s

    def poly(self, points, fill, stroke=None, sw=1.0):
        self.ops.append(self._style(fill, stroke, sw) + "stroke-linejoin round polygon " + pts(points))

    def line(self, points, stroke, sw, cap="round"):
        self.ops.append("fill none stroke '%s' stroke-width %.3f stroke-linecap %s "
                        "stroke-linejoin round polyline %s" % (stroke, sw, cap, pts(points)))

    def circle(self, cx, cy, r, fill, stroke=None, sw=1.0):
        self.ops.append(self._style(fill, stroke, sw) + "circle %.3f,%.3f %.3f,%.3f" % (cx, cy, cx + r, cy))

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, sw=1.0):
        self.ops.append(self._style(fill, stroke, sw) + "ellipse %.3f,%.3f %.3f,%.3f 0,360" % (cx, cy, rx, ry))

    def rect(self, x0, y0, x1, y1, fill, stroke=None, sw=1.0):
        self.ops.append(self._style(fill, stroke, sw) + "rectangle %.3f,%.3f %.3f,%.3f" % (x0, y0, x1, y1))

    def rrect(self, x0, y0, x1, y1, r, fill, stroke=None, sw=1.0):
        self.ops.append(self._style(fill, stroke, sw) +
                        "roundrectangle %.3f,%.3f %.3f,%.3f %.3f,%.3f" % (x0, y0, x1, y1, r, r))

    def text(self, x, y, s, size, fill, font):
        self.ops.append("fill '%s' stroke none font '%s' font-size %.3f text %.3f,%.3f '%s'"
                        % (fill, font, size, x, y, s))

    def draw_arg(self, scale):
        return "affine %.5f,0,0,%.5f,0,0 " % (scale, scale) + " ".join(self.ops)


def run(args):
    subprocess.run(["convert"] + args, check=True)


def render(canvas, w, h, out, units=None, base=None, bg="none"):
    """Draws `canvas` (designed on a `units` grid, default w) into a w x h PNG.

    `base` is an optional list of convert arguments that produce the
    supersampled background instead of a plain colour.
    """
    units = units or w
    W, H = w * SS, h * SS
    start = base if base else ["-size", "%dx%d" % (W, H), "xc:%s" % bg]
    run(start + ["-draw", canvas.draw_arg(SS * w / units),
                 "-filter", "Box", "-resize", "%dx%d!" % (w, h),
                 "-depth", "8", "-strip", "PNG32:" + out])


def at2x(path):
    """Where Qt looks for a picture's twice-as-sharp version on a scaled screen."""
    stem, ext = os.path.splitext(path)
    return stem + "@2x" + ext


def render_1x_2x(make, w, h, out, units):
    """The picture at its size and at twice it, from the same shapes."""
    render(make(), w, h, out, units=units)
    render(make(), 2 * w, 2 * h, at2x(out), units=units)


def to_gif(png, gif, bg):
    run([png, "-background", bg, "-flatten", "+dither", "-colors", "96", "-strip", gif])


def gradient_tile(size, top, bottom, radius):
    """convert arguments for a rounded square filled with a vertical gradient."""
    S = size * SS
    return ["-size", "%dx%d" % (S, S), "gradient:%s-%s" % (top, bottom),
            "-alpha", "set", "(", "-size", "%dx%d" % (S, S), "xc:none", "-fill", "white", "-draw",
            "roundrectangle 0,0 %d,%d %d,%d" % (S - 1, S - 1, radius * SS, radius * SS), ")",
            "-compose", "DstIn", "-composite", "-compose", "Over"]


# ---------------------------------------------------------------- glyphs (24 grid)

def person(c, cx, top, scale, fill, lens=None):
    """Head and shoulders; `lens` (cx, cy, r) clips the shoulders to a circle."""
    c.circle(cx, top + 3.6 * scale, 3.4 * scale, fill)
    body = [(x, y) for x, y in ellipse_pts(cx, top + 13.0 * scale, 6.6 * scale, 5.6 * scale)]
    if lens:
        body = clamp_to_circle(body, *lens)
    else:
        body = [(x, min(y, top + 14.5 * scale)) for x, y in body]
    c.poly(body, fill)


def refresh_arrow(c, cx, cy, r, colour, sw):
    """Clockwise arc with its head at the upper left, pointing into the gap."""
    a0, a1 = -40.0, 225.0
    c.line(arc(cx, cy, r, a0, a1), colour, sw, cap="butt")
    end = arc(cx, cy, r, a1, a1, 1)[0]
    direction = a1 + 90.0
    length = sw * 1.9
    a = math.radians(direction)
    tip = (end[0] + length * math.cos(a), end[1] + length * math.sin(a))
    c.poly(arrow_head(tip, direction, length, sw * 1.45), colour)


def window(c, x0, y0, x1, y1, body, frame, bar, sw):
    c.rrect(x0, y0, x1, y1, 1.2, body, frame, sw)
    c.rrect(x0, y0, x1, y0 + (y1 - y0) * 0.28 + 0.8, 1.2, bar)


# ---------------------------------------------------------------- toolbar

def icon_check():
    c = Canvas()
    lens = (14.5, 13.5, 6.2)
    person(c, 8.5, 2.0, 1.0, BLUE)
    c.line([(18.8, 18.0), (22.0, 21.4)], AMBER_D, 3.4)
    c.line([(18.8, 18.0), (22.0, 21.4)], AMBER, 2.2)
    c.circle(*lens, "#ffffffb0", INK, 1.8)
    return c


def icon_email():
    c = Canvas()
    c.rrect(2.5, 5.0, 21.5, 19.0, 1.8, BLUE_L, BLUE, 1.5)
    c.line([(3.4, 6.4), (12.0, 13.0), (20.6, 6.4)], BLUE, 1.5)
    c.line([(3.4, 18.0), (9.6, 11.6)], "#8bb0e3", 1.0)
    c.line([(20.6, 18.0), (14.4, 11.6)], "#8bb0e3", 1.0)
    return c


def icon_favorite():
    c = Canvas()
    c.poly(star(10.5, 11.0, 9.5, 4.0), AMBER, AMBER_D, 1.0)
    c.circle(18.0, 18.0, 5.3, GREEN, WHITE, 1.2)
    c.line([(18.0, 15.2), (18.0, 20.8)], WHITE, 1.9)
    c.line([(15.2, 18.0), (20.8, 18.0)], WHITE, 1.9)
    return c


def icon_favorites():
    c = Canvas()
    c.rrect(3.0, 2.5, 17.0, 21.5, 1.6, WHITE, SLATE, 1.3)
    for y in (7.0, 11.0, 15.0):
        c.line([(6.2, y), (13.8, y)], BLUE, 1.6)
    c.poly(star(17.0, 16.5, 6.6, 2.8), AMBER, AMBER_D, 1.0)
    return c


def icon_minimize():
    c = Canvas()
    c.rrect(6.0, 2.5, 22.0, 15.5, 1.2, None, SLATE_L, 1.3)
    c.line([(6.5, 5.5), (21.5, 5.5)], SLATE_L, 1.3)
    window(c, 2.0, 14.0, 12.5, 21.5, WHITE, BLUE, BLUE, 1.5)
    c.line([(20.0, 4.5), (15.6, 8.9)], GREEN, 2.2)
    c.poly(arrow_head((13.4, 11.1), 135, 4.6, 2.9), GREEN)
    return c


def icon_expand():
    c = Canvas()
    window(c, 7.5, 2.5, 22.0, 15.5, WHITE, BLUE, BLUE, 1.5)
    c.rrect(2.0, 14.5, 10.0, 21.5, 1.2, None, SLATE_L, 1.3)
    c.line([(2.5, 17.0), (9.5, 17.0)], SLATE_L, 1.3)
    c.line([(9.0, 15.0), (13.6, 10.4)], GREEN, 2.2)
    c.poly(arrow_head((16.0, 8.0), -45, 4.6, 2.9), GREEN)
    return c


def icon_refresh():
    c = Canvas()
    refresh_arrow(c, 12.0, 12.5, 7.2, GREEN, 2.6)
    return c


def nav_circle_arrow(direction):
    c = Canvas()
    c.circle(12.0, 12.0, 10.0, BLUE, BLUE_D, 1.0)
    s = 1 if direction > 0 else -1
    c.line([(12.0 - 5.0 * s, 12.0), (12.0 + 2.0 * s, 12.0)], WHITE, 2.8, cap="butt")
    c.poly(arrow_head((12.0 + 6.4 * s, 12.0), 0 if s > 0 else 180, 6.0, 4.6), WHITE)
    return c


def nav_stop():
    c = Canvas()
    octagon = [(12.0 + 10.4 * math.cos(math.radians(22.5 + 45 * i)),
                12.0 + 10.4 * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)]
    c.poly(octagon, RED, RED_D, 1.0)
    c.line([(8.2, 8.2), (15.8, 15.8)], WHITE, 2.6)
    c.line([(15.8, 8.2), (8.2, 15.8)], WHITE, 2.6)
    return c


def nav_home():
    c = Canvas()
    c.rect(5.5, 11.0, 18.5, 21.0, BLUE_L, BLUE, 1.5)
    c.rect(10.2, 14.5, 13.8, 21.0, AMBER, AMBER_D, 0.8)
    c.poly([(12.0, 2.2), (22.3, 11.8), (19.8, 11.8), (12.0, 4.9), (4.2, 11.8), (1.7, 11.8)],
           BLUE, BLUE_D, 0.8)
    c.rect(16.0, 4.0, 18.4, 8.6, BLUE, BLUE_D, 0.6)
    return c


def nav_print():
    c = Canvas()
    c.rect(6.5, 2.5, 17.5, 9.0, WHITE, SLATE, 1.2)
    c.rrect(2.5, 8.5, 21.5, 17.5, 2.0, SLATE, INK, 1.0)
    c.rect(6.5, 14.0, 17.5, 21.5, WHITE, SLATE, 1.2)
    for y in (16.8, 19.2):
        c.line([(8.6, y), (15.4, y)], SLATE_L, 1.0)
    c.circle(18.4, 11.4, 1.0, "#6fe08f")
    return c


# ---------------------------------------------------------------- markers

def marker(star_fill, star_edge, disc, rim):
    c = Canvas()
    c.circle(13.0, 13.0, 12.2, disc, rim, 1.2)
    c.poly(star(13.0, 13.6, 9.6, 3.9), star_fill, star_edge, 0.8)
    return c


# ---------------------------------------------------------------- flags (30 x 20 body)

FW, FH = 30.0, 20.0


def union_jack(c, w, h):
    blue, red = "#012169", "#c8102e"
    c.rect(0, 0, w, h, blue)
    c.line([(0, 0), (w, h)], WHITE, h * 0.2, cap="square")
    c.line([(w, 0), (0, h)], WHITE, h * 0.2, cap="square")
    c.line([(0, 0), (w, h)], red, h * 0.067, cap="square")
    c.line([(w, 0), (0, h)], red, h * 0.067, cap="square")
    c.rect(w / 2 - h / 6, 0, w / 2 + h / 6, h, WHITE)
    c.rect(0, h / 3, w, h * 2 / 3, WHITE)
    c.rect(w / 2 - h / 10, 0, w / 2 + h / 10, h, red)
    c.rect(0, h * 0.4, w, h * 0.6, red)


def flag_us():
    c = Canvas()
    stripes = 13
    sh = FH / stripes
    for i in range(stripes):
        c.rect(0, i * sh, FW, (i + 1) * sh, "#b22234" if i % 2 == 0 else WHITE)
    cw, ch = FW * 0.42, sh * 7
    c.rect(0, 0, cw, ch, "#3c3b6e")
    for row in range(5):
        for col in range(6 if row % 2 == 0 else 5):
            x = cw * (col + (1.0 if row % 2 == 0 else 1.5)) / 7.0
            y = ch * (row + 1) / 6.0
            c.poly(star(x, y, 0.75, 0.3), WHITE)
    return c


def flag_uk():
    c = Canvas()
    union_jack(c, FW, FH)
    return c


def maple_leaf(cx, cy, s):
    right = [(0.00, -1.00), (0.16, -0.70), (0.32, -0.80), (0.24, -0.36), (0.50, -0.62),
             (0.56, -0.48), (0.84, -0.54), (0.74, -0.28), (0.86, -0.20), (0.44, 0.14),
             (0.52, 0.32), (0.06, 0.24), (0.06, 0.66)]
    left = [(-x, y) for x, y in reversed(right[1:])]
    return [(cx + x * s, cy + y * s) for x, y in right + left]


def flag_canada():
    c = Canvas()
    red = "#d80621"
    c.rect(0, 0, FW, FH, WHITE)
    c.rect(0, 0, FW / 4, FH, red)
    c.rect(FW * 3 / 4, 0, FW, FH, red)
    c.poly(maple_leaf(FW / 2, FH / 2 - 0.4, 6.8), red)
    return c


def flag_australia():
    c = Canvas()
    blue = "#012169"
    c.rect(0, 0, FW, FH, blue)
    union_jack(c, FW / 2, FH / 2)
    c.poly(star(FW / 4, FH * 0.75, 3.0, 1.4, n=7), WHITE)
    for x, y, r, n in ((0.75, 0.18, 1.3, 7), (0.63, 0.46, 1.3, 7), (0.87, 0.40, 1.3, 7),
                       (0.80, 0.58, 0.8, 5), (0.75, 0.84, 1.4, 7)):
        c.poly(star(FW * x, FH * y, r, r * 0.45, n=n), WHITE)
    return c


def tricolour_h(colours):
    c = Canvas()
    for i, col in enumerate(colours):
        c.rect(0, FH * i / 3, FW, FH * (i + 1) / 3, col)
    return c


def tricolour_v(colours):
    c = Canvas()
    for i, col in enumerate(colours):
        c.rect(FW * i / 3, 0, FW * (i + 1) / 3, FH, col)
    return c


def flag_japan():
    c = Canvas()
    c.rect(0, 0, FW, FH, WHITE)
    c.circle(FW / 2, FH / 2, FH * 0.3, "#bc002d")
    return c


def render_flag(make, out):
    """Flag body 30x20 centred in a 32x24 transparent picture, thin grey edge; and its 2x."""
    for scale, name in ((1, out), (2, at2x(out))):
        canvas = make()
        body = name + ".body.png"
        canvas.rect(0.25, 0.25, FW - 0.25, FH - 0.25, None, "#00000055", 0.5)
        render(canvas, 30 * scale, 20 * scale, body, units=30)
        run(["-size", "%dx%d" % (32 * scale, 24 * scale), "xc:none", body,
             "-geometry", "+%d+%d" % (scale, 2 * scale), "-composite",
             "-depth", "8", "-strip", "PNG32:" + name])
        os.remove(body)


# ---------------------------------------------------------------- application icons (64 grid)

def lookwell_glyph(c, ink, accent, lens_fill):
    lens = (28.5, 27.5, 15.5)
    c.line([(40.5, 39.5), (53.5, 52.5)], accent, 9.0)
    c.circle(*lens, lens_fill)
    person(c, 28.5, 14.5, 1.55, ink, lens=(lens[0], lens[1], lens[2] - 1.2))
    c.circle(*lens, None, ink, 5.0)


def app_lookwell(size, out):
    c = Canvas()
    lookwell_glyph(c, WHITE, AMBER, "#ffffff22")
    render(c, size, size, out, units=64, base=gradient_tile(size, "#4592e8", "#1a4d98", size * 14 // 64))


def app_renewel(out):
    c = Canvas()
    c.line(arc(32, 32, 19, -60, 200, 64), WHITE, 5.0, cap="butt")
    end = arc(32, 32, 19, -60, -60, 1)[0]
    c.poly(arrow_head((end[0] - 2.5, end[1] - 4.0), -150, 12, 8), WHITE)
    c.line([(32, 20), (32, 36)], AMBER, 6.0, cap="butt")
    c.poly(arrow_head((32, 45), 90, 11, 9), AMBER)
    render(c, 64, 64, out, units=64, base=gradient_tile(64, "#3fbf86", "#1b7048", 14))


# ---------------------------------------------------------------- welcome page pictures

def tile(colour_top, colour_bottom, size=40):
    return gradient_tile(size, colour_top, colour_bottom, 9)


def welcome_logo(out):
    c = Canvas()
    c.rrect(0, 0, 63.5, 63.5, 14, WHITE)
    lookwell_glyph(c, HEADER, AMBER, "#eaf2fd")
    render(c, 44, 44, out, units=64, bg=HEADER)


def welcome_lookup(out, font):
    c = Canvas()
    c.rrect(5, 12, 35, 28, 3, WHITE)
    c.text(8.5, 23.8, "ID", 9.5, BLUE_D, font)
    c.line([(22.0, 15.5), (22.0, 24.5)], BLUE_D, 1.2, cap="butt")
    c.line([(26.5, 20.0), (31.0, 20.0)], AMBER, 2.0)
    c.poly(arrow_head((33.0, 20.0), 0, 3.6, 2.8), AMBER)
    render(c, 40, 40, out, units=40, base=tile("#4592e8", "#1a4d98"))


def welcome_tabs(out):
    c = Canvas()
    for i, x in enumerate((7, 15, 23)):
        c.rrect(x, 9, x + 8.5, 15, 1.5, WHITE if i == 0 else "#ffffff99")
    c.rrect(7, 13.5, 33, 31, 2, WHITE)
    for y, w in ((19, 20), (23, 16), (27, 18)):
        c.line([(10.5, y), (10.5 + w, y)], "#17a2a2", 1.8)
    render(c, 40, 40, out, units=40, base=tile("#2bbbbb", "#147f86"))


def welcome_favorites(out):
    c = Canvas()
    c.rrect(6.5, 17, 27.5, 31, 2, WHITE)
    c.line([(7.6, 18.4), (17.0, 25.5), (26.4, 18.4)], "#d08a00", 1.6)
    c.poly(star(26.5, 15.0, 9.0, 3.8), WHITE, "#d08a00", 1.2)
    render(c, 40, 40, out, units=40, base=tile("#ffc233", "#e08e00"))


def welcome_toolbar(out):
    c = Canvas()
    c.rrect(5, 6, 27, 19, 2, WHITE)
    c.rect(5.8, 6.8, 26.2, 9.8, "#d9cff7")
    for x in (9.5, 14.5, 19.5):
        c.rrect(x - 1.9, 12.0, x + 1.9, 15.8, 0.8, "#7b5cd6")
    clock = (26.0, 26.5, 7.6)
    c.circle(*clock, "#7b5cd6", WHITE, 2.0)
    c.line([(clock[0], clock[1]), (clock[0], clock[1] - 4.6)], WHITE, 1.8)
    c.line([(clock[0], clock[1]), (clock[0] + 3.4, clock[1] + 1.2)], WHITE, 1.8)
    render(c, 40, 40, out, units=40, base=tile("#9a7cf0", "#5b3cb8"))


def welcome_site(out):
    c = Canvas()
    g = (15.5, 23.0, 10.0)
    c.circle(*g, None, WHITE, 1.8)
    c.ellipse(g[0], g[1], 4.6, g[2], None, WHITE, 1.4)
    c.line([(g[0] - g[2], g[1]), (g[0] + g[2], g[1])], WHITE, 1.4)
    c.line([(g[0] - 8.6, g[1] - 5.0), (g[0] + 8.6, g[1] - 5.0)], WHITE, 1.2)
    c.line([(g[0] - 8.6, g[1] + 5.0), (g[0] + 8.6, g[1] + 5.0)], WHITE, 1.2)
    c.line([(g[0], g[1] - g[2]), (g[0], g[1] + g[2])], WHITE, 1.4)
    c.line([(29.0, 7.0), (29.0, 24.0)], WHITE, 1.6)
    c.poly([(29.7, 7.0), (35.8, 9.6), (29.7, 12.4)], AMBER)
    render(c, 40, 40, out, units=40, base=tile("#3fbf86", "#1b7048"))


# ---------------------------------------------------------------- main

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    res = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                          else os.path.join(here, "..", "..", "app", "resources"))
    if not shutil.which("convert"):
        sys.exit("ImageMagick `convert` is required")
    font = find_font()
    for sub in ("welcome", "markers", "flags", "toolbar", "navigation", "app"):
        os.makedirs(os.path.join(res, sub), exist_ok=True)
    p = lambda *a: os.path.join(res, *a)

    toolbar = {"check": icon_check, "email": icon_email, "favorite": icon_favorite,
               "favorites": icon_favorites, "minimize": icon_minimize,
               "refresh": icon_refresh, "expand": icon_expand}
    for name, make in toolbar.items():
        render_1x_2x(make, 24, 24, p("toolbar", name + ".png"), units=24)

    navigation = {"back": lambda: nav_circle_arrow(-1), "forward": lambda: nav_circle_arrow(1),
                  "stop": nav_stop, "home": nav_home, "refresh": icon_refresh,
                  "print": nav_print}
    for name, make in navigation.items():
        render_1x_2x(make, 20, 20, p("navigation", name + ".png"), units=24)

    # The BMPs sit on a plain window background, the PNGs are cut out.
    markers = {"star-loading": ("#e8121b", "#9e0a10", "#ffd52e", "#e0a400"),
               "star-idle": ("#8c8c8c", "#707070", "#e4e4e4", "#c2c2c2"),
               "star-blink": ("#ff8a00", "#c96a00", "#ffd52e", "#e0a400")}
    for name, colours in markers.items():
        png = p("markers", name + ".png")
        render_1x_2x(lambda: marker(*colours), 26, 26, png, units=26)
        run([png, "-background", "#f0f0f0", "-flatten", "+dither", "-colors", "255",
             "-type", "Palette", "-compress", "None", "BMP3:" + p("markers", name + ".bmp")])

    flags = {"ebay": flag_us, "uk": flag_uk, "canada": flag_canada,
             "australia": flag_australia,
             "germany": lambda: tricolour_h(["#000000", "#dd0000", "#ffce00"]),
             "france": lambda: tricolour_v(["#0055a4", WHITE, "#ef4135"]),
             "italy": lambda: tricolour_v(["#009246", WHITE, "#ce2b37"]),
             "japan": flag_japan}
    for name, make in flags.items():
        render_flag(make, p("flags", "flag-%s.png" % name))

    app_lookwell(64, p("app", "lookwell.png"))
    app_lookwell(256, p("app", "lookwell-256.png"))
    app_renewel(p("app", "renewel.png"))

    with tempfile.TemporaryDirectory() as tmp:
        t = lambda n: os.path.join(tmp, n)
        welcome_logo(t("1.png"))
        to_gif(t("1.png"), p("welcome", "Graphic1.gif"), HEADER)
        welcome_lookup(t("2.png"), font)
        welcome_tabs(t("3.png"))
        welcome_favorites(t("4.png"))
        welcome_toolbar(t("5.png"))
        welcome_site(t("6.png"))
        for i in range(2, 7):
            to_gif(t("%d.png" % i), p("welcome", "Graphic%d.gif" % i), WHITE)

    write_qrc(res)


def write_qrc(res):
    files = []
    for sub in ("app", "flags", "markers", "navigation", "toolbar"):
        files += sorted("%s/%s" % (sub, f) for f in os.listdir(os.path.join(res, sub))
                        if f.endswith(".png"))
    with open(os.path.join(res, "resources.qrc"), "w", encoding="utf-8") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n    <qresource prefix="/">\n')
        for name in files:
            f.write("        <file>%s</file>\n" % name)
        f.write("    </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
