#!/usr/bin/env python3
"""Draws the program icon (a paper clip on a sheet of lined paper) and writes it as an .ico,
or as the PNG and SVG files of a freedesktop icon theme.

The .ico holds two 16-colour (4 bits per pixel) images, 32x32 and 16x16, each a
BITMAPINFOHEADER, the palette, the colour (XOR) bitmap and the 1-bit transparency (AND)
mask, rows bottom-up and padded to 32 bits. The theme gets the same pixels as PNG at 16, 32
and 48 pixels and the 32-pixel drawing as vectors for every other size. Standard library only.

Usage: make_icon.py [output.ico]   (default: src/platform/win32/resources/rinkabo.ico)
       make_icon.py --hicolor DIR  (DIR/16x16/apps/rinkabo.png ... DIR/scalable/apps/rinkabo.svg)
"""

import math
import os
import struct
import sys
import zlib

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, SILVER, GREY, RED, BLUE, WHITE = 0, 7, 8, 9, 12, 15
TRANSPARENT = None


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[TRANSPARENT] * size for _ in range(size)]

    def put(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = colour

    def fill_rect(self, left, top, right, bottom, colour):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.put(x, y, colour)

    def hline(self, left, right, y, colour):
        self.fill_rect(left, y, right, y, colour)

    def vline(self, x, top, bottom, colour):
        self.fill_rect(x, top, x, bottom, colour)


# A wire path is a list of pieces in pixel space (pixel (x, y) covers [x, x+1) x [y, y+1)):
# ("line", (x0, y0), (x1, y1)) and ("arc", (cx, cy), radius, start, end) with angles in
# degrees, y pointing down, swept from start to end counterclockwise on screen.
def distance_to_piece(px, py, piece):
    """Distance from a point to a piece and the unit normal pointing at the point."""
    if piece[0] == "line":
        (x0, y0), (x1, y1) = piece[1], piece[2]
        dx, dy = x1 - x0, y1 - y0
        t = ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)
        t = max(0.0, min(1.0, t))
        nx, ny = px - (x0 + t * dx), py - (y0 + t * dy)
    else:
        (cx, cy), radius, start, end = piece[1], piece[2], piece[3], piece[4]
        angle = math.degrees(math.atan2(cy - py, px - cx)) % 360
        sweep = (end - start) % 360
        if (angle - start) % 360 <= sweep:
            rad = math.radians(angle)
            ox, oy = cx + radius * math.cos(rad), cy - radius * math.sin(rad)
        else:
            ends = []
            for a in (start, end):
                rad = math.radians(a)
                ends.append((cx + radius * math.cos(rad), cy - radius * math.sin(rad)))
            ox, oy = min(ends, key=lambda p: (p[0] - px) ** 2 + (p[1] - py) ** 2)
        nx, ny = px - ox, py - oy
    length = math.hypot(nx, ny)
    if length == 0:
        return 0.0, (0.0, 0.0)
    return length, (nx / length, ny / length)


def draw_wire(canvas, pieces, thickness, dark, light):
    """Strokes the path; pixels on the side facing the upper left get the light colour."""
    for y in range(canvas.size):
        for x in range(canvas.size):
            best = min((distance_to_piece(x + 0.5, y + 0.5, p) for p in pieces),
                       key=lambda r: r[0])
            distance, (nx, ny) = best
            if distance <= thickness / 2 + 1e-9:
                lit = thickness > 1 and (nx + ny) < -0.1
                canvas.put(x, y, light if lit else dark)


def paper_clip(left, top, spacing, height, wires):
    """A clip of three or four parallel wires `spacing` apart, both ends free. With four
    the outer loop turns at the bottom, the middle loop at the top and the inner loop
    near the bottom; with three (small sizes) the inner loop is left out."""
    xs = [left + i * spacing for i in range(wires)]
    bottom = top + height
    outer_radius = (xs[-1] - xs[0]) / 2
    top_radius = (xs[-1] - xs[1]) / 2
    outer_turn = bottom - outer_radius   # centre of the big turn at the bottom
    top_turn = top + top_radius          # centre of the turn at the top
    pieces = [
        ("line", (xs[0], top + 2.5 * spacing), (xs[0], outer_turn)),           # free end
        ("arc", ((xs[0] + xs[-1]) / 2, outer_turn), outer_radius, 180, 360),
        ("line", (xs[-1], outer_turn), (xs[-1], top_turn)),
        ("arc", ((xs[1] + xs[-1]) / 2, top_turn), top_radius, 0, 180),
    ]
    if wires == 3:
        pieces.append(("line", (xs[1], top_turn), (xs[1], bottom - 2 * spacing)))  # free end
        return pieces
    inner_turn = outer_turn - spacing
    pieces += [
        ("line", (xs[1], top_turn), (xs[1], inner_turn)),
        ("arc", ((xs[1] + xs[2]) / 2, inner_turn), spacing / 2, 180, 360),
        ("line", (xs[2], inner_turn), (xs[2], top + 2 * spacing)),               # free end
    ]
    return pieces


def clear_around(canvas, pieces, thickness):
    """Paper pixels next to the wire turn white, so the clip stands out from the ruling."""
    reach = thickness / 2 + 0.5
    for y in range(canvas.size):
        for x in range(canvas.size):
            if canvas.pixels[y][x] in (BLUE, RED):
                d = min(distance_to_piece(x + 0.5, y + 0.5, p)[0] for p in pieces)
                if d <= reach:
                    canvas.put(x, y, WHITE)


def draw_sheet(canvas, left, top, right, bottom, fold, line_top, line_step, margin_x):
    """White sheet with a grey outline, a folded top-right corner, blue ruled lines and a
    red margin line."""
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - (right - fold) > y - top:   # beyond the fold: cut away
                continue
            canvas.put(x, y, WHITE)
    for y in range(line_top, bottom - 1, line_step):
        canvas.hline(left + 1, right - 1, y, BLUE)
    canvas.vline(margin_x, top + 1, bottom - 1, RED)
    # Outline, the fold's diagonal and the folded-over flap.
    canvas.vline(left, top, bottom, GREY)
    canvas.hline(left, right, bottom, GREY)
    canvas.hline(left, right - fold, top, GREY)
    canvas.vline(right, top + fold, bottom, GREY)
    for i in range(fold + 1):
        canvas.put(right - fold + i, top + i, GREY)
    for y in range(top + 1, top + fold):
        for x in range(right - fold + 1, right):
            if x - (right - fold) <= y - top:
                canvas.put(x, y, SILVER)
    canvas.vline(right - fold, top, top + fold, GREY)
    canvas.hline(right - fold, right, top + fold, GREY)
    # A shadow on the right and at the bottom lifts the sheet off light backgrounds.
    canvas.vline(right + 1, top + fold + 1, bottom + 1, BLACK)
    canvas.hline(left + 1, right + 1, bottom + 1, BLACK)


def draw_icon_32():
    canvas = Canvas(32)
    draw_sheet(canvas, left=4, top=5, right=26, bottom=30, fold=6, line_top=11, line_step=3,
               margin_x=8)
    clip = paper_clip(left=13, top=1, spacing=3, height=22, wires=4)
    clear_around(canvas, clip, thickness=2)
    draw_wire(canvas, clip, thickness=2, dark=GREY, light=SILVER)
    return canvas


def draw_icon_16():
    canvas = Canvas(16)
    draw_sheet(canvas, left=1, top=3, right=13, bottom=14, fold=3, line_top=6, line_step=2,
               margin_x=3)
    clip = paper_clip(left=6.5, top=0.5, spacing=2, height=11, wires=3)
    clear_around(canvas, clip, thickness=1)
    draw_wire(canvas, clip, thickness=1, dark=GREY, light=SILVER)
    return canvas


def draw_icon_48():
    canvas = Canvas(48)
    draw_sheet(canvas, left=6, top=8, right=40, bottom=45, fold=9, line_top=17, line_step=4,
               margin_x=12)
    clip = paper_clip(left=19.5, top=1.5, spacing=5, height=33, wires=4)
    clear_around(canvas, clip, thickness=3)
    draw_wire(canvas, clip, thickness=3, dark=GREY, light=SILVER)
    return canvas


def row_padded(data):
    return data + b"\0" * (-len(data) % 4)


def dib_image(canvas):
    """BITMAPINFOHEADER, palette, 4-bit colour bitmap and 1-bit mask of one icon image."""
    size = canvas.size
    xor_rows, and_rows = [], []
    for y in reversed(range(size)):  # bottom-up
        row = canvas.pixels[y]
        nibbles = [0 if c is TRANSPARENT else c for c in row]
        xor_rows.append(row_padded(bytes(
            (nibbles[x] << 4) | nibbles[x + 1] for x in range(0, size, 2))))
        bits = bytearray((size + 7) // 8)
        for x, c in enumerate(row):
            if c is TRANSPARENT:
                bits[x // 8] |= 0x80 >> (x % 8)
        and_rows.append(row_padded(bytes(bits)))
    xor_data, and_data = b"".join(xor_rows), b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0,
                         len(xor_data) + len(and_data), 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    return header + palette + xor_data + and_data


def ico_file(canvases):
    images = [dib_image(c) for c in canvases]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for canvas, image in zip(canvases, images):
        directory += struct.pack("<BBBBHHII", canvas.size, canvas.size, 16, 0, 1, 4,
                                 len(image), offset)
        offset += len(image)
    return directory + b"".join(images)


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png_file(canvas):
    """8-bit RGBA, transparent where the canvas is empty."""
    raw = b"".join(
        b"\0" + b"".join(bytes((0, 0, 0, 0)) if c is TRANSPARENT else bytes(PALETTE[c] + (255,))
                         for c in row)
        for row in canvas.pixels)
    header = struct.pack(">IIBBBBB", canvas.size, canvas.size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def colour_hex(colour):
    return "#%02x%02x%02x" % PALETTE[colour]


def svg_path(pieces):
    """The wire as one SVG path; arcs turn counterclockwise on screen (sweep flag 0)."""
    def point_at(centre, radius, angle):
        rad = math.radians(angle)
        return centre[0] + radius * math.cos(rad), centre[1] - radius * math.sin(rad)

    commands, pen = [], None
    for piece in pieces:
        if piece[0] == "line":
            start, end = piece[1], piece[2]
        else:
            centre, radius, first, last = piece[1:]
            start, end = point_at(centre, radius, first), point_at(centre, radius, last)
        if pen is None or math.dist(pen, start) > 1e-6:
            commands.append("M%g %g" % start)
        if piece[0] == "line":
            commands.append("L%g %g" % end)
        else:
            large = 1 if (last - first) % 360 > 180 else 0
            commands.append("A%g %g 0 %d 0 %g %g" % (radius, radius, large, end[0], end[1]))
        pen = end
    return " ".join(commands)


def svg_file():
    """The 32-pixel drawing as vectors, in the same coordinates (pixel x spans [x, x+1))."""
    left, top, right, bottom, fold = 4, 5, 26, 30, 6
    l, t, r, b = left + 0.5, top + 0.5, right + 0.5, bottom + 0.5
    grey, blue, red = colour_hex(GREY), colour_hex(BLUE), colour_hex(RED)
    sheet = "M%g %gH%gL%g %gV%gH%gZ" % (l, t, r - fold, r, t + fold, b, l)
    clip = svg_path(paper_clip(left=13, top=1, spacing=3, height=22, wires=4))
    rules = "".join('<path d="M%g %gH%g" stroke="%s"/>' % (l + 0.5, y + 0.5, r - 0.5, blue)
                    for y in range(11, bottom - 1, 3))
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
        '<clipPath id="sheet"><path d="%s"/></clipPath>' % sheet,
        '<path d="M%g %gH%gV%g" fill="none" stroke="%s"/>'
        % (l + 1, b + 1, r + 1, t + fold + 1, colour_hex(BLACK)),
        '<path d="%s" fill="%s" stroke="%s" stroke-linejoin="round"/>'
        % (sheet, colour_hex(WHITE), grey),
        rules,
        '<path d="M%g %gV%g" stroke="%s"/>' % (8.5, t + 0.5, b - 0.5, red),
        '<path d="M%g %gV%gH%gZ" fill="%s" stroke="%s" stroke-linejoin="round"/>'
        % (r - fold, t, t + fold, r, colour_hex(SILVER), grey),
        '<g fill="none" stroke-linecap="round">',
        # The paper next to the wire turns white, as in the pixel drawings.
        '<path d="%s" stroke="%s" stroke-width="4" clip-path="url(#sheet)"/>'
        % (clip, colour_hex(WHITE)),
        '<path d="%s" stroke="%s" stroke-width="2"/>' % (clip, grey),
        '<path d="%s" stroke="%s" stroke-width="0.8" transform="translate(-0.4 -0.4)"/>'
        % (clip, colour_hex(SILVER)),
        '</g>',
        '</svg>',
    ]
    return "\n".join(parts) + "\n"


def write_hicolor(root):
    files = {os.path.join("%dx%d" % (c.size, c.size), "apps", "rinkabo.png"): png_file(c)
             for c in (draw_icon_16(), draw_icon_32(), draw_icon_48())}
    files[os.path.join("scalable", "apps", "rinkabo.svg")] = svg_file().encode("ascii")
    for name, data in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--hicolor":
        write_hicolor(sys.argv[2])
        return
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "src", "platform", "win32", "resources", "rinkabo.ico")
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(default)
    with open(output, "wb") as f:
        f.write(ico_file([draw_icon_32(), draw_icon_16()]))


if __name__ == "__main__":
    main()
