#!/usr/bin/env python3
"""Deterministic EPUB generator for Lintwick's benchmarks.

Writes an EPUB 3 book with N small chapters (deflated XHTML of a few KB of varied text) and,
optionally, K incompressible JPEG-like images totalling M MB (stored, as many EPUB tools store
images). The package document is OEBPS/content.opf; with 50,000 chapters it is about 6 MB.

The same arguments always give a byte-identical file on the same Python/zlib: every zip time
stamp and attribute is fixed and all "random" content comes from random.Random(seed).

Examples:
    python3 bench/make_book.py --chapters 1000 -o bench/out/ch1000.epub
    python3 bench/make_book.py --chapters 10 --image-mb 300 --images 300 -o bench/out/img300.epub

Standard library only.
"""

from __future__ import annotations

import argparse
import os
import random
import sys
import zipfile
from xml.sax.saxutils import escape

# A fixed time stamp for every entry: zip cannot store dates before 1980.
FIXED_DATE = (2020, 1, 1, 0, 0, 0)
MODIFIED = "2020-01-01T00:00:00Z"
COVER_BYTES = 24 * 1024

# Plain English words; the text is nonsense but has the letter and word statistics of prose,
# so that it deflates about as well as a real book does.
WORDS = """
the a an and or but of in on at to from with by for about over under between through after
before during without within along across behind beyond near toward upon river lantern garden
window morning evening winter summer autumn spring road harbour mill village city market
bridge letter journey silence thunder candle orchard meadow hill valley forest stone iron
copper glass paper ink thread needle loom cloth wool linen weaver keeper miller baker
carpenter sailor captain teacher student doctor child mother father sister brother friend
stranger neighbour traveller walked waited listened watched remembered forgot carried opened
closed turned followed answered asked whispered laughed wondered noticed gathered folded
mended wrote read counted climbed crossed rested slept woke began finished kept lost found
quiet bright dark cold warm narrow wide old young small large heavy light slow quick gentle
careful tired patient curious distant familiar hidden broken golden silver grey green blue
crimson pale soft sharp clear faint long short early late slowly quickly softly suddenly
almost always never often perhaps only still again once twice together alone already
nearly because although while when where whether which whose every each several many few
some little much more most other another same such own time day night year hour moment
week door table chair shelf stair room house roof wall floor yard field fence gate path
smoke rain wind snow frost cloud star moon sun sky sea shore wave tide boat sail oar rope
""".split()

NAMES = """Ada Bram Celia Dorran Elsbeth Fenwick Greta Hollis Ines Jory Kestrel Linnea Marten
Nell Osric Perrin Quill Rowan Sabine Tamsin Ulric Vesna Wren Yara Zephyr""".split()

STYLESHEET = b"""body { font-family: Georgia, serif; line-height: 1.5; margin: 0 5%; }
h1 { font-size: 1.6em; margin: 2em 0 1em; text-align: center; }
p { text-indent: 1.5em; margin: 0; }
p.first { text-indent: 0; }
figure { margin: 1em 0; text-align: center; }
img { max-width: 100%; }
"""


def sentence(rng: random.Random) -> str:
    words = rng.choices(WORDS, k=rng.randint(6, 18))
    if rng.random() < 0.3:
        words.insert(rng.randrange(len(words)), rng.choice(NAMES))
    if rng.random() < 0.15:
        i = rng.randrange(len(words))
        words[i] = f"<em>{words[i]}</em>"
    text = " ".join(words)
    end = rng.choice(".....!?;")
    if end == ";":
        end = "."
        text += ", " + " ".join(rng.choices(WORDS, k=rng.randint(3, 8)))
    return text[0].upper() + text[1:] + end


def chapter_xhtml(rng: random.Random, number: int, image_hrefs: list[str]) -> bytes:
    title = f"Chapter {number}: The {rng.choice(WORDS).title()} {rng.choice(WORDS).title()}"
    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE html>\n'
        '<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops"'
        ' xml:lang="en" lang="en">\n<head>\n'
        f"<title>{escape(title)}</title>\n"
        '<link rel="stylesheet" type="text/css" href="../Styles/book.css"/>\n'
        "</head>\n<body>\n"
        f'<section epub:type="chapter" id="c{number}">\n<h1>{escape(title)}</h1>\n'
    ]
    for p in range(rng.randint(4, 10)):
        body = " ".join(sentence(rng) for _ in range(rng.randint(2, 6)))
        cls = ' class="first"' if p == 0 else ""
        parts.append(f"<p{cls}>{body}</p>\n")
    for href in image_hrefs:
        parts.append(f'<figure><img src="../{href}" alt="Plate"/></figure>\n')
    parts.append("</section>\n</body>\n</html>\n")
    return "".join(parts).encode("utf-8")


def jpeg_like(rng: random.Random, size: int) -> bytes:
    """Incompressible bytes framed like a JFIF file: SOI, APP0 header, data, EOI."""
    header = (b"\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x48\x00\x48\x00\x00"
              b"\xff\xdb\x00\x43\x00")
    trailer = b"\xff\xd9"
    body = max(0, size - len(header) - len(trailer))
    return header + rng.randbytes(body) + trailer


def book_uuid(rng: random.Random) -> str:
    h = f"{rng.getrandbits(128):032x}"
    return f"urn:uuid:{h[:8]}-{h[8:12]}-4{h[13:16]}-a{h[17:20]}-{h[20:32]}"


class DeterministicZip:
    """A zipfile.ZipFile that writes every entry with the same time stamp and attributes."""

    def __init__(self, path: str):
        self.zf = zipfile.ZipFile(path, "w")

    def add(self, name: str, data: bytes, stored: bool = False) -> None:
        info = zipfile.ZipInfo(name, date_time=FIXED_DATE)
        info.create_system = 3  # Unix, whatever the host
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
        self.zf.writestr(info, data, compresslevel=None if stored else 6)

    def close(self) -> None:
        self.zf.close()


def build(chapters: int, image_mb: float, images: int, seed: int, out: str) -> None:
    rng = random.Random(seed)
    width = max(4, len(str(chapters)))
    ident = book_uuid(rng)
    title = f"Benchmark Book, {chapters} chapters"
    if images:
        title += f", {images} images"

    ch_ids = [f"ch{n:0{width}d}" for n in range(1, chapters + 1)]
    ch_hrefs = [f"Text/{i}.xhtml" for i in ch_ids]
    img_ids = [f"img{n:04d}" for n in range(1, images + 1)]
    img_hrefs = [f"Images/{i}.jpg" for i in img_ids]

    # Spread the images over the chapters so that each one is referenced somewhere.
    per_chapter: list[list[str]] = [[] for _ in range(chapters)]
    for n, href in enumerate(img_hrefs):
        per_chapter[n % max(1, chapters)].append(href)

    # The package document: real-looking ids, hrefs and media types, EPUB 3 metadata.
    opf = [
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<package xmlns="http://www.idpf.org/2007/opf" version="3.0"'
        ' unique-identifier="bookid" xml:lang="en" prefix="rendition:'
        ' http://www.idpf.org/vocab/rendition/#">\n'
        '  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">\n'
        f'    <dc:identifier id="bookid">{ident}</dc:identifier>\n'
        f"    <dc:title>{escape(title)}</dc:title>\n"
        '    <dc:creator id="author">Lintwick Bench Generator</dc:creator>\n'
        '    <meta refines="#author" property="role" scheme="marc:relators">aut</meta>\n'
        "    <dc:language>en</dc:language>\n"
        "    <dc:publisher>Lintwick test press</dc:publisher>\n"
        f"    <dc:description>Generated with seed {seed} for speed measurements."
        "</dc:description>\n"
        f'    <meta property="dcterms:modified">{MODIFIED}</meta>\n'
        '    <meta property="rendition:layout">reflowable</meta>\n'
        '    <meta name="cover" content="cover-image"/>\n'
        "  </metadata>\n  <manifest>\n"
        '    <item id="nav" href="nav.xhtml" media-type="application/xhtml+xml"'
        ' properties="nav"/>\n'
        '    <item id="css" href="Styles/book.css" media-type="text/css"/>\n'
        '    <item id="cover-image" href="Images/cover.jpg" media-type="image/jpeg"'
        ' properties="cover-image"/>\n'
    ]
    for cid, href in zip(ch_ids, ch_hrefs):
        opf.append(f'    <item id="{cid}" href="{href}" media-type="application/xhtml+xml"/>\n')
    for iid, href in zip(img_ids, img_hrefs):
        opf.append(f'    <item id="{iid}" href="{href}" media-type="image/jpeg"/>\n')
    opf.append("  </manifest>\n  <spine>\n")
    opf.append('    <itemref idref="nav" linear="no"/>\n')
    for cid in ch_ids:
        opf.append(f'    <itemref idref="{cid}" linear="yes"/>\n')
    opf.append("  </spine>\n</package>\n")

    nav = [
        '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE html>\n'
        '<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops"'
        ' xml:lang="en" lang="en">\n<head><title>Contents</title></head>\n<body>\n'
        '<nav epub:type="toc" id="toc">\n<h1>Contents</h1>\n<ol>\n'
    ]
    for n, href in enumerate(ch_hrefs, 1):
        nav.append(f'<li><a href="{href}">Chapter {n}</a></li>\n')
    nav.append("</ol>\n</nav>\n</body>\n</html>\n")

    container = (
        b'<?xml version="1.0" encoding="UTF-8"?>\n'
        b'<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">\n'
        b"  <rootfiles>\n"
        b'    <rootfile full-path="OEBPS/content.opf"'
        b' media-type="application/oebps-package+xml"/>\n'
        b"  </rootfiles>\n</container>\n"
    )

    # Write to a side file first so an interrupted run never leaves a plausible-looking book.
    tmp = out + ".part"
    z = DeterministicZip(tmp)
    z.add("mimetype", b"application/epub+zip", stored=True)
    z.add("META-INF/container.xml", container)
    z.add("OEBPS/content.opf", "".join(opf).encode("utf-8"))
    z.add("OEBPS/nav.xhtml", "".join(nav).encode("utf-8"))
    z.add("OEBPS/Styles/book.css", STYLESHEET)
    # A declared cover, as nearly every real book has one. It also keeps calibre's ebook-meta,
    # the reference for `info`, from unpacking the whole book to render a cover of its own.
    z.add("OEBPS/Images/cover.jpg", jpeg_like(rng, COVER_BYTES), stored=True)
    for n, (href, imgs) in enumerate(zip(ch_hrefs, per_chapter), 1):
        z.add("OEBPS/" + href, chapter_xhtml(rng, n, imgs))
    if images:
        total = int(image_mb * 1024 * 1024)
        for n, href in enumerate(img_hrefs):
            # Equal shares; the first files take the remainder.
            size = total // images + (1 if n < total % images else 0)
            z.add("OEBPS/" + href, jpeg_like(rng, size), stored=True)
    z.close()
    os.replace(tmp, out)


def main(argv: list[str]) -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--chapters", "-n", type=int, default=20, help="number of chapters (>=1)")
    ap.add_argument("--image-mb", "-m", type=float, default=0.0, help="total MB of images")
    ap.add_argument("--images", "-k", type=int, default=0, help="number of image files")
    ap.add_argument("--seed", "-s", type=int, default=1, help="seed of all generated content")
    ap.add_argument("--output", "-o", required=True, help="path of the .epub to write")
    a = ap.parse_args(argv)
    if a.chapters < 1:
        ap.error("--chapters must be at least 1")
    if a.images < 0 or a.image_mb < 0:
        ap.error("--images and --image-mb must not be negative")
    if a.image_mb > 0 and a.images == 0:
        ap.error("--image-mb needs --images")
    build(a.chapters, a.image_mb, a.images, a.seed, a.output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
