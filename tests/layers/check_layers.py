#!/usr/bin/env python3
"""Every #include of the code goes to its own layer or one below, never up.

  check_layers.py SOURCE_ROOT

The layers are the rows of the README's table under "How the code is laid out", top to bottom:
the first row is the lowest layer. A row names one folder, or a folder and its subfolders
("`epub/`, `epub/zip/`, `epub/fonts/`" is one layer); a file belongs to the layer of the longest
folder that holds it. Quoted includes ("folder/file.h") are checked in every .h and .cpp file of
those folders; an include of a file in no layer (the generated version header) is not.

Prints each include that goes up a layer, with its file and line, and exits with 1 when there is
any; 2 when the README's table cannot be read.
"""
from __future__ import annotations

import pathlib
import re
import sys

HEADING = "## How the code is laid out"
FOLDER = re.compile(r"`([a-z0-9_]+(?:/[a-z0-9_]+)*)/`")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layers_of(readme: str) -> dict[str, int]:
    """Each folder of the table with its layer's number, the lowest 0."""
    start = readme.find(HEADING)
    if start < 0:
        return {}
    layers: dict[str, int] = {}
    in_table = False
    for line in readme[start:].splitlines()[1:]:
        if line.startswith("|"):
            in_table = True
            first_cell = line.split("|")[1]
            folders = FOLDER.findall(first_cell)
            if folders:
                number = len(set(layers.values()))
                for folder in folders:
                    layers[folder] = number
        elif in_table:
            break
    return layers


def layer_of(path: str, layers: dict[str, int]) -> str | None:
    best = None
    for folder in layers:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    layers = layers_of((root / "README.md").read_text(encoding="utf-8"))
    if len(set(layers.values())) < 2:
        print(f"check_layers: no table of layers under {HEADING!r} in README.md", file=sys.stderr)
        return 2
    upward = 0
    checked = 0
    for folder in sorted({f for f in layers if "/" not in f}):
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            relative = source.relative_to(root).as_posix()
            own = layer_of(relative, layers)
            for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = layer_of(match.group(1), layers)
                if included is None:
                    continue
                checked += 1
                if layers[included] > layers[own]:
                    upward += 1
                    print(f"{relative}:{number}: includes {match.group(1)}, of {included}/, "
                          f"a layer above {own}/")
    print(f"check_layers: {checked} includes between layers, {upward} going up")
    return 1 if upward else 0


if __name__ == "__main__":
    sys.exit(main())
