#!/usr/bin/env python3
"""Draws the ForceFocus icon and writes it as a Windows .ico file.

The picture: a blue rounded tile holding a white edit field with a text caret, the field
wrapped in an amber focus ring. Shapes are signed distance functions sampled once per
pixel, with the distance turned into edge coverage, so every size is drawn directly
(no downscaling) and small sizes stay crisp.

The .ico holds nine images, the usual set for a desktop program:
  16, 24, 32, 48 px with a 256-colour palette and a 1-bit AND mask (old shells, 8-bit
  displays), the same four sizes as 32-bit BGRA with alpha, and 256 px as PNG, which the
  format allows at that size and which keeps the file small.

Standard library only. Usage: make_icon.py OUTPUT.ico
"""

import math
import os
import struct
import sys
import zlib

PALETTED_SIZES = (16, 24, 32, 48)
TRUECOLOR_SIZES = (16, 24, 32, 48)
PNG_SIZE = 256

TILE_TOP = (0x3A, 0x86, 0xF0)
TILE_BOTTOM = (0x1A, 0x47, 0x9E)
RING = (0xFF, 0xC2, 0x3D)
FIELD = (0xFF, 0xFF, 0xFF)
TEXT = (0x9A, 0xA7, 0xBD)
CARET = (0x12, 0x30, 0x6B)


def round_box(px, py, cx, cy, hx, hy, r):
    """Signed distance from (px, py) to a rounded box (centre, half sizes, corner radius)."""
    qx = abs(px - cx) - hx + r
    qy = abs(py - cy) - hy + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    inside = min(max(qx, qy), 0.0)
    return outside + inside - r


def coverage(distance, size):
    """Share of a pixel covered by a shape, from the distance (in tile units) to its edge."""
    return min(1.0, max(0.0, 0.5 - distance * size))


def draw(size):
    """Returns size*size straight-alpha RGBA pixels (ints 0..255), rows top to bottom."""
    unit = 1.0 / size

    # Sizes are even, so with the centre at 0.5 a half size of whole pixels puts the
    # edges on pixel boundaries: straight edges stay sharp at 16 px instead of blurring.
    def whole(v, least=1):
        return max(least, round(v * size)) * unit

    tile_half = whole(0.46)
    field_hx, field_hy = whole(0.26), whole(0.115)
    ring_width = whole(0.05)
    ring_hx = field_hx + whole(0.07) + ring_width / 2
    ring_hy = field_hy + whole(0.07) + ring_width / 2
    show_text = size >= 32
    caret_width = whole(0.045)
    caret_x = 0.5 + (whole(0.03, 0) if show_text else 0.0)
    if round(caret_width * size) % 2:
        caret_x += unit / 2  # an odd width is centred on a pixel, not on a boundary
    caret_hy = min(whole(0.08), field_hy - unit) if size < 32 else whole(0.08)
    text_left = 0.5 - field_hx + whole(0.06)
    text_right = caret_x - caret_width / 2 - whole(0.05)

    pixels = []
    for y in range(size):
        py = (y + 0.5) * unit
        for x in range(size):
            px = (x + 0.5) * unit
            # Premultiplied accumulation, painted back to front.
            r = g = b = a = 0.0

            def paint(colour, cover):
                nonlocal r, g, b, a
                if cover <= 0.0:
                    return
                keep = 1.0 - cover
                r = colour[0] * cover + r * keep
                g = colour[1] * cover + g * keep
                b = colour[2] * cover + b * keep
                a = cover + a * keep

            t = min(1.0, max(0.0, (py - 0.5 + tile_half) / (2 * tile_half)))
            tile = tuple(TILE_TOP[i] + (TILE_BOTTOM[i] - TILE_TOP[i]) * t for i in range(3))
            paint(tile, coverage(round_box(px, py, 0.5, 0.5, tile_half, tile_half,
                                           0.2 * tile_half / 0.46), size))

            ring = abs(round_box(px, py, 0.5, 0.5, ring_hx, ring_hy,
                                 max(0.1, 1.5 * unit))) - ring_width / 2
            paint(RING, coverage(ring, size))
            paint(FIELD, coverage(round_box(px, py, 0.5, 0.5, field_hx, field_hy,
                                            0.04 if size >= 48 else 0.5 * unit), size))
            if show_text:
                paint(TEXT, coverage(round_box(px, py, (text_left + text_right) / 2, 0.5,
                                               (text_right - text_left) / 2, whole(0.028),
                                               whole(0.02)), size))
            paint(CARET, coverage(round_box(px, py, caret_x, 0.5, caret_width / 2, caret_hy,
                                            min(caret_width / 4, unit)), size))

            if a > 0.0:
                pixels.append((round(r / a), round(g / a), round(b / a), round(a * 255)))
            else:
                pixels.append((0, 0, 0, 0))
    return pixels


def median_cut(counts, wanted):
    """Picks at most `wanted` colours for the colour histogram `counts` {rgb: n}."""
    boxes = [list(counts.items())]
    while len(boxes) < wanted:
        best, best_range, best_channel = None, 0, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for ch in range(3):
                values = [c[ch] for c, _ in box]
                spread = max(values) - min(values)
                if spread > best_range:
                    best, best_range, best_channel = i, spread, ch
        if best is None:
            break
        box = sorted(boxes.pop(best), key=lambda item: item[0][best_channel])
        half = sum(n for _, n in box) / 2
        running, cut = 0, 1
        for j, (_, n) in enumerate(box[:-1]):
            running += n
            cut = j + 1
            if running >= half:
                break
        boxes += [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        total = sum(n for _, n in box)
        palette.append(tuple(round(sum(c[ch] * n for c, n in box) / total) for ch in range(3)))
    return palette


def row_padded(data):
    return data + b"\0" * (-len(data) % 4)


def and_mask(pixels, size, transparent):
    rows = []
    for y in reversed(range(size)):
        bits = bytearray((size + 7) // 8)
        for x in range(size):
            if transparent(pixels[y * size + x]):
                bits[x // 8] |= 0x80 >> (x % 8)
        rows.append(row_padded(bytes(bits)))
    return b"".join(rows)


def bitmap_header(size, bits, image_bytes, colours_used):
    # Height counts the colour bitmap and the AND mask stacked.
    return struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, image_bytes, 0, 0,
                       colours_used, 0)


def paletted_image(pixels, size):
    """8-bit DIB: index 0 is black and marks transparent pixels (AND mask set)."""
    def opaque(p):
        return p[3] >= 128

    counts = {}
    for p in pixels:
        if opaque(p):
            counts[p[:3]] = counts.get(p[:3], 0) + 1
    palette = [(0, 0, 0)] + median_cut(counts, 255)
    palette += [(0, 0, 0)] * (256 - len(palette))
    nearest = {}
    for c in counts:
        nearest[c] = min(range(1, 256), key=lambda i: sum((c[k] - palette[i][k]) ** 2
                                                           for k in range(3)))
    xor_rows = []
    for y in reversed(range(size)):
        row = bytes(nearest[p[:3]] if opaque(p) else 0
                    for p in pixels[y * size:(y + 1) * size])
        xor_rows.append(row_padded(row))
    xor = b"".join(xor_rows)
    mask = and_mask(pixels, size, lambda p: not opaque(p))
    rgbquads = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return bitmap_header(size, 8, len(xor) + len(mask), 256) + rgbquads + xor + mask


def truecolor_image(pixels, size):
    """32-bit BGRA DIB with straight alpha, plus the AND mask older readers expect."""
    rows = []
    for y in reversed(range(size)):
        rows.append(b"".join(struct.pack("<BBBB", p[2], p[1], p[0], p[3])
                             for p in pixels[y * size:(y + 1) * size]))
    xor = b"".join(rows)
    mask = and_mask(pixels, size, lambda p: p[3] == 0)
    return bitmap_header(size, 32, len(xor) + len(mask), 0) + xor + mask


def png_image(pixels, size):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + bytes(v for p in pixels[y * size:(y + 1) * size] for v in p)
                   for y in range(size))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def build_icon():
    drawn = {s: draw(s) for s in sorted(set(PALETTED_SIZES + TRUECOLOR_SIZES + (PNG_SIZE,)))}
    images = []  # (size, bits per pixel, bytes)
    images += [(s, 8, paletted_image(drawn[s], s)) for s in PALETTED_SIZES]
    images += [(s, 32, truecolor_image(drawn[s], s)) for s in TRUECOLOR_SIZES]
    images.append((PNG_SIZE, 32, png_image(drawn[PNG_SIZE], PNG_SIZE)))

    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, blobs = [], []
    for size, bits, blob in images:
        dim = size if size < 256 else 0  # 0 stands for 256 in the directory
        entries.append(struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, bits, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    return directory + b"".join(entries) + b"".join(blobs)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_icon.py OUTPUT.ico\n")
        return 2
    out = argv[1]
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(build_icon())
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
