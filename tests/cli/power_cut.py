#!/usr/bin/env python3
"""What a power cut may leave of a conversion, and whether the next run puts it in order.

  power_cut.py --cli PATH [--book PATH | --chapters N] [--scenario fresh|same|edition|all]
               [--command convert|extract|both] [--recovery-cut] [--samples N]
               [--without-flushes] [--seed S]

One run of the real lintwick-cli is recorded with strace: every call that creates, writes,
renames, links or removes a name below the scratch folder, and every flush (fsync, fdatasync,
sync_file_range). From the state before the run and that record, the explorer builds the states
the disk may hold after a power cut at each point of the run, under a weak model:

- a name's change (create, mkdir, rename, link, unlink, rmdir) survives for certain only when an
  fsync of its folder came after it; a file's data only when an fsync or fdatasync of that file
  came after it, or when its write-out was waited for (sync_file_range with WAIT_AFTER) and an
  fsync of any file followed: the ordered metadata journal of ext4 and XFS, on which the
  program's one wait for many files rests (on other file systems it flushes each file);
- anything not covered so may be missing, and uncovered changes may land in any combination:
  all, none, all but one (each in turn), and random subsets. A file whose writes did not all
  land holds only those that did.

On each distinct state it runs `lintwick-cli recover`, then the same command again, and checks:
the recovery exits 0 and leaves the state before or the whole result, nothing half-written
under a real name; the next run leaves the whole result and no temporaries.

--recovery-cut records instead a recovery that follows a run crashed in the middle of its commit
(its first rename), and explores cuts of the recovery. --without-flushes drops every flush from
the record, as a program without its barrier would run: the explorer must then find bad states.

Exit status: 0 when no state was bad, 1 otherwise, 2 when the setting up failed.
"""
from __future__ import annotations

import argparse
import dataclasses
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile

import conversion_places as places

TRACED = ("openat", "write", "rename", "renameat", "renameat2", "link", "linkat", "unlink",
          "unlinkat", "mkdir", "mkdirat", "rmdir", "fsync", "fdatasync", "sync_file_range",
          "ftruncate")
LINE = re.compile(r"^(\d+)\s+(.*)$")
CALL = re.compile(r"^(\w+)\((.*)\)\s+=\s+(-?\d+)(<[^>]*>)?")
ANNOTATED = re.compile(r'(AT_FDCWD|-?\d+)<((?:\\x[0-9a-f]{2})*)>')
STRING = re.compile(r'"((?:\\x[0-9a-f]{2})*)"')
TIMEOUT = 120


def unhex(text: str) -> bytes:
    return bytes.fromhex(text.replace("\\x", ""))


@dataclasses.dataclass
class Op:
    """One recorded change or flush, with what it touches."""
    kind: str  # "name", "data" or "flush"
    call: str
    folders: tuple[str, ...] = ()  # whose entries a name change touches
    inode: int | None = None  # whose data a write changes, or which file a flush flushes
    flush_folder: str | None = None  # the folder an fsync of a folder flushes
    waits_write_out: bool = False
    flushes_all_waited: bool = False  # an fsync: the metadata journal commits in order
    apply: object = None  # function(state) -> None; raises KeyError when it cannot apply


class State:
    """Names below the scratch folder: folders, and files pointing at inodes of bytes."""

    def __init__(self) -> None:
        self.folders: set[str] = set()
        self.files: dict[str, int] = {}
        self.data: dict[int, bytes] = {}

    def copy(self) -> "State":
        other = State()
        other.folders = set(self.folders)
        other.files = dict(self.files)
        other.data = dict(self.data)
        return other

    def key(self) -> tuple:
        return (tuple(sorted(self.folders)),
                tuple(sorted((path, self.data[inode]) for path, inode in self.files.items())))


def parent(path: str) -> str:
    return path.rsplit("/", 1)[0] if "/" in path else ""


def read_state(root: pathlib.Path, inodes: dict[int, int], state: State) -> None:
    """STATE made from the folder as it is; INODES maps the system's inode numbers to ours."""
    for here, subfolders, names in os.walk(root):
        relative = pathlib.Path(here).relative_to(root).as_posix()
        prefix = "" if relative == "." else relative + "/"
        for name in subfolders:
            state.folders.add(prefix + name)
        for name in names:
            full = os.path.join(here, name)
            number = os.stat(full).st_ino
            inode = inodes.setdefault(number, len(inodes) + 1)
            state.files[prefix + name] = inode
            with open(full, "rb") as file:
                state.data[inode] = file.read()


def write_state(state: State, root: pathlib.Path) -> None:
    shutil.rmtree(root, ignore_errors=True)
    root.mkdir(parents=True)
    for folder in sorted(state.folders):
        (root / folder).mkdir(parents=True, exist_ok=True)
    written: dict[int, str] = {}
    for path, inode in sorted(state.files.items()):
        (root / path).parent.mkdir(parents=True, exist_ok=True)
        if inode in written:
            os.link(root / written[inode], root / path)
        else:
            (root / path).write_bytes(state.data[inode])
            written[inode] = path


class Recorder:
    """Turns the strace record into Ops over the names below ROOT."""

    def __init__(self, root: pathlib.Path, start: State) -> None:
        self.root = str(root) + "/"
        self.state = start.copy()  # the names as the run goes on, to follow inodes
        self.next_inode = max(start.data, default=0) + 1
        self.ops: list[Op] = []

    def relative(self, path: str) -> str | None:
        if path.startswith(self.root):
            return path[len(self.root):].rstrip("/")
        return None

    def path_of(self, arguments: str, index: int = 0) -> str | None:
        """The INDEX-th path argument: a directory descriptor's path joined with a name, or a
        name of its own."""
        strings = STRING.findall(arguments)
        name = unhex(strings[index]).decode(errors="surrogateescape")
        if name.startswith("/"):
            return self.relative(name)
        bases = ANNOTATED.findall(arguments)
        base = unhex(bases[index][1]).decode(errors="surrogateescape") if bases else os.getcwd()
        return self.relative(base + "/" + name)

    def record(self, call: str, arguments: str, result: int, annotation: str | None) -> None:
        if result < 0:
            return
        if call == "openat":
            self.open_file(arguments, annotation)
        elif call == "write":
            self.write(arguments)
        elif call in ("rename", "renameat", "renameat2"):
            self.rename(arguments)
        elif call in ("link", "linkat"):
            self.link(arguments)
        elif call in ("unlink", "unlinkat"):
            self.unlink(arguments)
        elif call in ("mkdir", "mkdirat"):
            self.mkdir(arguments)
        elif call == "rmdir":
            self.rmdir(arguments)
        elif call in ("fsync", "fdatasync", "sync_file_range"):
            self.flush(call, arguments)

    def add(self, op: Op) -> None:
        op.apply(self.state)
        self.ops.append(op)

    def open_file(self, arguments: str, annotation: str | None) -> None:
        path = self.path_of(arguments)
        if path is None or annotation is None:
            return
        flags = arguments.split(",")[2] if arguments.count(",") >= 2 else ""
        if "O_DIRECTORY" in flags or path in self.state.folders:
            return
        if path not in self.state.files:
            if "O_CREAT" not in flags:
                return
            inode = self.next_inode
            self.next_inode += 1

            def create(state: State, path=path, inode=inode) -> None:
                if parent(path) and parent(path) not in state.folders:
                    raise KeyError(path)
                state.files[path] = inode
                state.data.setdefault(inode, b"")
            self.add(Op("name", "create " + path, folders=(parent(path),), apply=create))
            self.state.data[inode] = b""
        inode = self.state.files[path]
        if "O_TRUNC" in flags:
            def truncate(state: State, inode=inode) -> None:
                state.data[inode] = b""
            self.add(Op("data", f"truncate {path}", inode=inode, apply=truncate))

    def annotated_path(self, arguments: str) -> str | None:
        """The path that strace gives for the call's first descriptor, below the root."""
        annotated = ANNOTATED.findall(arguments)
        if not annotated:
            return None
        return self.relative(unhex(annotated[0][1]).decode(errors="surrogateescape"))

    def write(self, arguments: str) -> None:
        path = self.annotated_path(arguments)
        inode = self.state.files.get(path) if path is not None else None
        if inode is None:
            return
        data = unhex(STRING.findall(arguments)[0])

        def append(state: State, inode=inode, data=data) -> None:
            state.data[inode] = state.data.get(inode, b"") + data
        self.add(Op("data", f"write {len(data)} bytes", inode=inode, apply=append))

    def rename(self, arguments: str) -> None:
        source, target = self.path_of(arguments, 0), self.path_of(arguments, 1)
        if source is None or target is None:
            return

        def rename(state: State, source=source, target=target) -> None:
            if source in state.files:
                if parent(target) and parent(target) not in state.folders:
                    raise KeyError(target)
                state.files[target] = state.files.pop(source)
            elif source in state.folders:
                if target in state.folders or target in state.files:
                    raise KeyError(target)
                moved = [p for p in state.folders if p == source or p.startswith(source + "/")]
                for p in moved:
                    state.folders.discard(p)
                    state.folders.add(target + p[len(source):])
                for p in [p for p in state.files if p.startswith(source + "/")]:
                    state.files[target + p[len(source):]] = state.files.pop(p)
            else:
                raise KeyError(source)
        self.add(Op("name", f"rename {source} -> {target}",
                    folders=(parent(source), parent(target)), apply=rename))

    def link(self, arguments: str) -> None:
        source, target = self.path_of(arguments, 0), self.path_of(arguments, 1)
        if source is None or target is None:
            return

        def link(state: State, source=source, target=target) -> None:
            if target in state.files:
                raise KeyError(target)
            state.files[target] = state.files[source]
        self.add(Op("name", f"link {source} -> {target}", folders=(parent(target),),
                    apply=link))

    def unlink(self, arguments: str) -> None:
        path = self.path_of(arguments)
        if path is None:
            return
        if "AT_REMOVEDIR" in arguments:
            self.rmdir(arguments)
            return

        def unlink(state: State, path=path) -> None:
            del state.files[path]
        self.add(Op("name", f"unlink {path}", folders=(parent(path),), apply=unlink))

    def mkdir(self, arguments: str) -> None:
        path = self.path_of(arguments)
        if path is None:
            return

        def mkdir(state: State, path=path) -> None:
            if parent(path) and parent(path) not in state.folders:
                raise KeyError(path)
            state.folders.add(path)
        self.add(Op("name", f"mkdir {path}", folders=(parent(path),), apply=mkdir))

    def rmdir(self, arguments: str) -> None:
        path = self.path_of(arguments)
        if path is None:
            return

        def rmdir(state: State, path=path) -> None:
            if any(p.startswith(path + "/") for p in list(state.files) + list(state.folders)):
                raise KeyError(path)
            state.folders.discard(path)
        self.add(Op("name", f"rmdir {path}", folders=(parent(path),), apply=rmdir))

    def flush(self, call: str, arguments: str) -> None:
        annotated = ANNOTATED.findall(arguments)
        if not annotated:
            return
        path = self.relative(unhex(annotated[0][1]).decode(errors="surrogateescape"))
        if path is None and unhex(annotated[0][1]).decode(errors="replace") + "/" != self.root:
            return
        path = path or ""
        op = Op("flush", f"{call} {path or '.'}", apply=lambda state: None)
        if call == "sync_file_range":
            if "SYNC_FILE_RANGE_WAIT_AFTER" not in arguments:
                return
            op.inode, op.waits_write_out = self.state.files.get(path), True
        elif path in self.state.folders or path == "":
            op.flush_folder = path
            op.flushes_all_waited = call == "fsync"
        else:
            op.inode = self.state.files.get(path)
            op.flushes_all_waited = call == "fsync"
        self.ops.append(op)


def record_run(arguments: list[str], cwd: pathlib.Path, environment: dict[str, str],
               log: pathlib.Path) -> subprocess.CompletedProcess:
    return subprocess.run(["strace", "-f", "-y", "-qq", "-xx", "-s", "16777216", "-o", str(log),
                           "-e", "trace=" + ",".join(TRACED), "--"] + arguments, cwd=cwd,
                          env=environment, capture_output=True, timeout=TIMEOUT)


def parse_record(log: pathlib.Path, recorder: Recorder) -> None:
    pending: dict[str, str] = {}
    for raw in log.read_text(errors="replace").splitlines():
        match = LINE.match(raw)
        if not match:
            continue
        process, rest = match.groups()
        if rest.endswith("<unfinished ...>"):
            pending[process] = rest[: -len("<unfinished ...>")].rstrip()
            continue
        resumed = re.match(r"^<\.\.\. \w+ resumed>(.*)$", rest)
        if resumed:
            rest = pending.pop(process, "") + resumed.group(1)
        call = CALL.match(rest)
        if call:
            recorder.record(call.group(1), call.group(2), int(call.group(3)), call.group(4))


def durable(ops: list[Op], cut: int) -> list[bool]:
    """Which of the first CUT ops a power cut at CUT cannot undo."""
    result = []
    for i in range(cut):
        op = ops[i]
        if op.kind == "flush":
            result.append(True)
            continue
        later_flushes = [later for later in ops[i + 1:cut] if later.kind == "flush"]
        if op.kind == "name":
            flushed = {later.flush_folder for later in later_flushes}
            result.append(all(folder in flushed for folder in op.folders))
            continue
        covered = False
        waited = False
        for later in later_flushes:
            if later.inode == op.inode:
                if later.waits_write_out:
                    waited = True
                elif later.call.split()[0] in ("fsync", "fdatasync"):
                    covered = True
            if waited and later.flushes_all_waited:
                covered = True
            if covered:
                break
        result.append(covered)
    return result


def states_at(start: State, ops: list[Op], cut: int, rng: random.Random,
              samples: int) -> list[State]:
    certain = durable(ops, cut)
    uncertain = [i for i in range(cut) if not certain[i]]
    choices = [set(uncertain), set()]
    singles = uncertain if len(uncertain) <= 40 else rng.sample(uncertain, 40)
    choices += [set(uncertain) - {i} for i in singles]
    choices += [{i for i in uncertain if rng.random() < 0.5} for _ in range(samples)]
    states = []
    for chosen in choices:
        state = start.copy()
        for i in range(cut):
            if certain[i] or i in chosen:
                try:
                    ops[i].apply(state)
                except KeyError:
                    pass  # it depended on a change that did not land
        states.append(state)
    return states


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--book")
    parser.add_argument("--chapters", type=int, default=3)
    parser.add_argument("--scenario", choices=places.SCENARIOS + ("all",), default="all")
    parser.add_argument("--command", choices=places.COMMANDS + ("both",), default="both")
    parser.add_argument("--recovery-cut", action="store_true")
    parser.add_argument("--without-flushes", action="store_true")
    parser.add_argument("--samples", type=int, default=4)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    if not shutil.which("strace"):
        print("strace is not installed", file=sys.stderr)
        return 2
    scenarios = places.SCENARIOS if args.scenario == "all" else (args.scenario,)
    commands = places.COMMANDS if args.command == "both" else (args.command,)
    cli = str(pathlib.Path(args.cli).resolve())
    rng = random.Random(args.seed)
    bad_total = 0
    # On the disk, so that the program takes the path it takes on users' disks.
    with tempfile.TemporaryDirectory(prefix="power-cut-", dir=os.environ.get("TMPDIR")) as tmp:
        work = pathlib.Path(tmp)
        new, old = places.make_editions(args.book, args.chapters, work / "books")
        print(f"Book {new.path.name} ({len(new.files)} files)")
        for scenario in scenarios:
            for command in commands:
                setting = places.Setting(cli, command, scenario, new, old, work)
                before = setting.reset()
                if args.recovery_cut:
                    # A run crashed on its first rename leaves a commit for the recovery.
                    subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                    "trace=renameat2", "-e", "inject=renameat2:signal=KILL:when=1",
                                    "--"] + setting.arguments(), cwd=setting.scratch,
                                   env=setting.environment, capture_output=True, timeout=TIMEOUT)
                inodes: dict[int, int] = {}
                start = State()
                read_state(setting.scratch, inodes, start)
                recorder = Recorder(setting.scratch.resolve(), start)
                arguments = setting.recover_arguments() if args.recovery_cut \
                    else setting.arguments()
                result = record_run(arguments, setting.scratch, setting.environment,
                                    work / "record.log")
                if result.returncode != 0:
                    raise places.SetupFailed(f"{scenario}/{command}: the recorded run failed: "
                                             f"{result.stderr.decode(errors='replace')}")
                parse_record(work / "record.log", recorder)
                ops = [op for op in recorder.ops
                       if not (args.without_flushes and op.kind == "flush")]
                seen: set[tuple] = set()
                explored = bad = 0
                examples = []
                for cut in range(len(ops) + 1):
                    for state in states_at(start, ops, cut, rng, args.samples):
                        key = state.key()
                        if key in seen:
                            continue
                        seen.add(key)
                        explored += 1
                        write_state(state, setting.scratch)
                        failures = places.recovery_then_run(setting, before, TIMEOUT)
                        if failures:
                            bad += 1
                            if len(examples) < 3:
                                examples.append(f"cut after {cut} of {len(ops)} "
                                                f"({ops[cut - 1].call if cut else 'start'}): "
                                                f"{'; '.join(failures)[:300]}")
                kinds = {k: sum(op.kind == k for op in ops) for k in ("name", "data", "flush")}
                print(f"  {scenario}/{command}{' recovery' if args.recovery_cut else ''}: "
                      f"{len(ops)} recorded ({kinds['name']} names, {kinds['data']} writes, "
                      f"{kinds['flush']} flushes), {explored} states explored, {bad} bad",
                      flush=True)
                for example in examples:
                    print("    " + example)
                bad_total += bad
    print("No bad state." if bad_total == 0 else f"{bad_total} bad states.")
    return 0 if bad_total == 0 else 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except places.SetupFailed as failure:
        print(failure, file=sys.stderr)
        sys.exit(2)
