#!/usr/bin/env python3
"""Runs lintwick-cli on every book of a folder and checks what it wrote with readers we did
not write: python's zipfile and XML parser.

  cross_check.py extract CLI FOLDER   each manifest item written, below the folder that the
                                      source folder mirrors, with exactly its entry's bytes
  cross_check.py convert CLI FOLDER   the project's entries pass their CRC check, its XML
                                      parses, the home page (recorded as Weftpress under Wine
                                      reaches it) exists on disk and the table of contents
                                      lists every spine item, each page on disk
  cross_check.py toc-titles CLI FOLDER
                                      convert --toc-titles nav titles each spine item with
                                      the label that python finds for it in the book's
                                      navigation document, else its NCX, else its page
"""
import os
import pathlib
import shutil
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


def check_extract(cli: str, book_path: pathlib.Path) -> list[str]:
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


def spine_length(book: zipfile.ZipFile) -> int:
    container = ElementTree.fromstring(book.read("META-INF/container.xml"))
    rootfile = next(e for e in container.iter() if e.tag.endswith("rootfile"))
    package = ElementTree.fromstring(book.read(rootfile.get("full-path")))
    return sum(1 for _ in package.iter(OPF + "itemref"))


def on_this_system(recorded: str) -> pathlib.Path | None:
    """The file that a path on Wine's drive Z: (this system's root) names; None for others."""
    if not recorded.startswith("Z:\\"):
        return None
    return pathlib.Path("/" + recorded[3:].replace("\\", "/"))


def check_convert(cli: str, book_path: pathlib.Path) -> list[str]:
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work) / "src"
        project = pathlib.Path(work) / "book.wfpx"
        # A Wine prefix not set up yet: Weftpress would reach this system's paths through
        # Wine's default drive Z: for the root, which the project records.
        environment = dict(os.environ, WINEPREFIX=str(pathlib.Path(work) / "prefix"))
        run = subprocess.run([cli, "convert", str(book_path), "--source", str(source),
                              "--project", str(project), "--quiet"],
                             capture_output=True, text=True, env=environment)
        if run.returncode != 0:
            return [f"exit status {run.returncode}: {run.stderr.strip()}"]
        problems = []
        with zipfile.ZipFile(project) as archive:
            if archive.testzip() is not None:
                problems.append(f"CRC error in {archive.testzip()}")
            settings = ElementTree.fromstring(archive.read("settings.xml"))
            toc = ElementTree.fromstring(archive.read("toc.xml"))
            ElementTree.fromstring(archive.read("fields.xml"))
        home = on_this_system(settings.find("mainsettings/Homepage").text)
        if home is None or not home.is_file():
            problems.append(f"home page {home} is not on disk")
        pages = [node.findtext("page") for node in toc.iter("node")]
        with zipfile.ZipFile(book_path) as book:
            if len(pages) != spine_length(book):
                problems.append(f"{len(pages)} toc entries for {spine_length(book)} spine items")
        for page in pages:
            if not (source / page).is_file():
                problems.append(f"toc page {page} is not below the source folder")
        return problems


XHTML = "{http://www.w3.org/1999/xhtml}"
OPS = "{http://www.idpf.org/2007/ops}"
NCX = "{http://www.daisy.org/z3986/2005/ncx/}"


def shown(element: ElementTree.Element) -> str:
    return " ".join("".join(element.itertext()).split())


def resolved(document: str, href: str) -> str:
    return posixpath.normpath(posixpath.join(posixpath.dirname(document),
                                             urllib.parse.unquote(href.split("#")[0])))


def navigation_labels(book: zipfile.ZipFile) -> tuple[str, dict[str, str]]:
    """Which document gave the labels ("nav", "ncx" or "none"), and the first label by entry."""
    container = ElementTree.fromstring(book.read("META-INF/container.xml"))
    rootfile = next(e for e in container.iter() if e.tag.endswith("rootfile"))
    package_path = rootfile.get("full-path")
    package = ElementTree.fromstring(book.read(package_path))
    items = {item.get("id"): item for item in package.iter(OPF + "item")}
    labels: dict[str, str] = {}
    for item in items.values():
        if "nav" in (item.get("properties") or "").split():
            nav_entry = resolved(package_path, item.get("href"))
            nav = ElementTree.fromstring(book.read(nav_entry))
            for toc in nav.iter(XHTML + "nav"):
                if "toc" not in (toc.get(OPS + "type") or "").split():
                    continue
                for link in toc.iter(XHTML + "a"):
                    label = shown(link)
                    if link.get("href") and label:
                        labels.setdefault(resolved(nav_entry, link.get("href")), label)
                return "nav", labels
    spine = package.find(OPF + "spine")
    ncx_item = items.get(spine.get("toc")) if spine is not None else None
    ncx_item = ncx_item if ncx_item is not None else next(
        (i for i in items.values() if i.get("media-type") == "application/x-dtbncx+xml"), None)
    if ncx_item is None:
        return "none", labels
    ncx_entry = resolved(package_path, ncx_item.get("href"))
    for point in ElementTree.fromstring(book.read(ncx_entry)).iter(NCX + "navPoint"):
        label_element = point.find(NCX + "navLabel")
        content = point.find(NCX + "content")
        label = shown(label_element) if label_element is not None else ""
        if content is not None and content.get("src") and label:
            labels.setdefault(resolved(ncx_entry, content.get("src")), label)
    return "ncx", labels


def check_toc_titles(cli: str, book_path: pathlib.Path) -> list[str]:
    with tempfile.TemporaryDirectory() as work:
        project = pathlib.Path(work) / "book.wfpx"
        run = subprocess.run([cli, "convert", str(book_path), "--source",
                              str(pathlib.Path(work) / "src"), "--project", str(project),
                              "--toc-titles", "nav", "--quiet"],
                             capture_output=True, text=True,
                             env=dict(os.environ, WINEPREFIX=str(pathlib.Path(work) / "prefix")))
        if run.returncode != 0:
            return [f"exit status {run.returncode}: {run.stderr.strip()}"]
        with zipfile.ZipFile(project) as archive:
            toc = ElementTree.fromstring(archive.read("toc.xml"))
    problems = []
    with zipfile.ZipFile(book_path) as book:
        source, labels = navigation_labels(book)
        container = ElementTree.fromstring(book.read("META-INF/container.xml"))
        package_path = next(e for e in container.iter() if e.tag.endswith("rootfile")).get(
            "full-path")
        package = ElementTree.fromstring(book.read(package_path))
        items = {item.get("id"): item for item in package.iter(OPF + "item")}
        spine = [items[ref.get("idref")] for ref in package.iter(OPF + "itemref")]
    nodes = list(toc.iter("node"))
    if len(nodes) != len(spine):
        return [f"{len(nodes)} toc entries for {len(spine)} spine items"]
    labelled = 0
    for node, item in zip(nodes, spine):
        label = labels.get(resolved(package_path, item.get("href")))
        expected = label if label is not None else node.findtext("page")
        labelled += label is not None
        if node.findtext("title") != expected:
            problems.append(f"title {node.findtext('title')!r}, expected {expected!r}")
    print(f"     {book_path.name}: labels from {source}, {labelled} of {len(nodes)} entries "
          f"labelled, the rest titled with their page")
    return problems


def main() -> int:
    mode, cli, books_folder = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    check = {"extract": check_extract, "convert": check_convert,
             "toc-titles": check_toc_titles}[mode]
    passed = failed = 0
    for original in sorted(books_folder.glob("*.epub")):
        # A copy of its own: the program holds the book it converts against every other opener.
        with tempfile.TemporaryDirectory() as copies:
            book_path = pathlib.Path(shutil.copy(original, copies))
            problems = check(cli, book_path)
        for problem in problems:
            print(f"FAIL {original.name}: {problem}")
        passed, failed = (passed, failed + 1) if problems else (passed + 1, failed)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
