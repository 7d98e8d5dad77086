#!/usr/bin/env python3
"""Crashes lintwick-cli on entering each of its write-ish system calls in turn, with strace's
fault injection, and checks that a conversion is all or nothing: right after the crash the
places hold what was there before or the complete result, and the next run of the same command
recovers, succeeds and leaves no temporaries, journals or locks.

  strace_crash.py --cli PATH [--book PATH | --chapters N] [--scenario fresh|same|edition|all]
                  [--command convert|extract|both] [--syscalls NAME,NAME...]

For each scenario and command (see kill_harness.py), one traced run lists the write-ish calls:
openat and open with O_CREAT, and every call of the other kinds. strace counts the calls subject
to injection per system call and per process or thread, so the crash before the k-th write of a
run is `-e inject=write:signal=KILL:when=K`, with K counted among that thread's writes.

Exit status: 0 when every crash was good, 1 otherwise, 2 when the setting up failed.
"""
from __future__ import annotations

import argparse
import functools
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

import conversion_places as places

WRITE_ISH = ("openat", "open", "creat", "write", "writev", "pwrite64", "pwritev", "pwritev2",
             "rename", "renameat", "renameat2", "link", "linkat", "symlink", "symlinkat",
             "unlink", "unlinkat", "rmdir", "mkdir", "mkdirat", "fsync", "fdatasync", "syncfs",
             "ftruncate", "truncate", "fallocate", "copy_file_range", "sendfile")
CREATING_ONLY = ("openat", "open")
# "1234  write(4, ..." with -f; resumed halves of calls ("<... write resumed>") start otherwise.
CALL = re.compile(r"^(?:\d+\s+)?(?:\[pid\s+\d+\]\s+)?(\w+)\((.*)$")
TIMEOUT = 120


def write_ish_calls(setting: places.Setting, syscalls: tuple[str, ...],
                    log: pathlib.Path) -> list[tuple[str, int, str]]:
    """(system call, its index among that thread's calls of that kind, the traced line) of every
    write-ish call of an undisturbed run from the scenario's state."""
    before = setting.reset()
    result = setting.run(prefix=["strace", "-f", "-qq", "-o", str(log),
                                 "-e", "trace=" + ",".join(syscalls), "--"], timeout=TIMEOUT)
    setting.expect_complete("the traced run", before, result.returncode, result.stderr)
    seen: dict[tuple[str, str], int] = {}
    points, known = [], set()
    for line in log.read_text(errors="replace").splitlines():
        match = CALL.match(line)
        if not match or match.group(1) not in syscalls:
            continue
        name, rest = match.groups()
        tracee = line.split()[0] if line[0].isdigit() else ""
        index = seen[tracee, name] = seen.get((tracee, name), 0) + 1
        if name in CREATING_ONLY and "O_CREAT" not in rest:
            continue
        if (name, index) not in known:
            known.add((name, index))
            points.append((name, index, f"{name}({rest}".replace(f"{setting.scratch}/", "")))
    return points


def crashed_run(setting: places.Setting, name: str, index: int) -> int | None:
    try:
        return setting.run(prefix=["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + name,
                                   "-e", f"inject={name}:signal=KILL:when={index}", "--"],
                           timeout=TIMEOUT).returncode
    except subprocess.TimeoutExpired:
        return None


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True, help="the lintwick-cli to test")
    parser.add_argument("--book", help="the book to convert (default: generated)")
    parser.add_argument("--chapters", type=int, default=5,
                        help="chapters of the generated book, without --book")
    parser.add_argument("--scenario", choices=places.SCENARIOS + ("all",), default="all")
    parser.add_argument("--command", choices=places.COMMANDS + ("both",), default="convert")
    parser.add_argument("--syscalls", default=",".join(WRITE_ISH),
                        help="the system calls to crash on, comma-separated")
    parser.add_argument("--examples", type=int, default=3,
                        help="examples printed of each bad outcome")
    parser.add_argument("--work", help="folder for the books and scratch folders (default: a "
                                       "temporary one in /dev/shm, or else in the system's "
                                       "temporary folder, removed afterwards)")
    args = parser.parse_args()
    if not shutil.which("strace"):
        print("strace is not installed", file=sys.stderr)
        return 2

    scenarios = places.SCENARIOS if args.scenario == "all" else (args.scenario,)
    commands = places.COMMANDS if args.command == "both" else (args.command,)
    syscalls = tuple(args.syscalls.split(","))
    cli = str(pathlib.Path(args.cli).resolve())
    memory = places.memory_folder()
    with tempfile.TemporaryDirectory(prefix="strace-crash-", dir=memory) as temporary:
        work = pathlib.Path(args.work or temporary).resolve()
        new, old = places.make_editions(args.book, args.chapters, work / "books")
        print(f"Book {new.path.name} ({len(new.files)} files), other edition "
              f"{old.path.name} ({len(old.files)} files)")
        rows = []
        for scenario in scenarios:
            for command in commands:
                setting = places.Setting(cli, command, scenario, new, old, work)
                points = write_ish_calls(setting, syscalls, work / "trace.log")
                kinds = sorted({name for name, _, _ in points})
                print(f"  {scenario}/{command}: {len(points)} write-ish calls "
                      f"({', '.join(f'{k} {sum(n == k for n, _, _ in points)}' for k in kinds)})",
                      flush=True)
                trials, notes = [], {}
                for number, (name, index, text) in enumerate(points, 1):
                    trials.append(places.run_trial(
                        setting, number, f"crash on entering {name} #{index}: {text[:90]}",
                        functools.partial(crashed_run, setting, name, index), TIMEOUT, notes))
                rows.append((setting, trials, notes))
        good = places.print_report(rows, (), args.examples)
    print("All crashes good." if good else "Bad outcomes found.")
    return 0 if good else 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except places.SetupFailed as failure:
        print(failure, file=sys.stderr)
        sys.exit(2)
