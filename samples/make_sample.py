#!/usr/bin/env python3
"""Writes samples/sample.epub, the small book bundled with Lintwick for trying it out.

    python3 samples/make_sample.py [-o samples/sample.epub]

An EPUB 3 book with an EPUB 2 table of contents as well: three short chapters, a stylesheet, a
cover page with a PNG drawn here (zlib and struct only), title and author in the metadata, a
navigation document and an NCX. The output is byte-identical on every run with the same zlib:
zip time stamps and attributes are fixed and nothing depends on the clock.
"""

from __future__ import annotations

import argparse
import math
import os
import struct
import sys
import zipfile
import zlib
from xml.sax.saxutils import escape

TITLE = "The Lamplighter's Almanac"
AUTHOR = "Edda Thornquist"
IDENTIFIER = "urn:uuid:5d0c7a1e-8f2b-4c39-a6d4-1e9b7f3c2a80"
LANGUAGE = "en"
MODIFIED = "2020-01-01T00:00:00Z"
FIXED_DATE = (2020, 1, 1, 0, 0, 0)

# Our own short prose: (file stem, chapter title, paragraphs).
CHAPTERS = [
    ("chapter1", "The Ladder and the Lamp", [
        "Ottoline inherited the ladder before she inherited the job. It leaned against the wall "
        "of her grandmother's kitchen for three winters, taller than the door and smelling of "
        "oil and cold iron, and nobody in the house was allowed to hang washing on it.",
        "The lamps of Harrowgate Lane were lit by hand because the council had run out of money "
        "for anything cleverer. Forty-two posts, from the chandler's corner to the bridge, each "
        "with its own temper. Number nine needed a tap on the glass. Number thirty flickered "
        "unless you wished it good evening.",
        "On her first night alone she lit them all in fifty minutes and walked home feeling "
        "that the street had been handed to her, folded and warm, like a letter she was trusted "
        "to deliver.",
    ]),
    ("chapter2", "A Record of Weather", [
        "Her grandmother had kept an almanac: not the printed kind with tides and saints' days, "
        "but a brown notebook in which each evening's weather sat beside the time the last lamp "
        "was lit. Fog meant a slow round. Rain meant wet matches and a slower one.",
        "Ottoline kept it going. She added things her grandmother had not thought to write "
        "down: which windows still had a candle in them at midnight, the night the baker's cat "
        "followed her all the way to the bridge, the smell of snow a full day before it fell.",
        "Read from the beginning, the almanac stopped being about weather. It became a long, "
        "patient description of a street, written one evening at a time by two people who had "
        "never once described it on purpose.",
    ]),
    ("chapter3", "The Last Post", [
        "The letter from the council came in spring. New lamps, it said, that light themselves "
        "at dusk. The ladder would not be needed after the first of May.",
        "On the last night she went slowly. She tapped the glass of number nine, wished number "
        "thirty good evening, and at the bridge she sat on the parapet and wrote one more line "
        "in the almanac: clear sky, light wind, all forty-two lit, and the street did not "
        "notice that anything had changed.",
        "The new lamps worked perfectly. But people on Harrowgate Lane still say that number "
        "thirty flickers now and then, just after dusk, as if it were waiting to be greeted.",
    ]),
]

STYLESHEET = """@charset "utf-8";
body { font-family: "Iowan Old Style", Georgia, "Times New Roman", serif; line-height: 1.55;
       margin: 0 6%; color: #2b2623; }
h1 { font-size: 1.5em; font-weight: normal; letter-spacing: 0.04em; text-align: center;
     margin: 2.5em 0 1.5em; color: #6b3e1f; }
h1 span.number { display: block; font-size: 0.6em; letter-spacing: 0.2em;
                 text-transform: uppercase; color: #9a7b5c; margin-bottom: 0.4em; }
p { margin: 0; text-indent: 1.4em; text-align: justify; hyphens: auto; }
p.first { text-indent: 0; }
p.first::first-letter { font-size: 2.6em; float: left; line-height: 0.9; margin: 0.05em 0.08em 0 0;
                        color: #6b3e1f; }
div.cover { text-align: center; margin: 0; padding: 0; }
div.cover img { max-width: 100%; max-height: 100%; }
nav ol { list-style: none; padding: 0; }
nav li { margin: 0.4em 0; }
"""


# --- the cover picture ---------------------------------------------------------------------------

def png(width: int, height: int, pixels: bytearray) -> bytes:
    """A truecolour PNG of the given RGB pixel rows."""
    stride = width * 3
    raw = b"".join(b"\0" + bytes(pixels[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(kind: bytes, data: bytes) -> bytes:
        crc = zlib.crc32(kind + data) & 0xFFFFFFFF
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def cover_png(width: int = 300, height: int = 450) -> bytes:
    """Dusk over a street: a sky gradient, stars, a crescent moon, lamp posts with warm halos."""
    px = bytearray(width * height * 3)

    def put(x: int, y: int, rgb: tuple[float, float, float]) -> None:
        if 0 <= x < width and 0 <= y < height:
            i = (y * width + x) * 3
            px[i:i + 3] = bytes(max(0, min(255, int(c))) for c in rgb)

    def get(x: int, y: int) -> tuple[int, int, int]:
        i = (y * width + x) * 3
        return px[i], px[i + 1], px[i + 2]

    ground = int(height * 0.78)
    for y in range(height):
        t = y / ground
        for x in range(width):
            if y < ground:  # deep blue at the top to violet and amber at the horizon
                rgb = (18 + 190 * t ** 3, 22 + 80 * t ** 2, 58 + 60 * t)
            else:  # cobbles: dark, with a faint pattern
                shade = 30 + 8 * ((x // 12 + y // 7) % 2)
                rgb = (shade, shade - 4, shade - 8)
            put(x, y, rgb)

    # Stars from a small linear congruential generator, so no module state is involved.
    seed = 20200101
    for _ in range(70):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x = seed % width
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        y = seed % int(ground * 0.55)
        put(x, y, (235, 232, 210))

    # Lamp posts, shrinking towards a vanishing point on the right.
    for n in range(6):
        scale = 1.0 - n * 0.14
        base_x = int(40 + n * 48 * (1.0 - n * 0.05))
        post_h = int(170 * scale)
        top = ground - post_h
        halo = 34 * scale
        for y in range(max(0, int(top - halo)), min(height, int(top + halo))):
            for x in range(max(0, int(base_x - halo)), min(width, int(base_x + halo))):
                d = math.hypot(x - base_x, y - top) / halo
                if d < 1.0:
                    r, g, b = get(x, y)
                    a = (1.0 - d) ** 2
                    put(x, y, (r + (255 - r) * a, g + (196 - g) * a * 0.9, b + (90 - b) * a * 0.5))
        for y in range(top, ground):
            for dx in range(-max(1, int(2 * scale)), max(1, int(2 * scale)) + 1):
                put(base_x + dx, y, (16, 14, 14))
        for y in range(top - int(5 * scale), top + int(5 * scale)):
            for x in range(base_x - int(5 * scale), base_x + int(5 * scale) + 1):
                put(x, y, (255, 226, 150))

    # A crescent moon with a soft glow, high on the left, clear of the lamps.
    mx, my, mr = 70, 62, 17
    for y in range(my - 3 * mr, my + 3 * mr):
        for x in range(mx - 3 * mr, mx + 3 * mr):
            if not (0 <= x < width and 0 <= y < height):
                continue
            d = math.hypot(x - mx, y - my)
            r, g, b = get(x, y)
            if d <= mr and math.hypot(x - mx - 7, y - my + 4) > mr * 0.85:
                put(x, y, (246, 240, 214))
            elif d > mr:
                a = 0.35 * max(0.0, 1.0 - (d - mr) / (2 * mr)) ** 2
                put(x, y, (r + (200 - r) * a, g + (200 - g) * a, b + (220 - b) * a))
    return png(width, height, px)


# --- the documents -------------------------------------------------------------------------------

def xhtml(title: str, body: str, extra_ns: bool = False) -> bytes:
    ns = ' xmlns:epub="http://www.idpf.org/2007/ops"' if extra_ns else ""
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE html>\n'
        f'<html xmlns="http://www.w3.org/1999/xhtml"{ns} xml:lang="{LANGUAGE}" lang="{LANGUAGE}">\n'
        "<head>\n"
        '  <meta charset="utf-8"/>\n'
        f"  <title>{escape(title)}</title>\n"
        '  <link rel="stylesheet" type="text/css" href="../Styles/style.css"/>\n'
        "</head>\n"
        f"<body>\n{body}</body>\n</html>\n"
    ).encode("utf-8")


def chapter(number: int, title: str, paragraphs: list[str]) -> bytes:
    body = [f'<section epub:type="chapter" id="ch{number}">\n',
            f'<h1><span class="number">Chapter {number}</span>{escape(title)}</h1>\n']
    for i, text in enumerate(paragraphs):
        cls = ' class="first"' if i == 0 else ""
        body.append(f"<p{cls}>{escape(text)}</p>\n")
    body.append("</section>\n")
    return xhtml(title, "".join(body), extra_ns=True)


def cover_page() -> bytes:
    body = ('<div class="cover">\n'
            f'<img src="../Images/cover.png" alt="{escape(TITLE)}, cover"/>\n</div>\n')
    return xhtml("Cover", body)


def nav() -> bytes:
    items = "".join(f'      <li><a href="Text/{stem}.xhtml">{escape(title)}</a></li>\n'
                    for stem, title, _ in CHAPTERS)
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE html>\n'
        '<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops"'
        f' xml:lang="{LANGUAGE}" lang="{LANGUAGE}">\n'
        "<head>\n  <meta charset=\"utf-8\"/>\n  <title>Contents</title>\n"
        '  <link rel="stylesheet" type="text/css" href="Styles/style.css"/>\n</head>\n<body>\n'
        '  <nav epub:type="toc" id="toc">\n    <h1>Contents</h1>\n    <ol>\n'
        f"{items}"
        "    </ol>\n  </nav>\n"
        '  <nav epub:type="landmarks" id="landmarks" hidden="">\n    <ol>\n'
        '      <li><a epub:type="cover" href="Text/cover.xhtml">Cover</a></li>\n'
        f'      <li><a epub:type="bodymatter" href="Text/{CHAPTERS[0][0]}.xhtml">Begin reading</a>'
        "</li>\n    </ol>\n  </nav>\n</body>\n</html>\n"
    ).encode("utf-8")


def ncx() -> bytes:
    points = "".join(
        f'    <navPoint id="nav-{n}" playOrder="{n}">\n'
        f"      <navLabel><text>{escape(title)}</text></navLabel>\n"
        f'      <content src="Text/{stem}.xhtml"/>\n    </navPoint>\n'
        for n, (stem, title, _) in enumerate(CHAPTERS, 1))
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1"'
        f' xml:lang="{LANGUAGE}">\n'
        "  <head>\n"
        f'    <meta name="dtb:uid" content="{IDENTIFIER}"/>\n'
        '    <meta name="dtb:depth" content="1"/>\n'
        '    <meta name="dtb:totalPageCount" content="0"/>\n'
        '    <meta name="dtb:maxPageNumber" content="0"/>\n'
        "  </head>\n"
        f"  <docTitle><text>{escape(TITLE)}</text></docTitle>\n"
        f"  <docAuthor><text>{escape(AUTHOR)}</text></docAuthor>\n"
        f"  <navMap>\n{points}  </navMap>\n</ncx>\n"
    ).encode("utf-8")


def package() -> bytes:
    chapter_items = "".join(
        f'    <item id="{stem}" href="Text/{stem}.xhtml" media-type="application/xhtml+xml"/>\n'
        for stem, _, _ in CHAPTERS)
    chapter_refs = "".join(f'    <itemref idref="{stem}"/>\n' for stem, _, _ in CHAPTERS)
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<package xmlns="http://www.idpf.org/2007/opf" version="3.0"'
        f' unique-identifier="bookid" xml:lang="{LANGUAGE}">\n'
        '  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">\n'
        f'    <dc:identifier id="bookid">{IDENTIFIER}</dc:identifier>\n'
        f"    <dc:title>{escape(TITLE)}</dc:title>\n"
        f'    <dc:creator id="creator">{escape(AUTHOR)}</dc:creator>\n'
        '    <meta refines="#creator" property="role" scheme="marc:relators">aut</meta>\n'
        '    <meta refines="#creator" property="file-as">Thornquist, Edda</meta>\n'
        f"    <dc:language>{LANGUAGE}</dc:language>\n"
        "    <dc:publisher>Lintwick sample books</dc:publisher>\n"
        "    <dc:description>Three short chapters about a lamplighter and her notebook, "
        "written as a sample for Lintwick.</dc:description>\n"
        "    <dc:rights>Free to copy and share with Lintwick.</dc:rights>\n"
        f'    <meta property="dcterms:modified">{MODIFIED}</meta>\n'
        '    <meta name="cover" content="cover-image"/>\n'
        "  </metadata>\n"
        "  <manifest>\n"
        '    <item id="nav" href="nav.xhtml" media-type="application/xhtml+xml"'
        ' properties="nav"/>\n'
        '    <item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>\n'
        '    <item id="style" href="Styles/style.css" media-type="text/css"/>\n'
        '    <item id="cover-image" href="Images/cover.png" media-type="image/png"'
        ' properties="cover-image"/>\n'
        '    <item id="cover" href="Text/cover.xhtml" media-type="application/xhtml+xml"/>\n'
        f"{chapter_items}"
        "  </manifest>\n"
        '  <spine toc="ncx">\n'
        '    <itemref idref="cover" linear="no"/>\n'
        f"{chapter_refs}"
        "  </spine>\n"
        "</package>\n"
    ).encode("utf-8")


CONTAINER = (
    b'<?xml version="1.0" encoding="UTF-8"?>\n'
    b'<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">\n'
    b"  <rootfiles>\n"
    b'    <rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>\n'
    b"  </rootfiles>\n</container>\n"
)


def write_book(path: str) -> None:
    tmp = path + ".part"
    with zipfile.ZipFile(tmp, "w") as zf:
        def add(name: str, data: bytes, stored: bool = False) -> None:
            info = zipfile.ZipInfo(name, date_time=FIXED_DATE)
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
            zf.writestr(info, data, compresslevel=None if stored else 9)

        add("mimetype", b"application/epub+zip", stored=True)  # first and stored, as required
        add("META-INF/container.xml", CONTAINER)
        add("OEBPS/content.opf", package())
        add("OEBPS/nav.xhtml", nav())
        add("OEBPS/toc.ncx", ncx())
        add("OEBPS/Styles/style.css", STYLESHEET.encode("utf-8"))
        add("OEBPS/Images/cover.png", cover_png(), stored=True)  # already compressed
        add("OEBPS/Text/cover.xhtml", cover_page())
        for n, (stem, title, paragraphs) in enumerate(CHAPTERS, 1):
            add(f"OEBPS/Text/{stem}.xhtml", chapter(n, title, paragraphs))
    os.replace(tmp, path)


def main(argv: list[str]) -> int:
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Write Lintwick's sample EPUB.")
    ap.add_argument("-o", "--output", default=os.path.join(here, "sample.epub"))
    a = ap.parse_args(argv)
    write_book(a.output)
    print(f"wrote {a.output} ({os.path.getsize(a.output)} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
