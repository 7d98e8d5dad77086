#!/usr/bin/env python3
"""Converts every book of a folder with lintwick-cli and checks the project with readers we did
not write: python's zipfile tests every entry's CRC, its XML parser reads settings.xml, toc.xml
and fields.xml, the home page exists on disk and the table of contents lists every spine item,
each page present below the source folder."""
import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

OPF = "{http://www.idpf.org/2007/opf}"


def spine_length(book: zipfile.ZipFile) -> int:
    container = ElementTree.fromstring(book.read("META-INF/container.xml"))
    rootfile = next(e for e in container.iter() if e.tag.endswith("rootfile"))
    package = ElementTree.fromstring(book.read(rootfile.get("full-path")))
    return sum(1 for _ in package.iter(OPF + "itemref"))


def check(cli: str, book_path: pathlib.Path) -> list[str]:
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work) / "src"
        project = pathlib.Path(work) / "book.wfpx"
        run = subprocess.run([cli, "convert", str(book_path), "--source", str(source),
                              "--project", str(project), "--quiet"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            return [f"exit status {run.returncode}: {run.stderr.strip()}"]
        problems = []
        with zipfile.ZipFile(project) as archive:
            if archive.testzip() is not None:
                problems.append(f"CRC error in {archive.testzip()}")
            settings = ElementTree.fromstring(archive.read("settings.xml"))
            toc = ElementTree.fromstring(archive.read("toc.xml"))
            ElementTree.fromstring(archive.read("fields.xml"))
        home = pathlib.Path(settings.find("mainsettings/Homepage").text)
        if not home.is_file():
            problems.append(f"home page {home} is not on disk")
        pages = [node.findtext("page") for node in toc.iter("node")]
        with zipfile.ZipFile(book_path) as book:
            if len(pages) != spine_length(book):
                problems.append(f"{len(pages)} toc entries for {spine_length(book)} spine items")
        for page in pages:
            if not (source / page).is_file():
                problems.append(f"toc page {page} is not below the source folder")
        return problems


def main() -> int:
    cli, books_folder = sys.argv[1], pathlib.Path(sys.argv[2])
    passed = failed = 0
    for book_path in sorted(books_folder.glob("*.epub")):
        problems = check(cli, book_path)
        for problem in problems:
            print(f"FAIL {book_path.name}: {problem}")
        passed, failed = (passed, failed + 1) if problems else (passed + 1, failed)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
