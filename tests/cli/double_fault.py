#!/usr/bin/env python3
"""A conversion crashed inside its commit, then the recovery crashed in turn: the run after them
must still find the places whole, as they were before or as the conversion makes them.

  double_fault.py --cli PATH [--book PATH | --chapters N] [--scenario fresh|same|edition|all]
                  [--command convert|extract|both] [--recovery-points N] [--stride K]

For each scenario and command (see kill_harness.py), the first run is crashed with strace's fault
injection on entering each of its link, rename and unlink calls in turn (every K-th with
--stride). On what it leaves, `lintwick-cli recover` is crashed on entering each of its own first
N such calls, and once run against a source folder that cannot be changed (made immutable, or
read-only for a user other than root); then a plain recovery and a plain run of the same command
must leave the complete result, nothing mixed and no temporaries.

Exit status: 0 when every trial was good, 1 otherwise, 2 when the setting up failed.
"""
from __future__ import annotations

import argparse
import contextlib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import conversion_places as places
import strace_crash

COMMIT_CALLS = ("link", "linkat", "rename", "renameat", "renameat2", "unlink", "unlinkat")
TIMEOUT = 300


def copy_tree(source: pathlib.Path, target: pathlib.Path) -> None:
    shutil.rmtree(target, ignore_errors=True)
    subprocess.run(["cp", "-a", str(source), str(target)], check=True)


def traced_recovery_points(setting: places.Setting, log: pathlib.Path,
                           count: int) -> list[tuple[str, int]]:
    """The first COUNT commit calls of an undisturbed recovery, by kind and per-kind index."""
    arguments = setting.recover_arguments()
    subprocess.run(["strace", "-f", "-qq", "-o", str(log), "-e", "trace=" + ",".join(COMMIT_CALLS),
                    "--"] + arguments, cwd=setting.scratch, env=setting.environment,
                   capture_output=True, timeout=TIMEOUT)
    seen: dict[str, int] = {}
    points = []
    for line in log.read_text(errors="replace").splitlines():
        match = strace_crash.CALL.match(line)
        if not match or match.group(1) not in COMMIT_CALLS:
            continue
        seen[match.group(1)] = seen.get(match.group(1), 0) + 1
        points.append((match.group(1), seen[match.group(1)]))
    return points[:count]


def crashed_recovery(setting: places.Setting, name: str, index: int) -> None:
    with contextlib.suppress(subprocess.TimeoutExpired):
        subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + name, "-e",
                        f"inject={name}:signal=KILL:when={index}", "--"] +
                       setting.recover_arguments(), cwd=setting.scratch, env=setting.environment,
                       capture_output=True, timeout=TIMEOUT)


@contextlib.contextmanager
def unchangeable(folder: pathlib.Path):
    """FOLDER's entries cannot be changed for the time being: immutable for root, read-only for
    other users. Yields False when the system cannot do that here."""
    if os.geteuid() == 0:
        made = subprocess.run(["chattr", "+i", str(folder)], capture_output=True).returncode == 0
        try:
            yield made
        finally:
            if made:
                subprocess.run(["chattr", "-i", str(folder)], check=True)
    else:
        mode = folder.stat().st_mode
        folder.chmod(0o555)
        try:
            yield True
        finally:
            folder.chmod(mode)


def refused_recovery(setting: places.Setting) -> str | None:
    """The recovery run against an unchangeable source folder: None when that could be done and
    the recovery refused with a message, else what went wrong."""
    source = setting.scratch / places.SOURCE
    if not source.is_dir():
        return None
    with unchangeable(source) as made:
        if not made:
            return None
        result = setting.recover(timeout=TIMEOUT)
    if result.returncode == 0:
        return None  # nothing of the interrupted run was inside the source folder
    message = result.stderr.decode(errors="replace")
    if "could not be" not in message:
        return f"refused without saying why: {message.strip()[:200]}"
    return None


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--book")
    parser.add_argument("--chapters", type=int, default=20)
    parser.add_argument("--scenario", choices=places.SCENARIOS + ("all",), default="edition")
    parser.add_argument("--command", choices=places.COMMANDS + ("both",), default="convert")
    parser.add_argument("--recovery-points", type=int, default=5)
    parser.add_argument("--stride", type=int, default=1)
    args = parser.parse_args()
    if not shutil.which("strace"):
        print("strace is not installed", file=sys.stderr)
        return 2
    scenarios = places.SCENARIOS if args.scenario == "all" else (args.scenario,)
    commands = places.COMMANDS if args.command == "both" else (args.command,)
    cli = str(pathlib.Path(args.cli).resolve())
    # On a disk, not in memory: the immutable mark needs a file system that keeps it.
    with tempfile.TemporaryDirectory(prefix="double-fault-") as temporary:
        work = pathlib.Path(temporary)
        new, old = places.make_editions(args.book, args.chapters, work / "books")
        print(f"Book {new.path.name} ({len(new.files)} files), other edition {old.path.name}")
        bad = 0
        for scenario in scenarios:
            for command in commands:
                setting = places.Setting(cli, command, scenario, new, old, work)
                points = strace_crash.write_ish_calls(setting, COMMIT_CALLS, work / "trace.log")
                points = points[::args.stride]
                trials = mixed = debris = 0
                examples = []
                state = work / "state"
                for name, index, text in points:
                    before = setting.reset()
                    strace_crash.crashed_run(setting, name, index)
                    copy_tree(setting.scratch, state)
                    second = traced_recovery_points(setting, work / "recovery.log",
                                                    args.recovery_points)
                    faults = [(f"recovery crashed on {n} #{i}",
                               lambda n=n, i=i: crashed_recovery(setting, n, i)) for n, i in second]
                    faults.append(("recovery refused by an unchangeable source folder",
                                   lambda: refused_recovery(setting)))
                    for label, fault in faults:
                        copy_tree(state, setting.scratch)
                        problem = fault()
                        failures = ([problem] if problem else []) + places.recovery_then_run(setting, before, TIMEOUT)
                        trials += 1
                        mixed += any("MIXED" in f or "HALF" in f or "OTHER" in f for f in failures)
                        debris += any("debris" in f for f in failures)
                        if failures:
                            bad += 1
                            if len(examples) < 3:
                                examples.append(f"first run crashed on {text[:70]}; {label}: "
                                                f"{'; '.join(failures)[:400]}")
                print(f"  {scenario}/{command}: {len(points)} first-run points, {trials} double "
                      f"faults: {mixed} mixed, {debris} with debris, "
                      f"{sum(1 for _ in examples)} examples")
                for example in examples:
                    print("    " + example)
    print("All double faults good." if bad == 0 else f"{bad} bad double faults.")
    return 0 if bad == 0 else 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except places.SetupFailed as failure:
        print(failure, file=sys.stderr)
        sys.exit(2)
