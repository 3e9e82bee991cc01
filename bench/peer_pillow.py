#!/usr/bin/python3
"""The page a user could script with Pillow instead of the plug-in: the
photo box-scaled into a white page, six grid lines, and the 39 texts of a
month, each over a shadow softened by two 3 x 3 box passes. Prints the
median milliseconds of the composition alone (the photo is decoded before
the clock starts)."""
import statistics
import sys
import time

from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
NAMES = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]


def texts(width, height, margin):
    grid_top = height // 2
    cell_w = (width - 2 * margin) // 7
    cell_h = (height - margin - grid_top) // 7
    placed = [("July", margin, margin, (0, 0, 255))]
    for i, name in enumerate(NAMES):
        placed.append((name, margin + i * cell_w + 1, grid_top, (255, 0, 0) if i == 0 else (0, 0, 0)))
    column, row = 6, 1
    for day in range(1, 32):
        ink = (255, 0, 0) if column == 0 else (0, 0, 0)
        placed.append((str(day), margin + column * cell_w + 1, grid_top + row * cell_h + 1, ink))
        column += 1
        if column > 6:
            column, row = 0, row + 1
    return placed, grid_top, cell_h


def compose(photo, font):
    width, height = photo.size
    margin = 12
    page = Image.new("RGB", (width, height), (255, 255, 255))
    small = photo.resize(((width - 2 * margin) // 2, (height - 2 * margin) // 2), Image.BOX)
    placed, grid_top, cell_h = texts(width, height, margin)
    draw = ImageDraw.Draw(page)
    for k in range(1, 7):
        y = grid_top + k * cell_h
        draw.line([(margin + 4, y), (width - margin - 5, y)], fill=(0, 96, 128))
    page.paste(small, (width // 2, margin))
    for text, x, y, ink in placed:
        left, top, right, bottom = font.getbbox(text)
        mask = Image.new("L", (right + 4, bottom + 4), 0)
        ImageDraw.Draw(mask).text((2, 2), text, font=font, fill=255)
        mask = mask.filter(ImageFilter.BoxBlur(1)).filter(ImageFilter.BoxBlur(1))
        page.paste((0, 32, 96), (x + 1 - 2, y + 1 - 2), mask)
        draw.text((x, y), text, font=font, fill=ink)
    return page


def main():
    photo = Image.open(sys.argv[1]).convert("RGB")
    photo.load()
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    font = ImageFont.truetype(FONT, 24)
    compose(photo, font)
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        compose(photo, font)
        times.append((time.perf_counter() - start) * 1000)
    print("%.1f" % statistics.median(times))


main()
