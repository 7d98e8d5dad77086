#!/usr/bin/env python3
"""Converts one book with the Linux and the Windows lintwick-cli (the latter under Wine) and
compares the two projects entry by entry. They must be identical but for what records where and
when the conversion ran: settings.xml's paths, time stamp and GUIDs, fields.xml's GUID and program
path. The extracted source folders must be identical too.

  compare-conversions.py LINUX_CLI WINDOWS_CLI BOOK.epub
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

GUID = re.compile(rb"\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}")
DATE_TIME = re.compile(rb"<DateTime>[^<]*</DateTime>")


def convert(command, folder, book):
    os.makedirs(folder)
    shutil.copy(book, os.path.join(folder, "book.epub"))
    subprocess.run(command + ["convert", "book.epub", "--quiet"], cwd=folder, check=True,
                   stdin=subprocess.DEVNULL)
    with zipfile.ZipFile(os.path.join(folder, "book.wfpx")) as project:
        return [(info.filename, project.read(info)) for info in project.infolist()]


def neutral(bytes_, folder_prefix, separator):
    """The entry with this run's folder, separators, time stamp and GUIDs made neutral."""
    text = bytes_.replace(folder_prefix, b"<FOLDER>/")
    text = text.replace(separator, b"/")
    text = DATE_TIME.sub(b"<DateTime/>", text)
    return GUID.sub(b"{GUID}", text)


def source_files(folder):
    root = os.path.join(folder, "bookSource")
    files = {}
    for base, _, names in os.walk(root):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, root)] = f.read()
    return files


def main():
    linux_cli, windows_cli, book = sys.argv[1:4]
    work = tempfile.mkdtemp(prefix="lintwick-compare-")
    try:
        linux_folder = os.path.join(work, "linux")
        windows_folder = os.path.join(work, "windows")
        linux = convert([os.path.abspath(linux_cli)], linux_folder, book)
        windows = convert(["wine", os.path.abspath(windows_cli)], windows_folder, book)
        # Wine shows the host's root as drive Z:.
        prefixes = {
            "linux": ((linux_folder + "/").encode(), b"/"),
            "windows": (("Z:" + windows_folder + "/").replace("/", "\\").encode(), b"\\"),
        }
        failures = []
        if [name for name, _ in linux] != [name for name, _ in windows]:
            failures.append("the entry names or their order differ")
        differing = []
        for (name, linux_bytes), (_, windows_bytes) in zip(linux, windows):
            if linux_bytes == windows_bytes:
                continue
            differing.append(name)
            if name not in ("settings.xml", "fields.xml"):
                failures.append(name + " differs")
            elif neutral(linux_bytes, *prefixes["linux"]) != neutral(windows_bytes,
                                                                     *prefixes["windows"]):
                failures.append(name + " differs beyond paths, time stamp and GUIDs")
        if source_files(linux_folder) != source_files(windows_folder):
            failures.append("the extracted source folders differ")
        print("compared %d entries; differing only in paths, time stamp and GUIDs: %s"
              % (len(linux), ", ".join(differing) or "none"))
        for failure in failures:
            print("FAIL: " + failure)
        print("conversions %s" % ("differ" if failures else "match"))
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
