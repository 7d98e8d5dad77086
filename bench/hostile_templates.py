#!/usr/bin/env python3
"""Templates built to exhaust memory or time, and how lintwick-cli meets them.

    python3 bench/hostile_templates.py --template build/release/template.wfpx \\
        --cli build/release/cli/lintwick-cli --book samples/sample.epub

Writes each hostile template into --out (default bench/out/hostile), converts the book with it
under GNU time, and prints the wall time, the peak resident memory and the message. Every
template must be refused with its message in under 2 s and under 256 MB, except the templates of
many empty entries: each must be read (or refused with its message) in under 2 s and under 64 MB.
Exit status 0 when all are, 3 when one is not, 1 on errors.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

MIB = 1 << 20
BLOCK = MIB
TIME_LIMIT = 2.0
MEMORY_LIMIT_KB = 256 * 1000
# A template of many empty entries is small: what reading it costs must follow its bytes.
SMALL_MEMORY_LIMIT_KB = 64 * 1000


def deflated_zeros(count):
    """`count` zero bytes as raw deflate without ever holding them: a block that a full flush
    leaves standing alone, repeated, then the rest."""
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    block = compressor.compress(bytes(BLOCK)) + compressor.flush(zlib.Z_FULL_FLUSH)
    tail = zlib.compressobj(9, zlib.DEFLATED, -15)
    rest = tail.compress(bytes(count % BLOCK)) + tail.flush()
    return block * (count // BLOCK) + rest


def crc_of_zeros(count):
    crc = 0
    zeros = bytes(BLOCK)
    for _ in range(count // BLOCK):
        crc = zlib.crc32(zeros, crc)
    return zlib.crc32(bytes(count % BLOCK), crc)


class Entry:
    def __init__(self, name, data, method, crc, compressed_size, size):
        self.name = name.encode("cp1252")
        self.data = data
        self.method = method
        self.crc = crc
        self.compressed_size = compressed_size
        self.size = size


def deflated(name, content):
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    data = compressor.compress(content) + compressor.flush()
    return Entry(name, data, 8, zlib.crc32(content), len(data), len(content))


def empty_entry(name):
    return Entry(name, b"", 0, 0, 0, 0)


def zeros_entry(name, count):
    data = deflated_zeros(count)
    return Entry(name, data, 8, crc_of_zeros(count), len(data), count)


def archive(entries):
    """The bytes of a zip archive whose headers say what the entries say, true or not."""
    out = bytearray()
    central = bytearray()
    for entry in entries:
        offset = len(out)
        fields = (20, 0, entry.method, 0, 0, entry.crc, entry.compressed_size & 0xFFFFFFFF,
                  entry.size & 0xFFFFFFFF, len(entry.name), 0)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, *fields) + entry.name + entry.data
        central += struct.pack("<IH", 0x02014B50, 20) + struct.pack("<HHHHHIIIHH", *fields)
        central += struct.pack("<HHHII", 0, 0, 0, 0, offset) + entry.name
    directory = len(out)
    out += central
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central),
                       directory, 0)
    return bytes(out)


def nested(depth, inner=b""):
    return b"<e>" * depth + inner + b"</e>" * depth


class Hostile:
    """A template to write, and what converting with it must do: be refused (with a message),
    or be read or refused, within the time limit and `memory_limit_kb`."""

    def __init__(self, file_name, what, entries, memory_limit_kb=MEMORY_LIMIT_KB,
                 may_be_read=False):
        self.file_name = file_name
        self.what = what
        self.entries = entries
        self.memory_limit_kb = memory_limit_kb
        self.may_be_read = may_be_read


def hostile_templates(base):
    """Each hostile template, the other entries as in `base`."""
    with zipfile.ZipFile(base) as template:
        normal = {info.filename: template.read(info) for info in template.infolist()}

    def replacing(name, entry):
        return [entry if other == name else deflated(other, content)
                for other, content in normal.items()]

    def with_empty_entries(count):
        """The template's own entries, then `count` empty ones in descending name order: each
        sorts before all those already read."""
        return ([deflated(name, content) for name, content in normal.items()] +
                [empty_entry("empty%05d" % i) for i in reversed(range(count))])

    lying = zeros_entry("settings.xml", 2200 * 1000 * 1000)
    lying.size = 1024
    declaring = deflated("settings.xml", normal["settings.xml"])
    declaring.size = 0xFFFFFFFF
    settings = b"<weftpress><mainsettings>%s</mainsettings></weftpress>"
    fields = b"<Configuration><fwfmain>%s</fwfmain></Configuration>"
    return [
        Hostile("ratio-bomb.wfpx", "settings.xml: 2.2 GB of zeros, sizes honest",
                replacing("settings.xml", zeros_entry("settings.xml", 2200 * 1000 * 1000))),
        Hostile("lying-bomb.wfpx", "settings.xml: 2.2 GB of zeros declared as 1 KB",
                replacing("settings.xml", lying)),
        Hostile("declared-4-GiB.wfpx", "settings.xml declaring 4 GiB unpacked",
                replacing("settings.xml", declaring)),
        Hostile("many-bombs.wfpx", "500 entries of 64 MiB of zeros each",
                [zeros_entry("bomb%04d" % i, 64 * MIB) for i in range(500)]),
        Hostile("deep-fields-20000.wfpx", "fields.xml nested 20,000 deep",
                replacing("fields.xml", deflated("fields.xml", nested(20000)))),
        Hostile("deep-fields-100000.wfpx", "fields.xml nested 100,000 deep",
                replacing("fields.xml", deflated("fields.xml", nested(100000)))),
        Hostile("wide-deep-fields.wfpx", "fields.xml: 250 levels, then 1 MiB of empty elements",
                replacing("fields.xml", deflated(
                    "fields.xml", nested(250, b"<a/>" * (MIB // 4 - 500))))),
        Hostile("deep-settings.wfpx", "settings.xml nested 100,000 deep",
                replacing("settings.xml", deflated("settings.xml", settings % nested(100000)))),
        Hostile("wide-settings.wfpx", "settings.xml: 60 MiB of empty elements",
                replacing("settings.xml",
                          deflated("settings.xml", settings % (b"<a/>" * (15 * MIB))))),
        Hostile("wide-fields.wfpx", "fields.xml: 60 MiB of empty elements",
                replacing("fields.xml", deflated("fields.xml", fields % (b"<a/>" * (15 * MIB))))),
        Hostile("empty-entries-20000.wfpx", "the template's entries, then 20,000 empty ones",
                with_empty_entries(20000), SMALL_MEMORY_LIMIT_KB, may_be_read=True),
        Hostile("empty-entries-60000.wfpx", "the template's entries, then 60,000 empty ones",
                with_empty_entries(60000), SMALL_MEMORY_LIMIT_KB, may_be_read=True),
    ]


def measure(cli, book, template, work):
    project = os.path.join(work, "project.wfpx")
    source = os.path.join(work, "source")
    shutil.rmtree(source, ignore_errors=True)
    command = ["/usr/bin/time", "-f", "%e %M", cli, "convert", book, "--template", template,
               "--project", project, "--source", source, "--exe",
               os.path.join(work, "book.exe"), "--quiet"]
    done = subprocess.run(command, capture_output=True, text=True, errors="replace")
    lines = [line for line in done.stderr.strip().splitlines()
             if not line.startswith("Command exited with non-zero status")]
    seconds, peak_kb = lines[-1].split()
    return float(seconds), int(peak_kb), done.returncode, " ".join(lines[:-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--template", required=True, help="a template to start from")
    parser.add_argument("--cli", help="lintwick-cli to measure; without it, only writes")
    parser.add_argument("--book", help="the book to convert")
    parser.add_argument("--out", default="bench/out/hostile")
    options = parser.parse_args()
    os.makedirs(options.out, exist_ok=True)
    made = []
    for hostile in hostile_templates(options.template):
        path = os.path.join(options.out, hostile.file_name)
        with open(path, "wb") as out:
            out.write(archive(hostile.entries))
        made.append((path, hostile))
    if not options.cli:
        for path, hostile in made:
            print(f"{path}: {hostile.what}")
        return 0
    if not options.book:
        parser.error("--cli needs --book")
    missed = False
    with tempfile.TemporaryDirectory() as work:
        book = os.path.join(work, os.path.basename(options.book))
        shutil.copyfile(options.book, book)
        for path, hostile in made:
            seconds, peak_kb, status, message = measure(options.cli, book, path, work)
            refused = status == 1 and message != ""
            good = ((refused or (hostile.may_be_read and status == 0)) and
                    seconds < TIME_LIMIT and peak_kb < hostile.memory_limit_kb)
            missed |= not good
            print(f"{'PASS' if good else 'FAIL'}  {os.path.basename(path)} ({hostile.what}): "
                  f"{seconds:.2f} s, {peak_kb / 1000:.0f} MB "
                  f"(limit {hostile.memory_limit_kb / 1000:.0f}), exit {status}"
                  f"\n      {message or 'read'}")
    return 3 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
