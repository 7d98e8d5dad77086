#!/usr/bin/env python3
"""A first conversion whose places are taken away while it writes them: the output folder or the
staged source folder deleted or renamed at instants spread over the run. The run must never end
with status 0 and less than the whole result, and it must leave no temporary anywhere: not where
the folder was, nor where it went.

  lost_place.py --cli PATH [--chapters N] [--instants K]

Exit status: 0 when every trial was good, 1 otherwise, 2 when the setting up failed.
"""
from __future__ import annotations

import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

import conversion_places as places

LOSSES = ("output folder deleted", "output folder renamed", "staged folder deleted",
          "staged folder renamed")


def lose(what: str, work: pathlib.Path) -> bool:
    """Takes the place away at one instant; False when there was nothing to take yet. A deleted
    folder is first renamed into a bin that is emptied after the run: a deletion that went on
    while the run ended would take the finished result away with it, and the run could not be
    judged."""
    out = work / "out"
    if what.startswith("output folder"):
        target = out
    else:
        staged = sorted(out.glob(places.SOURCE + ".lwtmp-*")) if out.is_dir() else []
        if not staged:
            return False
        target = staged[0]
    try:
        target.rename(work / ("bin" if what.endswith("deleted") else "elsewhere"))
    except OSError:
        return False
    return True


def whole_result(folder: pathlib.Path, new: places.Edition) -> bool:
    if not folder.is_dir():
        return False
    result = places.snapshot(folder)
    return all(result.files.get(path) == digest for path, digest in new.files.items()) and \
        (folder / places.PROJECT).is_file()


def debris_anywhere(work: pathlib.Path) -> list[str]:
    found = []
    for folder in ("out", "elsewhere"):
        root = work / folder
        if root.exists():
            found += [str(path.relative_to(work)) for path in root.rglob("*")
                      if places.is_debris(path.name)]
            if places.is_debris(root.name):
                found.append(folder)
    return found


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--chapters", type=int, default=2000)
    parser.add_argument("--instants", type=int, default=10)
    args = parser.parse_args()
    cli = str(pathlib.Path(args.cli).resolve())
    with tempfile.TemporaryDirectory(prefix="lost-place-") as temporary:
        work = pathlib.Path(temporary)
        new, _ = places.make_editions(None, args.chapters, work / "books")
        command = [cli, "convert", str(new.path), "--project", str(work / "out" / places.PROJECT),
                   "--source", str(work / "out" / places.SOURCE), "--quiet"]
        (work / "out").mkdir()
        started = time.monotonic()
        if subprocess.run(command, capture_output=True).returncode != 0:
            print("the undisturbed run failed", file=sys.stderr)
            return 2
        duration = time.monotonic() - started
        print(f"Book {new.path.name} ({len(new.files)} files), undisturbed run {duration:.2f} s")
        bad = 0
        for what in LOSSES:
            outcomes = []
            for instant in range(args.instants):
                for folder in ("out", "elsewhere"):
                    shutil.rmtree(work / folder, ignore_errors=True)
                # The output folder is there, as the project's folder must be; the source
                # folder is new.
                (work / "out").mkdir()
                delay = duration * (instant + 0.5) / args.instants
                process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                if what.startswith("staged"):
                    # The staged folder lives only while the files are written: the instants
                    # are spread from its appearance on.
                    while process.poll() is None and not list(
                            (work / "out").glob(places.SOURCE + ".lwtmp-*")):
                        time.sleep(0.001)
                    delay = 0.01 * instant
                time.sleep(delay)
                taken = lose(what, work)
                _, errors = process.communicate(timeout=600)
                # A run that had ended before the folder was taken left its whole result there.
                complete = any(whole_result(work / folder, new)
                               for folder in ("out", "elsewhere", "bin"))
                shutil.rmtree(work / "bin", ignore_errors=True)
                problems = []
                if process.returncode == 0 and not complete:
                    problems.append("status 0 with an incomplete result")
                if process.returncode not in (0, 1):
                    problems.append(f"status {process.returncode}")
                # The folder's fate is the cause; a project whose folder was gone before the run
                # wrote there is refused as missing.
                if process.returncode == 1 and taken and b"moved or deleted" not in errors and \
                        b"No such file or directory" not in errors:
                    problems.append(f"failed saying {errors.decode(errors='replace').strip()}")
                left = debris_anywhere(work)
                if left:
                    problems.append(f"temporaries left: {', '.join(left[:3])}")
                outcomes.append(f"{delay:.2f}s:{'ok' if not problems else 'BAD'}"
                                f"({process.returncode}{'' if taken else ', nothing taken'})")
                if problems:
                    bad += 1
                    print(f"  BAD {what} at {delay:.2f} s: {'; '.join(problems)[:300]}")
            print(f"  {what}: {' '.join(outcomes)}", flush=True)
    print("Every trial good." if bad == 0 else f"{bad} bad trials.")
    return 0 if bad == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
