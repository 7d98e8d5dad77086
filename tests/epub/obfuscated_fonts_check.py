#!/usr/bin/python3
"""Books with a real font obfuscated by a script of our own, extracted by lintwick-cli.

    obfuscated_fonts_check.py LINTWICK_CLI FONT

For each algorithm (IDPF, Adobe) the font is obfuscated with the key of the book's identifier
and put in a book, once stored and once deflated; the extracted font must be byte-identical to
the original and load with fontTools. The same book made for another identifier must give a font
that does not load, so that the check can fail. Exit status 0 when all hold.
"""

from __future__ import annotations

import hashlib
import io
import subprocess
import sys
import tempfile
import uuid
import zipfile
from pathlib import Path

from fontTools.ttLib import TTFont

IDENTIFIER = "urn:uuid:7d3f2a10-5b6c-4e8f-9a01-23456789abcd"
OTHER_IDENTIFIER = "urn:uuid:00000000-1111-2222-3333-444444444444"


def idpf_obfuscated(font: bytes, identifier: str) -> bytes:
    key = hashlib.sha1("".join(identifier.split()).encode("utf-8")).digest()
    head = bytes(b ^ key[i % len(key)] for i, b in enumerate(font[:1040]))
    return head + font[1040:]


def adobe_obfuscated(font: bytes, identifier: str) -> bytes:
    key = uuid.UUID(identifier[len("urn:uuid:"):]).bytes
    head = bytes(b ^ key[i % len(key)] for i, b in enumerate(font[:1024]))
    return head + font[1024:]


ALGORITHMS = {
    "http://www.idpf.org/2008/embedding": idpf_obfuscated,
    "http://ns.adobe.com/pdf/enc#RC": adobe_obfuscated,
}


def make_book(path: Path, font: bytes, algorithm: str, identifier: str, method: int) -> None:
    package = f"""<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="pub-id">
  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
    <dc:identifier id="pub-id">{IDENTIFIER}</dc:identifier>
    <dc:title>Fonts</dc:title>
  </metadata>
  <manifest>
    <item id="text" href="Text/a.xhtml" media-type="application/xhtml+xml"/>
    <item id="font" href="Fonts/Body%20Font.ttf" media-type="font/ttf"/>
  </manifest>
  <spine><itemref idref="text"/></spine>
</package>"""
    encryption = f"""<?xml version="1.0"?>
<encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container"
            xmlns:enc="http://www.w3.org/2001/04/xmlenc#">
  <enc:EncryptedData>
    <enc:EncryptionMethod Algorithm="{algorithm}"/>
    <enc:CipherData><enc:CipherReference URI="OEBPS/Fonts/Body%20Font.ttf"/></enc:CipherData>
  </enc:EncryptedData>
</encryption>"""
    container = """<?xml version="1.0"?>
<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">
  <rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles>
</container>"""
    with zipfile.ZipFile(path, "w") as book:
        book.writestr("mimetype", "application/epub+zip", zipfile.ZIP_STORED)
        book.writestr("META-INF/container.xml", container, zipfile.ZIP_DEFLATED)
        book.writestr("META-INF/encryption.xml", encryption, zipfile.ZIP_DEFLATED)
        book.writestr("OEBPS/content.opf", package, zipfile.ZIP_DEFLATED)
        book.writestr("OEBPS/Text/a.xhtml", "<html/>", zipfile.ZIP_DEFLATED)
        book.writestr("OEBPS/Fonts/Body Font.ttf", ALGORITHMS[algorithm](font, identifier), method)


def loads(data: bytes) -> bool:
    try:
        font = TTFont(io.BytesIO(data))
        font["head"]
        font.getGlyphOrder()
        font["cmap"].getBestCmap()
        return True
    except Exception:  # fontTools raises many kinds on a damaged font
        return False


def main() -> int:
    cli, font_path = sys.argv[1], Path(sys.argv[2])
    original = font_path.read_bytes()
    assert loads(original), f"{font_path} does not load to begin with"
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for algorithm in ALGORITHMS:
            for method, method_name in ((zipfile.ZIP_STORED, "stored"), (zipfile.ZIP_DEFLATED, "deflated")):
                for identifier in (IDENTIFIER, OTHER_IDENTIFIER):
                    name = f"{len(list(Path(work).iterdir()))}"
                    book = Path(work) / f"{name}.epub"
                    make_book(book, original, algorithm, identifier, method)
                    source = Path(work) / f"{name}-source"
                    subprocess.run([cli, "extract", str(book), "--source", str(source)], check=True,
                                   stdout=subprocess.DEVNULL)
                    extracted = (source / "Fonts" / "Body Font.ttf").read_bytes()
                    label = f"{algorithm} {method_name}, key of {identifier}"
                    if identifier == IDENTIFIER:
                        ok = extracted == original and loads(extracted)
                        print(f"{'PASS' if ok else 'FAIL'}  {label}: "
                              f"{'byte-identical, loads' if ok else 'differs or does not load'}")
                    else:
                        ok = not loads(extracted)
                        print(f"{'PASS' if ok else 'FAIL'}  {label} (another identifier): "
                              f"{'does not load' if ok else 'loads'}")
                    failures += 0 if ok else 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
