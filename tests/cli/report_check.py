#!/usr/bin/python3
"""The report of `lintwick-cli info --json` and `convert --report`, checked on books written by
pandoc and calibre, each changed by this script to hold what a report must tell of: an item the
archive lacks, a remote item, a font obfuscated with the IDPF algorithm, and an entry whose name
holds a space, named by a percent-encoded href.

    report_check.py LINTWICK_CLI BOOK.epub...

The expected report is worked out here from the books with python's zipfile, XML parser and
urllib, never from what lintwick-cli says. Exit status 0 when every book's report is as expected.
"""

from __future__ import annotations

import hashlib
import json
import posixpath
import re
import subprocess
import sys
import tempfile
import urllib.parse
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path

OPF = "{http://www.idpf.org/2007/opf}"
CONTAINER = "{urn:oasis:names:tc:opendocument:xmlns:container}"
IDPF = "http://www.idpf.org/2008/embedding"


def package_path(book: zipfile.ZipFile) -> str:
    container = ElementTree.fromstring(book.read("META-INF/container.xml"))
    return container.find(f".//{CONTAINER}rootfile").get("full-path")


def expected_report(path: Path) -> dict:
    """The report, from the book's own files."""
    with zipfile.ZipFile(path) as book:
        names = set(book.namelist())
        opf = package_path(book)
        package = ElementTree.fromstring(book.read(opf))
        fonts_listed = {}
        if "META-INF/encryption.xml" in names:
            encryption = ElementTree.fromstring(book.read("META-INF/encryption.xml"))
            for data in encryption.iter("{http://www.w3.org/2001/04/xmlenc#}EncryptedData"):
                method = data.find("{http://www.w3.org/2001/04/xmlenc#}EncryptionMethod")
                reference = data.find(".//{http://www.w3.org/2001/04/xmlenc#}CipherReference")
                fonts_listed[reference.get("URI")] = method.get("Algorithm")
    folder = posixpath.dirname(opf)
    report = {"passed_over": [], "fonts": [], "mended": [], "content_root": None}
    for item in package.find(f"{OPF}manifest").findall(f"{OPF}item"):
        identifier, href = item.get("id"), item.get("href")
        if re.match(r"^[A-Za-z][A-Za-z0-9+.-]+:", href):
            report["passed_over"].append({"id": identifier, "href": href, "why": "remote"})
            continue
        literal = posixpath.join(folder, href) if folder else href
        entry = literal
        if literal not in names:
            without_fragment = href.split("#")[0]
            decoded = urllib.parse.unquote(without_fragment)
            entry = posixpath.normpath(posixpath.join(folder, decoded)) if folder else decoded
            if entry not in names:
                report["passed_over"].append(
                    {"id": identifier, "href": href, "why": "absent from the archive"})
                continue
            how = []
            if "#" in href:
                how.append("fragment dropped")
            if "%" in without_fragment:
                how.append("percent-decoded")
            if any(part in (".", "..") for part in without_fragment.split("/")):
                how.append('".." resolved')
            report["mended"].append({"id": identifier, "href": href, "entry": entry,
                                     "how": how or ["read as a URL"]})
        if fonts_listed.get(entry) == IDPF:
            report["fonts"].append({"id": identifier, "href": href, "algorithm": "IDPF",
                                    "deobfuscated": True})
    return report


def changed_book(original: Path, out: Path, with_missing: bool) -> None:
    """The book with the four additions; the first XHTML page moved to a name with a space."""
    with zipfile.ZipFile(original) as book:
        opf = package_path(book)
        folder = posixpath.dirname(opf)
        text = book.read(opf).decode("utf-8")
        package = ElementTree.fromstring(text)
        identifier_id = package.get("unique-identifier")
        identifier = next(element.text for element in package.iter()
                          if element.get("id") == identifier_id).strip()
        pages = [item for item in package.find(f"{OPF}manifest").findall(f"{OPF}item")
                 if item.get("media-type") == "application/xhtml+xml"
                 and "nav" not in (item.get("properties") or "")
                 and "%" not in item.get("href")]
        page_href = pages[0].get("href")
        page_entry = posixpath.join(folder, page_href) if folder else page_href
        spaced_href = posixpath.join(posixpath.dirname(page_href), "page one.xhtml")
        spaced_entry = posixpath.join(folder, spaced_href) if folder else spaced_href
        font = bytes(range(256)) * 8
        key = hashlib.sha1("".join(identifier.split()).encode("utf-8")).digest()
        obfuscated = bytes(b ^ key[i % 20] for i, b in enumerate(font[:1040])) + font[1040:]
        font_href = "fonts/added.ttf"
        font_entry = posixpath.join(folder, font_href) if folder else font_href
        items = (f'<item id="lw-remote" href="https://example.com/extra.css" '
                 f'media-type="text/css"/>'
                 f'<item id="lw-font" href="{font_href}" media-type="font/ttf"/>')
        if with_missing:
            items += '<item id="lw-missing" href="gone/missing.xhtml" ' \
                     'media-type="application/xhtml+xml"/>'
        text = text.replace(f'href="{page_href}"',
                            f'href="{urllib.parse.quote(spaced_href)}"', 1)
        text = re.sub(r"(</(?:\w+:)?manifest>)", lambda m: items + m.group(1), text, count=1)
        with zipfile.ZipFile(out, "w") as changed:
            for info in book.infolist():
                data = book.read(info)
                if info.filename == opf:
                    data = text.encode("utf-8")
                name = spaced_entry if info.filename == page_entry else info.filename
                changed.writestr(zipfile.ZipInfo(name, info.date_time), data,
                                 compress_type=info.compress_type)
            changed.writestr(font_entry, obfuscated)
            changed.writestr(
                "META-INF/encryption.xml",
                '<encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container" '
                'xmlns:enc="http://www.w3.org/2001/04/xmlenc#"><enc:EncryptedData>'
                f'<enc:EncryptionMethod Algorithm="{IDPF}"/><enc:CipherData>'
                f'<enc:CipherReference URI="{font_entry}"/></enc:CipherData>'
                "</enc:EncryptedData></encryption>")


def main() -> int:
    cli, books = sys.argv[1], [Path(b) for b in sys.argv[2:]]
    failures = 0
    with tempfile.TemporaryDirectory(prefix="report-check-") as work:
        for original in books:
            for with_missing in (True, False):
                path = Path(work) / f"{original.stem}-{with_missing}.epub"
                changed_book(original, path, with_missing)
                expected = expected_report(path)
                kinds = {entry["why"] for entry in expected["passed_over"]}
                assert "remote" in kinds and len(expected["fonts"]) == 1, expected
                assert any("percent-decoded" in m["how"] for m in expected["mended"]), expected
                info = subprocess.run([cli, "info", "--json", str(path)], capture_output=True,
                                      text=True, check=True)
                got = json.loads(info.stdout)["report"]
                label = f"{original.name}{' with a missing item' if with_missing else ''}"
                if got != expected:
                    failures += 1
                    print(f"FAIL {label}:\n  expected {expected}\n  got      {got}")
                    continue
                converted = subprocess.run([cli, "convert", str(path), "--report", "--quiet"],
                                           capture_output=True, text=True)
                if with_missing:
                    ok = converted.returncode == 1 and "The specified file was not found" in \
                        converted.stderr
                else:
                    font = (Path(work) / f"{path.stem}Source").rglob("added.ttf")
                    ok = (converted.returncode == 0
                          and "(id lw-remote): remote" in converted.stdout
                          and "(id lw-font): obfuscated (IDPF), written de-obfuscated"
                          in converted.stdout
                          and next(font).read_bytes() == bytes(range(256)) * 8)
                if not ok:
                    failures += 1
                    print(f"FAIL {label}: convert gave {converted.returncode}\n"
                          f"{converted.stdout}{converted.stderr}")
                    continue
                print(f"ok   {label}: {len(expected['passed_over'])} passed over, "
                      f"{len(expected['fonts'])} font, {len(expected['mended'])} mended")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
