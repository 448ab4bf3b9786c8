#!/usr/bin/env python3
"""Packs the interface art (assets/art/*.svg) into one sheet and rasterises it.

Writes OUT.png (RGBA) and OUT.json: {"width", "height", "sprites": {name: {x, y, w, h, slice}}}.
Each source is an SVG with a pixel width and height; `data-slice` on its root gives the border
(pixels) a nine-slice sprite keeps unstretched. Ids are prefixed with the file's name, so two
sources may use the same id.
"""
import json
import re
import subprocess
import sys
from pathlib import Path

SHEET_WIDTH = 1024
GAP = 6  # between sprites, so filtering and mipmaps do not bleed one into the next


def fail(message):
    sys.exit(f"build_atlas: {message}")


def read_source(path):
    text = path.read_text(encoding="utf-8")
    root = re.search(r"<svg\b[^>]*>", text)
    if not root:
        fail(f"{path.name}: no <svg> element")
    attrs = dict(re.findall(r'([\w:-]+)="([^"]*)"', root.group(0)))
    try:
        width, height = int(attrs["width"]), int(attrs["height"])
    except (KeyError, ValueError):
        fail(f"{path.name}: the <svg> element needs a whole-pixel width and height")
    if not (0 < width <= SHEET_WIDTH and 0 < height <= SHEET_WIDTH):
        fail(f"{path.name}: size {width}x{height} is outside 1..{SHEET_WIDTH}")
    slice_px = int(attrs.get("data-slice", "0"))
    if slice_px < 0 or 2 * slice_px > min(width, height):
        fail(f"{path.name}: data-slice {slice_px} does not fit a {width}x{height} sprite")
    name = path.stem
    if not re.fullmatch(r"[a-z0-9_]+", name):
        fail(f"{path.name}: sprite names are lower case letters, digits and '_'")
    # Keep ids unique across the sheet.
    body = re.sub(r'\bid="([^"]+)"', rf'id="{name}-\1"', text)
    body = re.sub(r"url\(#([^)]+)\)", rf"url(#{name}-\1)", body)
    body = re.sub(r'href="#([^"]+)"', rf'href="#{name}-\1"', body)
    body = re.sub(r"<\?xml[^>]*\?>", "", body)
    return {"name": name, "w": width, "h": height, "slice": slice_px, "body": body}


def pack(sprites):
    # Shelves, tallest first: simple and good enough for a few dozen icons.
    x = y = shelf = 0
    for s in sorted(sprites, key=lambda s: (-s["h"], s["name"])):
        if x + s["w"] > SHEET_WIDTH:
            x, y, shelf = 0, y + shelf + GAP, 0
        s["x"], s["y"] = x, y
        x += s["w"] + GAP
        shelf = max(shelf, s["h"])
    return y + shelf


def main():
    if len(sys.argv) not in (4, 5):
        fail("usage: build_atlas.py ART_DIR RSVG_CONVERT OUT_STEM [PNGQUANT]")
    art, rsvg, out = Path(sys.argv[1]), sys.argv[2], Path(sys.argv[3])
    pngquant = sys.argv[4] if len(sys.argv) == 5 and sys.argv[4] else None
    sprites = [read_source(p) for p in sorted(art.glob("*.svg"))]
    if not sprites:
        fail(f"no SVG sources in {art}")
    height = pack(sprites)
    parts = []
    for s in sprites:
        inner = re.sub(r"<svg\b", f'<svg x="{s["x"]}" y="{s["y"]}"', s["body"], count=1)
        parts.append(inner)
    sheet = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SHEET_WIDTH}" height="{height}" '
             f'viewBox="0 0 {SHEET_WIDTH} {height}">\n' + "\n".join(parts) + "\n</svg>\n")
    out.parent.mkdir(parents=True, exist_ok=True)
    sheet_path = out.with_suffix(".svg")
    sheet_path.write_text(sheet, encoding="utf-8")
    png = out.with_suffix(".png")
    subprocess.run([rsvg, "--format=png", "-o", str(png), str(sheet_path)], check=True)
    if pngquant:
        # A palette of 200 colours looks the same on flat-shaded art at a third of the bytes; when
        # the quality cannot be kept, the full-colour sheet stays.
        quantised = out.with_suffix(".q.png")
        done = subprocess.run([pngquant, "--quality=80-98", "200", "--speed", "1", "--strip", "--force",
                               "--output", str(quantised), str(png)])
        if done.returncode == 0:
            quantised.replace(png)
    index = {"width": SHEET_WIDTH, "height": height,
             "sprites": {s["name"]: {k: s[k] for k in ("x", "y", "w", "h", "slice")} for s in sprites}}
    # Compact: it ships with every download.
    out.with_suffix(".json").write_text(json.dumps(index, sort_keys=True, separators=(",", ":")) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
