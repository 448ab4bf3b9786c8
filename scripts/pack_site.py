#!/usr/bin/env python3
"""Readies a built web site for serving: the page's scripts, code and data get copies named by
their content (kindling-web.0123456789.wasm), which the page and the service worker then load,
so a server may let browsers keep them for a year; and every text-like file gets gzip and
brotli forms beside it (FILE.gz, FILE.br) for a server to send to browsers that take them.

usage: scripts/pack_site.py SITE_DIR    (run after each build; the build's own names stay)
"""
import hashlib
import pathlib
import re
import subprocess
import sys

HASHED = ["kindling-web.js", "kindling-web.wasm", "kindling-web.data", "kindling-page.js"]
# The names the page's module asks its locateFile for.
LOCATED = ["kindling-web.wasm", "kindling-web.data"]
PACKED_TYPES = {".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".svg", ".css", ".txt"}
HASH = re.compile(r"\.[0-9a-f]{10}(?=\.)")


def named_by_content(site, name):
    stem, ext = name.rsplit(".", 1)
    digest = hashlib.sha256((site / name).read_bytes()).hexdigest()[:10]
    return f"{stem}.{digest}.{ext}"


def any_version(name):
    """A pattern for the build's name and any content-named copy of it."""
    stem, ext = name.rsplit(".", 1)
    return re.compile(re.escape(stem) + r"(?:\.[0-9a-f]{10})?\." + re.escape(ext) + r"(?![\w.])")


def main(site):
    site = pathlib.Path(site)
    names = {name: named_by_content(site, name) for name in HASHED}
    current = set(names.values())
    for old in site.iterdir():
        base = re.sub(r"\.(gz|br)$", "", old.name)
        if HASH.search(base) and base.split(".")[0] in ("kindling-web", "kindling-page") and base not in current:
            old.unlink()
    for name, hashed in names.items():
        if not (site / hashed).exists():
            (site / hashed).write_bytes((site / name).read_bytes())

    page = (site / "index.html").read_text()
    page = re.sub(r'\s+data-files="[^"]*"', "", page)
    for name in ("kindling-web.js", "kindling-page.js"):
        page = any_version(name).sub(names[name], page)
    files = " ".join(f"{name}={names[name]}" for name in LOCATED)
    page, found = re.subn(r'(<script src="' + re.escape(names["kindling-page.js"]) + '")',
                          r'\1 data-files="' + files + '"', page)
    if found != 1:
        sys.exit("pack_site: index.html has no <script src=\"kindling-page.js\">")
    (site / "index.html").write_text(page)

    worker = (site / "service-worker.js").read_text()
    for name in HASHED:
        worker = any_version(name).sub(names[name], worker)
    (site / "service-worker.js").write_text(worker)

    for path in sorted(site.rglob("*")):
        if not path.is_file() or path.suffix not in PACKED_TYPES or path.name in HASHED:
            continue
        for tool, suffix in ((["gzip", "-9", "-n", "-c"], ".gz"), (["brotli", "-q", "11", "-c"], ".br")):
            packed = path.with_name(path.name + suffix)
            if packed.exists() and packed.stat().st_mtime >= path.stat().st_mtime:
                continue
            with open(packed, "wb") as out:
                subprocess.run(tool + [str(path)], stdout=out, check=True)
    for packed in list(site.rglob("*.gz")) + list(site.rglob("*.br")):
        if not packed.with_suffix("").exists():
            packed.unlink()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
