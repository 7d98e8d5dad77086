#!/usr/bin/env python3
"""lintwick-cli.exe under Wine converts a book in a folder whose paths run past 300 characters,
and every path of that folder that reaches a Win32 file function does so in its extended form
("\\\\?\\Z:\\..."), as Wine's own trace of those functions shows.

  long_paths_wine.py WINE LINTWICK_CLI_EXE

Three runs, each traced (WINEDEBUG=trace+file): a conversion, a second one over it from a
template in that folder that finds the temporary file of an interrupted run in the source folder
and removes it, and one into a new source folder that fails on a damaged entry and must leave the
folder as it was. The books are
made here; python reads back what was written.
"""
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

# From this length on a path must reach the file functions in the extended form: 260 (MAX_PATH)
# less the 12 characters that CreateDirectoryW keeps for an 8.3 name.
LONG = 248
# The file functions whose path arguments Wine's trace shows.
FILE_FUNCTIONS = {
    "CreateFileW", "MoveFileWithProgressW", "DeleteFileW", "CreateDirectoryW",
    "CreateDirectoryExW", "RemoveDirectoryW", "GetFileAttributesW", "GetFileAttributesExW",
    "FindFirstFileExW", "CreateHardLinkW", "SetFileAttributesW",
}
# Each of these must have been seen with a long path: the trace is read, and the runs went
# through extraction, commit, the take-back and the clean-up.
MUST_SEE = {"CreateFileW", "MoveFileWithProgressW", "DeleteFileW", "CreateDirectoryW",
            "RemoveDirectoryW", "GetFileAttributesW", "FindFirstFileExW", "CreateHardLinkW"}

FOLDER_NAME = "Ein sehr langer Ordnername f\u00fcr B\u00fccher " + "x" * 33  # 60 characters
# What tells our paths in the trace, which writes letters beyond ASCII as escapes.
MARKER = "Ein sehr langer Ordnername f"
PAGES = {
    "Text/ch01.xhtml": b"<html><body>Kapitel 1</body></html>",
    "Text/Teil 2/ch02.xhtml": b"<html><body>Kapitel 2</body></html>",
    "Images/cover.png": bytes(range(256)) * 4,
    "style.css": b"body { margin: 0 }",
}
DAMAGED = "Text/ch03.xhtml"

CONTAINER = (b'<?xml version="1.0"?><container version="1.0" '
             b'xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles>'
             b'<rootfile full-path="OEBPS/content.opf" '
             b'media-type="application/oebps-package+xml"/></rootfiles></container>')


def make_book(path: str, damaged: bool) -> None:
    pages = dict(PAGES)
    if damaged:
        pages[DAMAGED] = b"<html><body>" + b"Kapitel 3 " * 200 + b"</body></html>"
    items = "".join(
        f'<item id="i{n}" href="{href}" media-type="application/xhtml+xml"/>'
        for n, href in enumerate(pages))
    package = ('<?xml version="1.0" encoding="UTF-8"?><package '
               'xmlns="http://www.idpf.org/2007/opf" version="2.0"><metadata '
               'xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Lange Wege</dc:title>'
               f'</metadata><manifest>{items}</manifest><spine><itemref idref="i0"/>'
               '</spine></package>')
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w") as book:
        book.writestr("mimetype", "application/epub+zip", zipfile.ZIP_STORED)
        book.writestr("META-INF/container.xml", CONTAINER, zipfile.ZIP_DEFLATED)
        book.writestr("OEBPS/content.opf", package, zipfile.ZIP_DEFLATED)
        for href, content in pages.items():
            book.writestr("OEBPS/" + href, content, zipfile.ZIP_DEFLATED)
    raw = bytearray(data.getvalue())
    if damaged:
        # The damaged page's deflated data begins with a block of the reserved type 3.
        info = zipfile.ZipFile(io.BytesIO(bytes(raw))).getinfo("OEBPS/" + DAMAGED)
        start = info.header_offset + 30 + len(info.filename.encode()) + len(info.extra)
        raw[start:start + 4] = b"\xff\xff\xff\xff"
    with open(path, "wb") as out:
        out.write(raw)


def windows_path(path: str) -> str:
    return "Z:" + path.replace("/", "\\")


def snapshot(folder: str) -> dict[str, bytes]:
    files = {}
    for root, folders, names in os.walk(folder):
        for name in folders:
            files[os.path.relpath(os.path.join(root, name), folder)] = b"<folder>"
        for name in names:
            with open(os.path.join(root, name), "rb") as f:
                files[os.path.relpath(os.path.join(root, name), folder)] = f.read()
    return files


def run(wine: str, cli: str, arguments: list[str]) -> tuple[int, str]:
    env = dict(os.environ, WINEDEBUG="trace+file")
    done = subprocess.run([wine, cli] + arguments, env=env, capture_output=True)
    return done.returncode, done.stderr.decode("utf-8", "replace")


TRACE = re.compile(r":trace:file:(\w+) ")
STRING = re.compile(r'L"((?:[^"\\]|\\.)*)"(\.\.\.)?')


def unescape(text: str) -> str:
    """The text of a string as Wine's trace writes it: a character beyond ASCII as "\\00fc"."""
    def character(escape: re.Match) -> str:
        code = escape[1]
        if len(code) == 4:
            return chr(int(code, 16))
        return {"n": "\n", "r": "\r", "t": "\t"}.get(code, code)
    return re.sub(r"\\([0-9a-f]{4}|.)", character, text)


def check_trace(trace: str, marker: str, seen: set[str]) -> list[str]:
    """The traced calls of a file function with one of our long paths not in extended form."""
    faults = []
    for line in trace.splitlines():
        call = TRACE.search(line)
        if not call or call[1] not in FILE_FUNCTIONS:
            continue
        for string in STRING.finditer(line[call.end():]):
            path = unescape(string[1])
            if marker not in path:
                continue
            # Wine shortens a long argument and marks it with "...".
            if not string[2] and len(path) < LONG:
                continue
            if path.startswith("\\\\?\\"):
                seen.add(call[1])
            else:
                faults.append(line[:200])
    return faults


def main() -> int:
    wine, cli = sys.argv[1], sys.argv[2]
    failures = []
    seen: set[str] = set()
    with tempfile.TemporaryDirectory(prefix="lintwick-long-") as base:
        deep = os.path.join(base, *([FOLDER_NAME] * 5))
        os.makedirs(deep)
        book = os.path.join(deep, "Lange Wege.epub")
        make_book(book, damaged=False)
        source = os.path.join(deep, "Lange WegeSource")
        longest = windows_path(os.path.join(source, "Text/Teil 2/ch02.xhtml"))
        print(f"longest source file path: {len(longest)} characters")
        if len(longest) <= 300:
            failures.append("the source files' paths are not over 300 characters")

        status, trace = run(wine, cli, ["convert", windows_path(book), "--quiet"])
        failures += check_trace(trace, MARKER, seen)
        if status != 0:
            failures.append(f"the conversion ended with {status}: {trace[-2000:]}")
        for href, content in PAGES.items():
            with open(os.path.join(source, href), "rb") as f:
                if f.read() != content:
                    failures.append(f"{href} was not written whole")
        with zipfile.ZipFile(os.path.join(deep, "Lange Wege.wfpx")) as project:
            if project.testzip() is not None or "settings.xml" not in project.namelist():
                failures.append("the project is damaged")

        # An interrupted run's temporary, of a process that is no more.
        left_over = os.path.join(source, "Text", "ch01.xhtml.lwtmp-4000000-1")
        with open(left_over, "wb") as f:
            f.write(b"left over")
        # The first project, copied, is the template of the second.
        template = os.path.join(deep, "Vorlage.wfpx")
        shutil.copyfile(os.path.join(deep, "Lange Wege.wfpx"), template)
        status, trace = run(wine, cli, ["convert", windows_path(book), "--quiet",
                                        "--template", windows_path(template)])
        failures += check_trace(trace, MARKER, seen)
        if status != 0 or os.path.exists(left_over):
            failures.append(f"the second conversion ended with {status}, the temporary "
                            f"{'left' if os.path.exists(left_over) else 'removed'}: "
                            f"{trace[-2000:]}")

        damaged = os.path.join(deep, "Besch\u00e4digt.epub")
        make_book(damaged, damaged=True)
        before = snapshot(base)
        status, trace = run(wine, cli, [
            "convert", windows_path(damaged), "--quiet", "--source",
            windows_path(os.path.join(deep, "Neue Quelle")), "--project",
            windows_path(os.path.join(deep, "Neu.wfpx"))])
        failures += check_trace(trace, MARKER, seen)
        if status != 1:
            failures.append(f"the conversion of the damaged book ended with {status}")
        after = snapshot(base)
        if after != before:
            failures.append("the failed conversion left the folder changed: " +
                            ", ".join(sorted(set(after) ^ set(before))))

    for function in sorted(MUST_SEE - seen):
        failures.append(f"no call of {function} with a long path in the trace")
    print(f"file functions seen with long extended paths: {', '.join(sorted(seen))}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
