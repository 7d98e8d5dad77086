#!/usr/bin/env python3
"""`lintwick-cli check` against the stand-in Weftpress, under Wine, on projects made on Linux.

  check_against_standin.py LINUX_CLI WINDOWS_CLI STANDIN BOOK

Each case converts BOOK with the Linux lintwick-cli into a folder of its own below the Wine
prefix's drive_c ($WINEPREFIX, which must be set up), then does to the project what happens to
projects in a catalogue: nothing, a page of its table of contents deleted, its home page deleted,
its source folder moved, a copy of it elsewhere, an entry damaged, settings.xml removed, and
its whole place on a drive that the prefix then loses. The Windows lintwick-cli.exe checks the
project under Wine, the Linux one checks it too, and the stand-in opens it as Weftpress would:
the three verdicts (nothing wrong or something wrong) must agree, and only the untouched project
may pass.

Exit status: 0 when every case agrees, 1 otherwise, 2 when the setting up failed.
"""
from __future__ import annotations

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import zipfile


def windows_path(path: pathlib.Path) -> str:
    return subprocess.run(["winepath", "-w", str(path)], check=True, capture_output=True,
                          text=True).stdout.strip()


def entry(project: pathlib.Path, name: str) -> str:
    with zipfile.ZipFile(project) as archive:
        return archive.read(name).decode("utf-8-sig")


def element_texts(xml: str, tag: str) -> list[str]:
    texts, start = [], 0
    while (begin := xml.find(f"<{tag}>", start)) >= 0:
        end = xml.find(f"</{tag}>", begin)
        texts.append(xml[begin + len(tag) + 2:end])
        start = end
    return texts


def rewrite_without(project: pathlib.Path, name: str) -> None:
    with zipfile.ZipFile(project) as archive:
        kept = [(info, archive.read(info)) for info in archive.infolist() if info.filename != name]
    with zipfile.ZipFile(project, "w") as archive:
        for info, data in kept:
            archive.writestr(info, data)


def damage_crc(project: pathlib.Path, name: str) -> None:
    data = bytearray(project.read_bytes())
    at = data.find(b"PK\x03\x04")
    while at >= 0:
        length = int.from_bytes(data[at + 26:at + 28], "little")
        if data[at + 30:at + 30 + length] == name.encode():
            data[at + 14] ^= 0x55
            project.write_bytes(bytes(data))
            return
        at = data.find(b"PK\x03\x04", at + 1)
    raise RuntimeError(f"no local header of {name}")


def main() -> int:
    if len(sys.argv) != 5 or "WINEPREFIX" not in os.environ:
        print(__doc__, file=sys.stderr)
        return 2
    linux_cli, windows_cli, standin, book = (pathlib.Path(a).resolve() for a in sys.argv[1:])
    prefix = pathlib.Path(os.environ["WINEPREFIX"])
    cases_root = pathlib.Path(tempfile.mkdtemp(prefix="check-cases.", dir=prefix / "drive_c"))
    lost_drive_folder = pathlib.Path(tempfile.mkdtemp(prefix="lost-drive."))
    lost_drive = prefix / "dosdevices" / "l:"

    def convert(folder: pathlib.Path) -> tuple[pathlib.Path, pathlib.Path]:
        folder.mkdir(parents=True, exist_ok=True)
        copy = folder / "Book.epub"
        shutil.copyfile(book, copy)
        subprocess.run([str(linux_cli), "convert", str(copy), "--quiet"], check=True)
        return folder / "Book.wfpx", folder / "BookSource"

    def page_deleted(project: pathlib.Path, source: pathlib.Path) -> pathlib.Path:
        pages = element_texts(entry(project, "toc.xml"), "page")
        (source / pages[-1].split("#")[0]).unlink()
        return project

    def home_deleted(project: pathlib.Path, source: pathlib.Path) -> pathlib.Path:
        relative = element_texts(entry(project, "settings.xml"), "RelativeHomepage")[0]
        (source / relative.replace("\\", "/")).unlink()
        return project

    def source_moved(project: pathlib.Path, source: pathlib.Path) -> pathlib.Path:
        source.rename(source.with_name("Moved"))
        return project

    def copied(project: pathlib.Path, source: pathlib.Path) -> pathlib.Path:
        copy = project.with_name("Copy.wfpx")
        shutil.copyfile(project, copy)
        return copy

    def damaged(project: pathlib.Path, source: pathlib.Path) -> pathlib.Path:
        damage_crc(project, "toc.xml")
        return project

    def settings_removed(project: pathlib.Path, source: pathlib.Path) -> pathlib.Path:
        rewrite_without(project, "settings.xml")
        return project

    cases = [("untouched", None), ("a page of the table of contents deleted", page_deleted),
             ("the home page deleted", home_deleted), ("the source folder moved", source_moved),
             ("a copy of the project elsewhere", copied), ("toc.xml damaged", damaged),
             ("settings.xml removed", settings_removed)]
    disagreements = 0
    try:
        results = []
        for number, (name, change) in enumerate(cases):
            project, source = convert(cases_root / f"case{number}")
            results.append((name, change(project, source) if change else project))
        # A place the prefix reached by a drive it no longer has: every path the project
        # records is out of Weftpress's reach, while the project itself is opened through Z:.
        lost_drive.symlink_to(lost_drive_folder)
        project, _ = convert(lost_drive_folder / "shelf")
        lost_drive.unlink()
        results.append(("its drive gone", project))

        for name, project in results:
            shown = windows_path(project)
            checked = subprocess.run(["wine", str(windows_cli), "check", shown],
                                     capture_output=True, text=True, errors="replace")
            native = subprocess.run([str(linux_cli), "check", str(project)], capture_output=True,
                                    text=True)
            report = cases_root / "report.txt"
            opened = subprocess.run(["wine", str(standin), shown], capture_output=True,
                                    env=dict(os.environ, WEFTPRESS_STANDIN_REPORT=str(report)))
            verdicts = {"lintwick-cli.exe check": checked.returncode,
                        "lintwick-cli check": native.returncode,
                        "stand-in": opened.returncode}
            expected = 0 if name == "untouched" else 1
            good = all(status == expected for status in verdicts.values())
            disagreements += not good
            print(f"{'ok' if good else 'DISAGREE'}: {name}: " +
                  ", ".join(f"{who} {status}" for who, status in verdicts.items()))
            for line in checked.stdout.splitlines():
                print(f"    {line}")
            if not good and report.exists():
                print("    stand-in: " + report.read_text(errors="replace").replace("\n", "\n    "))
    finally:
        if lost_drive.is_symlink():
            lost_drive.unlink()
        shutil.rmtree(cases_root, ignore_errors=True)
        shutil.rmtree(lost_drive_folder, ignore_errors=True)
    print(f"{len(cases) + 1} cases, {disagreements} disagreeing")
    return 1 if disagreements else 0


if __name__ == "__main__":
    sys.exit(main())
