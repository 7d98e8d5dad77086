#!/usr/bin/env python3
"""Converts one book with the Linux and the Windows lintwick-cli (the latter under Wine), at the
same place in the Wine prefix's drive C:, and compares the two projects entry by entry. Both
record every path as Weftpress under Wine reaches it, so they must be identical but for when
they ran and their fresh GUIDs: settings.xml's DateTime and AppRGUID, fields.xml's pubguid_Text.
The extracted source folders must be identical too.

  compare-conversions.py LINUX_CLI WINDOWS_CLI BOOK.epub

WINEPREFIX names the prefix; wine must be on PATH.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

# What may differ between two conversions of the same book with the same inputs.
VARIABLE = {
    "settings.xml": [re.compile(rb"<DateTime>[^<]*</DateTime>"),
                     re.compile(rb"<AppRGUID>[^<]*</AppRGUID>")],
    "fields.xml": [re.compile(rb"<pubguid_Text>[^<]*</pubguid_Text>")],
}


def convert(command, folder):
    """Converts folder/book.epub where it lies; the project's entries and the source files."""
    subprocess.run(command + ["convert", "book.epub", "--quiet"], cwd=folder, check=True,
                   stdin=subprocess.DEVNULL)
    with zipfile.ZipFile(os.path.join(folder, "book.wfpx")) as project:
        entries = [(info.filename, project.read(info)) for info in project.infolist()]
    source = os.path.join(folder, "bookSource")
    files = {}
    for base, _, names in os.walk(source):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, source)] = f.read()
    # The next conversion writes the same paths afresh.
    os.remove(os.path.join(folder, "book.wfpx"))
    shutil.rmtree(source)
    return entries, files


def neutral(name, bytes_):
    """The entry with what may differ between two runs blanked, and nothing else."""
    for pattern in VARIABLE.get(name, []):
        # The element stays, emptied: "<DateTime>...</DateTime>" becomes "<DateTime/>".
        bytes_, count = pattern.subn(lambda m: m.group(0)[:m.group(0).index(b">")] + b"/>", bytes_)
        if count != 1:
            return None  # the value must be there, once
    return bytes_


def main():
    linux_cli, windows_cli, book = sys.argv[1:4]
    prefix = os.environ.get("WINEPREFIX")
    if not prefix:
        print("compare-conversions: WINEPREFIX must name the Wine prefix", file=sys.stderr)
        return 2
    folder = tempfile.mkdtemp(prefix="lintwick-compare-", dir=os.path.join(prefix, "drive_c"))
    try:
        shutil.copy(book, os.path.join(folder, "book.epub"))
        linux, linux_files = convert([os.path.abspath(linux_cli)], folder)
        windows, windows_files = convert(["wine", os.path.abspath(windows_cli)], folder)
        failures = []
        if [name for name, _ in linux] != [name for name, _ in windows]:
            failures.append("the entry names or their order differ")
        for (name, linux_bytes), (_, windows_bytes) in zip(linux, windows):
            linux_neutral, windows_neutral = neutral(name, linux_bytes), neutral(name, windows_bytes)
            if linux_neutral is None or windows_neutral is None:
                failures.append(name + " lacks its time stamp or GUID")
            elif linux_neutral != windows_neutral:
                failures.append(name + " differs beyond the time stamp and the GUIDs")
        if linux_files != windows_files:
            failures.append("the extracted source folders differ")
        settings = dict(linux)["settings.xml"]
        recorded = re.search(rb"<ProjectFullPath>([^<]*)</ProjectFullPath>", settings)
        print("compared %d entries; the project records itself as %s"
              % (len(linux), recorded.group(1).decode() if recorded else "(nothing)"))
        for failure in failures:
            print("FAIL: " + failure)
        print("conversions %s" % ("differ" if failures else "match"))
        return 1 if failures else 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
