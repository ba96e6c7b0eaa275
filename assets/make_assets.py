#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Build Morvanel's images from the pixel sources next to this script.

Usage: make_assets.py [OUTDIR]    (OUTDIR defaults to this script's folder)

The output is the same, byte for byte, on every run: no timestamps are
written and the banknote's paper grain comes from a fixed seed.
"""

import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
KEY = (192, 192, 192)  # RGB kept in a transparent palette slot
FONTS = "/usr/share/fonts/truetype/dejavu/"


def read_pixels(name):
    """Read a pixel source; return a palette image and its clear index."""
    slots, palette, index, rows = {}, [], {}, []
    in_pixels = False
    with open(os.path.join(HERE, name), encoding="utf-8") as src:
        for line in src:
            line = line.rstrip("\n")
            if in_pixels:
                if line:
                    rows.append(line)
            elif line == "pixels:":
                in_pixels = True
            elif line and not line.startswith("#"):
                char, value = line[0], line[4:].split()[0]
                colour = None if value == "transparent" else tuple(
                    int(value[i:i + 2], 16) for i in (1, 3, 5))
                if colour not in slots:
                    slots[colour] = len(palette)
                    palette.append(colour)
                index[char] = slots[colour]
    assert len({len(r) for r in rows}) == 1, name + ": ragged rows"
    img = Image.new("P", (len(rows[0]), len(rows)))
    img.putpalette([v for c in palette for v in (c or KEY)])
    img.putdata([index[c] for row in rows for c in row])
    return img, slots.get(None)


def font(name, size):
    try:
        return ImageFont.truetype(FONTS + name, size)
    except OSError:
        return ImageFont.load_default()


def wave(draw, x0, y0, x1, y1, amp, period, phase, ink, width):
    """Sine line along a straight segment, the basic stroke of a guilloche."""
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    pts = []
    for i in range(int(length) + 1):
        off = amp * math.sin(2 * math.pi * i / period + phase)
        pts.append((x0 + ux * i - uy * off, y0 + uy * i + ux * off))
    draw.line(pts, fill=ink, width=width)


def rosette(draw, cx, cy, radius, amp, lobes, copies, ink, width):
    """Rings of interlaced lobed curves around a centre."""
    for j in range(copies):
        phase = 2 * math.pi * j / copies / lobes
        pts = []
        for i in range(721):
            t = 2 * math.pi * i / 720
            r = radius + amp * math.sin(lobes * (t + phase))
            pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
        draw.line(pts, fill=ink, width=width)


def centred_text(draw, x, y, text, fnt, ink):
    left, top, right, bottom = draw.textbbox((0, 0), text, font=fnt)
    draw.text((x - (left + right) / 2, y - (top + bottom) / 2), text,
              font=fnt, fill=ink)


def banknote():
    """The About box picture: an old five-centime note, drawn at 3x."""
    s, w, h = 3, 355, 180
    paper = (242, 234, 210)
    red, deep, pink = (196, 64, 88), (140, 28, 42), (224, 150, 160)
    green, pale = (84, 132, 96), (178, 206, 176)
    img = Image.new("RGB", (w * s, h * s), paper)
    d = ImageDraw.Draw(img)

    # Faint wavy ground print over the whole note.
    for y in range(16, h - 4, 3):
        wave(d, 4 * s, y * s, (w - 4) * s, y * s, 1.2 * s, 23 * s,
             y * 0.7, (222, 228, 198), 1)

    # Frame: ruled rectangles with a woven band between them.
    d.rectangle([6 * s, 16 * s, (w - 7) * s, (h - 7) * s], outline=red,
                width=2 * s)
    d.rectangle([17 * s, 27 * s, (w - 18) * s, (h - 18) * s], outline=red,
                width=s)
    d.rectangle([20 * s, 30 * s, (w - 21) * s, (h - 21) * s], outline=pale,
                width=s)
    top, bottom, left, right = 21.5, h - 12.5, 11.5, w - 12.5
    strands = [(red, 3.2, 12, s), (red, 3.2, 12, s), (pale, 4, 6, 2),
               (pink, 2, 9, s)]
    for k, (ink, amp, period, width) in enumerate(strands):
        for x0, y0, x1, y1 in [(left, top, right, top),
                               (left, bottom, right, bottom),
                               (left, top, left, bottom),
                               (right, top, right, bottom)]:
            wave(d, x0 * s, y0 * s, x1 * s, y1 * s, amp * s, period * s,
                 k * math.pi / 2, ink, width)

    # Corner medallions hide the joins of the band.
    small = font("DejaVuSerif-Bold.ttf", 13 * s)
    for cx, cy in [(left, top), (right, top), (left, bottom), (right, bottom)]:
        d.ellipse([(cx - 10) * s, (cy - 10) * s, (cx + 10) * s, (cy + 10) * s],
                  fill=paper, outline=red, width=s)
        rosette(d, cx * s, cy * s, 7.5 * s, 1.2 * s, 9, 2, pale, 2)
        centred_text(d, cx * s, cy * s, "5", small, deep)

    # Large rosette on the left with the value in its heart.
    cx, cy = 82, 95
    rosette(d, cx * s, cy * s, 46 * s, 4 * s, 18, 3, pale, 4)
    rosette(d, cx * s, cy * s, 38 * s, 3 * s, 14, 3, pink, 2)
    rosette(d, cx * s, cy * s, 29 * s, 2.5 * s, 11, 2, green, 2)
    d.ellipse([(cx - 23) * s, (cy - 23) * s, (cx + 23) * s, (cy + 23) * s],
              fill=paper, outline=red, width=s)
    rosette(d, cx * s, cy * s, 19 * s, 1.5 * s, 16, 2, (232, 196, 200), 2)
    centred_text(d, cx * s, (cy + 1) * s, "5",
                 font("DejaVuSerif-Bold.ttf", 34 * s), deep)

    # Lettering on the right, over a pale oval of fine lines.
    tx = 228
    for j in range(9):
        d.ellipse([(tx - 86 + j * 3) * s, (52 + j * 2) * s,
                   (tx + 86 - j * 3) * s, (140 - j * 2) * s],
                  outline=(232, 214, 200) if j % 2 else (214, 230, 206),
                  width=2)
    centred_text(d, tx * s, 45 * s, "BON POUR",
                 font("DejaVuSansCondensed-Bold.ttf", 10 * s), green)
    centred_text(d, tx * s, 77 * s, "CINQ",
                 font("DejaVuSerif-Bold.ttf", 30 * s), deep)
    centred_text(d, tx * s, 108 * s, "CENTIMES",
                 font("DejaVuSerif-Bold.ttf", 21 * s), red)
    for y in (124, 127):
        wave(d, (tx - 60) * s, y * s, (tx + 60) * s, y * s, s, 7 * s,
             y, green, 2)
    centred_text(d, tx * s, 141 * s, "SÉRIE A  ·  N° 004217",
                 font("DejaVuSansCondensed.ttf", 9 * s), green)

    img = img.resize((w, h), Image.LANCZOS)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, 9], fill=(128, 26, 34))
    d.line([0, 10, w - 1, 10], fill=(176, 96, 96))

    # Paper: cloudy unevenness, fine grain, a few fibres, darker edges.
    rng = random.Random(1905)
    cloud = Image.frombytes("L", (36, 18), bytes(
        int(128 + 9 * (rng.random() - 0.5)) for _ in range(36 * 18)))
    grain = Image.frombytes("L", (w, h), bytes(
        int(128 + 16 * (rng.random() - 0.5)) for _ in range(w * h)))
    tex = ImageChops.add(cloud.resize((w, h), Image.BICUBIC), grain,
                         offset=-128)
    img = ImageChops.add(img, Image.merge("RGB", (tex, tex, tex)),
                         offset=-128)
    d = ImageDraw.Draw(img)
    for _ in range(60):
        x, y = rng.random() * w, 12 + rng.random() * (h - 12)
        a = rng.random() * math.pi
        n = 3 + rng.random() * 6
        d.line([x, y, x + n * math.cos(a), y + n * math.sin(a)],
               fill=(222, 212, 188))
    for _ in range(5):  # small foxing spots
        x, y = rng.random() * w, 12 + rng.random() * (h - 12)
        r = 0.8 + rng.random() * 1.5
        d.ellipse([x - r, y - r, x + r, y + r], fill=(230, 214, 182))
    edge = Image.radial_gradient("L").resize((w, h), Image.BICUBIC)
    edge = edge.point(lambda v: max(0, v - 140) * 2)
    tint = Image.new("RGB", (w, h), (222, 200, 160))
    aged = ImageChops.multiply(img, tint)
    return Image.composite(aged, img, edge)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else HERE
    os.makedirs(os.path.join(out, "hicolor"), exist_ok=True)

    icon, _ = read_pixels("icon.txt")
    icon16, _ = read_pixels("icon16.txt")
    icon.save(os.path.join(out, "icon.png"), optimize=False)

    for name in ("puzzled", "smiling"):
        img, clear = read_pixels(name + ".txt")
        img.save(os.path.join(out, name + ".gif"), transparency=clear,
                 optimize=False)

    banknote().save(os.path.join(out, "about.jpg"), quality=88,
                    subsampling=0, progressive=False, optimize=False)

    # Desktop icon sizes, all on the designed white ground, as the windows'
    # own icon: the drawings of 16, 32 and 48 pixels, the 16 centred on
    # white at 22 and 24, the 32 enlarged by whole pixels above 48.
    icon48, _ = read_pixels("icon48.txt")

    def grow(img, factor):
        return img.convert("RGBA").resize(
            (img.width * factor, img.height * factor), Image.NEAREST)

    def pad(img, size):
        canvas = Image.new("RGBA", (size, size), (255, 255, 255, 255))
        canvas.paste(img.convert("RGBA"), ((size - img.width) // 2,) * 2)
        return canvas

    sizes = {16: grow(icon16, 1), 22: pad(icon16, 22), 24: pad(icon16, 24),
             32: grow(icon, 1), 48: grow(icon48, 1), 64: grow(icon, 2),
             128: grow(icon, 4), 256: grow(icon, 8)}
    for size, img in sizes.items():
        folder = os.path.join(out, "hicolor", str(size))
        os.makedirs(folder, exist_ok=True)
        img.save(os.path.join(folder, "morvanel.png"), optimize=False)


if __name__ == "__main__":
    main()
