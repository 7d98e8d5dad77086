#!/usr/bin/python3
"""A batch conversion interrupted by SIGINT at random instants: every book is converted whole or
not at all, nothing else is left in the folder, and the status tells of the interruption.

    batch_interrupted.py LINTWICK_CLI BOOK.epub [--trials N] [--seed S]

The book is copied under 24 names; its files are listed with python's zipfile.
"""

from __future__ import annotations

import argparse
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path

BOOKS = 24


def manifest_files(book: Path) -> set[str]:
    with zipfile.ZipFile(book) as archive:
        container = ElementTree.fromstring(archive.read("META-INF/container.xml"))
        opf = container.find(".//{urn:oasis:names:tc:opendocument:xmlns:container}rootfile")
        package = ElementTree.fromstring(archive.read(opf.get("full-path")))
    items = package.iter("{http://www.idpf.org/2007/opf}item")
    return {item.get("href") for item in items}


def judge(folder: Path, names: list[str], files: set[str]) -> tuple[int, list[str]]:
    """The number of books converted, and what is wrong."""
    converted, wrong = 0, []
    expected = {f"{name}.epub" for name in names}
    for name in names:
        project = folder / f"{name}.wfpx"
        source = folder / f"{name}Source"
        written = {str(p.relative_to(source)) for p in source.rglob("*") if p.is_file()} \
            if source.exists() else set()
        if project.exists() and written == files:
            converted += 1
            expected |= {project.name, source.name}
        elif project.exists() or source.exists():
            wrong.append(f"{name}: project {project.exists()}, {len(written)} of "
                         f"{len(files)} files")
    stray = sorted(p.name for p in folder.iterdir() if p.name not in expected)
    if stray:
        wrong.append(f"left in the folder: {stray}")
    return converted, wrong


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("book")
    parser.add_argument("--trials", type=int, default=10)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    files = manifest_files(Path(args.book))
    names = [f"Book{i:02}" for i in range(BOOKS)]
    instants = random.Random(args.seed)
    failures = 0
    with tempfile.TemporaryDirectory(prefix="batch-interrupted-") as work:
        folder = Path(work) / "shelf"
        # An undisturbed run, for its duration.
        folder.mkdir()
        for name in names:
            shutil.copy(args.book, folder / f"{name}.epub")
        start = time.monotonic()
        whole = subprocess.run([args.cli, "convert", "-j", "2", *sorted(map(str, folder.glob("*.epub")))],
                               capture_output=True)
        duration = time.monotonic() - start
        converted, wrong = judge(folder, names, files)
        if whole.returncode != 0 or converted != BOOKS or wrong:
            print(f"FAIL undisturbed: status {whole.returncode}, {converted} converted, {wrong}")
            return 1
        print(f"undisturbed: {BOOKS} books in {duration * 1000:.0f} ms")
        for trial in range(args.trials):
            shutil.rmtree(folder)
            folder.mkdir()
            for name in names:
                shutil.copy(args.book, folder / f"{name}.epub")
            process = subprocess.Popen(
                [args.cli, "convert", "-j", "2", *sorted(map(str, folder.glob("*.epub")))],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            time.sleep(instants.uniform(0.05, 0.9) * duration)
            process.send_signal(signal.SIGINT)
            out, err = process.communicate(timeout=60)
            converted, wrong = judge(folder, names, files)
            ended = process.returncode
            lines = out.decode().splitlines()
            told = sum(line.startswith("converted ") for line in lines)
            # Killed by the signal itself: it came before the program could catch it, when nothing
            # had been written yet.
            before_start = ended == -signal.SIGINT and converted == 0
            if (ended not in (0, 130) and not before_start) or wrong or told != converted:
                failures += 1
                print(f"FAIL trial {trial}: status {ended}, {converted} converted, "
                      f"{told} told, {wrong}\n{err.decode()}")
            else:
                print(f"ok   trial {trial}: status {ended}, {converted} of {BOOKS} converted")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
