#!/usr/bin/env python3
"""Times how long programs take to show their window, in alternating rounds.

    window_pairs.py --display :N [--rounds 7] [--warmup 1] [--interval 0.005] [--settle 0.3]
                    [--timeout 60] [--log FILE] [--unwanted CAPTION ...]
                    CAPTION_A COMMAND_A CAPTION_B COMMAND_B

Each round starts A, waits until a top-level window named CAPTION_A is viewable on the X
display, ends A, then does the same with B; so slow drifts of the machine hit both alike. A
command is split like a shell would (shlex) but runs without a shell, so that the time starts
at the program's own start and the process ended is the program itself; its environment is
ours (WINEPREFIX and the like come from the caller).

The time of one run is from just before the process is created to the first poll that sees the
window mapped: the display is polled every --interval seconds, straight through Xlib (no helper
process per poll, which would take a core from the program being measured on a small machine).
A poll costs about 0.3 ms with a Qt program on the display and 1 to 2 ms with Wine's many
hidden windows, so a time is late by at most one polling period (5.3 to 7 ms measured with the
default --interval) and by half of it on average, on both sides alike.

Before each start the helper rests --settle seconds: a Wine program's end goes on in the
server for a while after its process is gone, and a start that overlaps it is slower by a
varying amount (under Wine, the same program against itself spread by a fifth without the rest
and by a few percent with it).

Only the root window's children are searched: the display has no window manager, so every
top-level window is one of them (a window manager would put each in a frame of its own).

A window named by --unwanted (a warning box that comes before the window when the set-up is
wrong) ends the run at once with an error, rather than after the timeout.

Prints three lines on stdout: the median time of A, the median time of B (seconds) and the
measured mean polling period (seconds). Progress and every time go to stderr. Exit status 1
when a program ends, or shows no window within --timeout seconds, before its window appears.
"""

from __future__ import annotations

import argparse
import ctypes
import os
import shlex
import signal
import statistics
import subprocess
import sys
import time

# Xlib's values that the search needs.
IS_VIEWABLE = 2
ANY_PROPERTY_TYPE = 0
SUCCESS = 0


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int),
        ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong),
        ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
IOErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)


class Display:
    """A connection to the X display that finds viewable top-level windows by name."""

    def __init__(self, name: str, on_lost) -> None:
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XQueryTree.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
            ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowAttributes.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler.restype = ctypes.c_void_p
        x.XSetErrorHandler.argtypes = [ErrorHandler]
        x.XSetIOErrorHandler.restype = ctypes.c_void_p
        x.XSetIOErrorHandler.argtypes = [IOErrorHandler]
        self._x = x
        # A window can vanish between listing it and asking for its attributes; Xlib's own
        # handler would end this process on that BadWindow.
        self._on_error = ErrorHandler(lambda _display, _event: 0)
        x.XSetErrorHandler(self._on_error)
        # A lost display ends this process from inside Xlib, past every finally block: the
        # program being measured is ended first.
        self._on_lost = IOErrorHandler(lambda _display: on_lost() or 0)
        x.XSetIOErrorHandler(self._on_lost)
        self._display = x.XOpenDisplay(name.encode())
        if not self._display:
            raise RuntimeError(f"cannot open the X display {name}")
        self._root = x.XDefaultRootWindow(self._display)
        # The EWMH name first: Qt and Wine set both, and only it is always UTF-8.
        self._names = [x.XInternAtom(self._display, atom, 0)
                       for atom in (b"_NET_WM_NAME", b"WM_NAME")]

    def close(self) -> None:
        if self._display:
            self._x.XCloseDisplay(self._display)
            self._display = None

    def _name(self, window: int) -> str | None:
        x = self._x
        for atom in self._names:
            actual_type = ctypes.c_ulong()
            actual_format = ctypes.c_int()
            count = ctypes.c_ulong()
            after = ctypes.c_ulong()
            data = ctypes.c_void_p()
            status = x.XGetWindowProperty(
                self._display, window, atom, 0, 1024, 0, ANY_PROPERTY_TYPE,
                ctypes.byref(actual_type), ctypes.byref(actual_format), ctypes.byref(count),
                ctypes.byref(after), ctypes.byref(data))
            if status != SUCCESS:
                continue
            try:
                if data.value and actual_format.value == 8:
                    return ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
            finally:
                if data.value:
                    x.XFree(data)
        return None

    def viewable(self) -> set[str]:
        """The names of the top-level windows that are mapped (and so viewable)."""
        x = self._x
        root = ctypes.c_ulong()
        parent = ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not x.XQueryTree(self._display, self._root, ctypes.byref(root), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(count)):
            return set()
        try:
            windows = [children[i] for i in range(count.value)]
        finally:
            if children:
                x.XFree(children)
        attributes = XWindowAttributes()
        names = set()
        # Most of a program's windows are hidden helpers; their names cost nothing to skip.
        for window in windows:
            if not x.XGetWindowAttributes(self._display, window, ctypes.byref(attributes)):
                continue
            if attributes.map_state == IS_VIEWABLE:
                name = self._name(window)
                if name is not None:
                    names.add(name)
        return names


class Runner:
    def __init__(self, interval: float, settle: float, timeout: float, unwanted: list[str],
                 log) -> None:
        self.display: Display | None = None
        self.settle = settle
        self.unwanted = set(unwanted)
        self.interval = interval
        self.timeout = timeout
        self.log = log
        self.process: subprocess.Popen | None = None
        self.polls = 0
        self.polling_time = 0.0

    def wait_gone(self, caption: str) -> None:
        """Waits until no window `caption` is left from an earlier run (or anything else)."""
        deadline = time.perf_counter() + 10
        while caption in self.display.viewable():
            if time.perf_counter() > deadline:
                raise RuntimeError(f'a window "{caption}" is on the display before the start')
            time.sleep(0.05)

    def time_to_window(self, caption: str, command: list[str]) -> float:
        self.wait_gone(caption)
        # The previous program's end (its X resources, Wine's server tidying after it) is not
        # part of this one's start.
        time.sleep(self.settle)
        # Its own session, so that ending it ends whatever it started too.
        start = time.perf_counter()
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=self.log, start_new_session=True)
        last = start
        try:
            while True:
                shown = self.display.viewable()
                now = time.perf_counter()
                if caption in shown:
                    self.polls += 1
                    self.polling_time += now - last
                    return now - start
                if shown & self.unwanted:
                    raise RuntimeError(f"{shlex.join(command)} showed "
                                       + ", ".join(f'"{name}"' for name in shown & self.unwanted)
                                       + f' before its window "{caption}"')
                if self.process.poll() is not None:
                    raise RuntimeError(f"{shlex.join(command)} ended with status "
                                       f"{self.process.returncode} before its window "
                                       f'"{caption}" showed')
                if now - start > self.timeout:
                    raise RuntimeError(f'no window "{caption}" within {self.timeout:g} s of '
                                       f"starting {shlex.join(command)}")
                self.polls += 1
                self.polling_time += now - last
                last = now
                time.sleep(self.interval)
        finally:
            self.end()

    def end(self) -> None:
        """Ends the running program and everything in its session, and waits for it."""
        process, self.process = self.process, None
        if process is None:
            return
        for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, 10)):
            try:
                os.killpg(process.pid, sig)
            except ProcessLookupError:
                pass
            try:
                process.wait(timeout=grace)
                break
            except subprocess.TimeoutExpired:
                continue

    def mean_polling_period(self) -> float:
        return self.polling_time / self.polls if self.polls else 0.0


def main(argv: list[str]) -> int:
    ap = argparse.ArgumentParser(description="Median times until programs show their window.")
    ap.add_argument("--display", required=True, help="the X display, such as :7")
    ap.add_argument("--rounds", type=int, default=7, help="measured rounds (default 7)")
    ap.add_argument("--warmup", type=int, default=1, help="unmeasured rounds first (default 1)")
    ap.add_argument("--interval", type=float, default=0.005,
                    help="seconds between polls of the display (default 0.005)")
    ap.add_argument("--settle", type=float, default=0.3,
                    help="seconds of rest before each start (default 0.3)")
    ap.add_argument("--timeout", type=float, default=60,
                    help="seconds a program may take to show its window (default 60)")
    ap.add_argument("--log", help="file for the programs' output (default: discarded)")
    ap.add_argument("--unwanted", action="append", default=[], metavar="CAPTION",
                    help="a window that must not come first, such as a warning box (repeatable)")
    ap.add_argument("caption_a", metavar="CAPTION_A")
    ap.add_argument("command_a", metavar="COMMAND_A")
    ap.add_argument("caption_b", metavar="CAPTION_B")
    ap.add_argument("command_b", metavar="COMMAND_B")
    a = ap.parse_args(argv)
    if a.rounds < 1:
        ap.error("--rounds must be at least 1")
    if a.interval <= 0:
        ap.error("--interval must be positive")
    pairs = [(a.caption_a, shlex.split(a.command_a)), (a.caption_b, shlex.split(a.command_b))]

    # Ended from outside (the calling script's trap): leave through the finally blocks, which
    # end the program being measured.
    signal.signal(signal.SIGTERM, lambda _sig, _frame: sys.exit(143))

    log = open(a.log, "ab") if a.log else subprocess.DEVNULL
    display = None
    runner = None
    try:
        runner = Runner(a.interval, a.settle, a.timeout, a.unwanted, log)
        display = Display(a.display, runner.end)
        runner.display = display
        # Warm-up rounds fill the page cache with the programs and their libraries.
        for r in range(a.warmup):
            times = [runner.time_to_window(caption, command) for caption, command in pairs]
            sys.stderr.write(f"  warm-up {r + 1}/{a.warmup}: "
                             + "  ".join(f"{t:.3f}s" for t in times) + "\n")
        measured: list[list[float]] = [[] for _ in pairs]
        for r in range(a.rounds):
            for i, (caption, command) in enumerate(pairs):
                measured[i].append(runner.time_to_window(caption, command))
            sys.stderr.write(f"  round {r + 1}/{a.rounds}: "
                             + "  ".join(f"{t[-1]:.3f}s" for t in measured) + "\n")
        for t in measured:
            print(f"{statistics.median(t):.6f}")
        print(f"{runner.mean_polling_period():.6f}")
        return 0
    except (RuntimeError, OSError) as error:
        sys.stderr.write(f"window_pairs: {error}\n")
        return 1
    finally:
        if runner is not None:
            runner.end()
        if display is not None:
            display.close()
        if a.log:
            log.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
