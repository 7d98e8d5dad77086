#!/usr/bin/env python3
"""Times two or more shell commands side by side, in alternating rounds.

    timeit_pairs.py [--rounds 7] [--warmup 1] [--settle CMD] [--before CMD ...] CMD_A CMD_B ...

Each round runs every command once, in the order given (A, B, A, B, ... for two commands), so
slow drifts of the machine (other jobs, caches, thermal state) hit all commands alike. Each
command runs under `bash -c`, so anything a command needs to do before its work, such as
emptying its output folder, is part of its time; all commands pay the same bash start-up.

With --before, given once per command and in the same order, each command's own preparation runs
untimed just before it: emptying its output folder there keeps the cost of deleting thousands of
files (often longer than writing them) out of both times. With --settle, that command runs,
untimed, after the preparation and before each timed command: `--settle sync` writes out what
the commands before left in the page cache, so that a command that makes its own data durable
does not also wait for another's.

Prints one line per command on stdout: the median wall time in seconds. Progress and the
individual times go to stderr. A command that exits non-zero ends the run with status 1 and
its stderr shown.
"""

from __future__ import annotations

import argparse
import statistics
import subprocess
import sys
import time


def run_once(cmd: str, before: str | None = None, settle: str | None = None) -> float:
    for untimed in (before, settle):
        if untimed:
            subprocess.run(["bash", "-c", untimed], check=True)
    start = time.perf_counter()
    proc = subprocess.run(["bash", "-c", cmd], stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if proc.returncode != 0:
        sys.stderr.write(f"command failed with status {proc.returncode}: {cmd}\n")
        sys.stderr.write(proc.stderr.decode("utf-8", "replace"))
        sys.exit(1)
    return elapsed


def main(argv: list[str]) -> int:
    ap = argparse.ArgumentParser(description="Median wall times of commands run in alternation.")
    ap.add_argument("--rounds", type=int, default=7, help="measured rounds (default 7)")
    ap.add_argument("--warmup", type=int, default=1, help="unmeasured rounds first (default 1)")
    ap.add_argument("--settle", help="a command run, untimed, before each timed one")
    ap.add_argument("--before", action="append", default=[],
                    help="a command's untimed preparation; once per command, in their order")
    ap.add_argument("commands", nargs="+", metavar="CMD")
    a = ap.parse_args(argv)
    if len(a.commands) < 2:
        ap.error("give at least two commands")
    if a.before and len(a.before) != len(a.commands):
        ap.error(f"{len(a.before)} --before for {len(a.commands)} commands: give one per command")
    befores = a.before or [None] * len(a.commands)
    if a.rounds < 1:
        ap.error("--rounds must be at least 1")

    # Warm-up rounds fill the page cache with the book and the programs.
    for _ in range(a.warmup):
        for cmd, before in zip(a.commands, befores):
            run_once(cmd, before, a.settle)

    times: list[list[float]] = [[] for _ in a.commands]
    for r in range(a.rounds):
        for i, (cmd, before) in enumerate(zip(a.commands, befores)):
            times[i].append(run_once(cmd, before, a.settle))
        sys.stderr.write(f"  round {r + 1}/{a.rounds}: "
                         + "  ".join(f"{t[-1]:.3f}s" for t in times) + "\n")

    for t in times:
        print(f"{statistics.median(t):.6f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
