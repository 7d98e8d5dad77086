#!/usr/bin/env python3
"""Extracts every book of a folder with lintwick-cli, and checks with python's own zip and XML
readers that each manifest item was written, below the folder that the source folder mirrors,
with exactly the bytes of its entry."""
import pathlib
import posixpath
import subprocess
import sys
import tempfile
import urllib.parse
import xml.etree.ElementTree as ElementTree
import zipfile

OPF = "{http://www.idpf.org/2007/opf}"


def package_items(book: zipfile.ZipFile) -> tuple[str, list[str]]:
    """The package document's folder and the entry named by each local manifest item."""
    container = ElementTree.fromstring(book.read("META-INF/container.xml"))
    rootfile = next(e for e in container.iter() if e.tag.endswith("rootfile"))
    package_path = rootfile.get("full-path")
    package = ElementTree.fromstring(book.read(package_path))
    folder = posixpath.dirname(package_path)
    entries = []
    for item in package.iter(OPF + "item"):
        href = item.get("href")
        if urllib.parse.urlsplit(href).scheme:
            continue
        href = urllib.parse.unquote(href.split("#")[0])
        entries.append(posixpath.normpath(posixpath.join(folder, href)))
    return folder, entries


def check(cli: str, book_path: pathlib.Path) -> list[str]:
    problems = []
    with tempfile.TemporaryDirectory() as work, zipfile.ZipFile(book_path) as book:
        source = pathlib.Path(work) / "src"
        run = subprocess.run([cli, "extract", str(book_path), "--source", str(source)],
                             capture_output=True, text=True)
        if run.returncode != 0:
            return [f"exit status {run.returncode}: {run.stderr.strip()}"]
        folder, entries = package_items(book)
        # The deepest folder holding the package document and every item.
        root = posixpath.commonpath([folder] + [posixpath.dirname(e) for e in entries])
        for entry in entries:
            target = source / posixpath.relpath(entry, root or ".")
            if not target.is_file():
                problems.append(f"{entry} was not written to {target}")
            elif target.read_bytes() != book.read(entry):
                problems.append(f"{target} differs from the entry {entry}")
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
