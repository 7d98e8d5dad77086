"""The places that one lintwick-cli run writes (the source folder and the project), set up in a
scratch folder, photographed file by file and judged: is what is there the state from before the
run, the complete result of the run, or something in between?

Shared by the drivers that interrupt runs: kill_harness.py (signals at random instants) and
strace_crash.py (a kill on entering each write-ish system call).

What counts as the new state is read from the book with python's zipfile and XML parser, never
from what lintwick-cli writes: each manifest item's bytes, and the book's title, which the project's
fields.xml carries and which tells one edition's project from another's.
"""
from __future__ import annotations

import dataclasses
import hashlib
import os
import pathlib
import posixpath
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
import zipfile
from typing import Callable

from cross_check import OPF, package_items

SOURCE = "AliceSource"
PROJECT = "Alice.wfpx"
# Files of the reader's own that no book names: one beside the places, one inside the source
# folder when an earlier conversion made it. Both must come through every run byte for byte.
USER_LETTER = ("Alice letter.txt", b"Dear reader,\nthis file is not part of any book.\n")
USER_NOTES = (f"{SOURCE}/reader notes.txt", b"Margin notes of the reader, kept beside the book.\n")

SCENARIOS = ("fresh", "same", "edition")
COMMANDS = ("convert", "extract")
BAD_CLASSES = ("HALF-WRITTEN", "MIXED", "OTHER")
CLASSES = ("OLD", "NEW") + BAD_CLASSES

DC_TITLE = "{http://purl.org/dc/elements/1.1/}title"
MAKE_BOOK = pathlib.Path(__file__).resolve().parents[2] / "bench" / "make_book.py"


def memory_folder() -> str | None:
    """/dev/shm when it can be written: a book of ten thousand files is copied and rewritten
    there several times faster than on a disk that other work keeps busy."""
    shm = pathlib.Path("/dev/shm")
    return str(shm) if shm.is_dir() and os.access(shm, os.W_OK) else None


class SetupFailed(Exception):
    """The scenario could not be set up: the books, or an undisturbed run, went wrong."""


def is_debris(name: str) -> bool:
    """A temporary, journal or lock of a run: allowed while one goes on, never after the next."""
    return ".lwtmp-" in name or ".lwjournal" in name or ".lwlock" in name


@dataclasses.dataclass
class Snapshot:
    files: dict[str, str]  # path below the scratch folder, "/"-separated -> SHA-256
    folders: set[str]
    debris: list[str]


def snapshot(root: pathlib.Path) -> Snapshot:
    files, folders, debris = {}, set(), []
    for here, subfolders, names in os.walk(root):
        relative = pathlib.Path(here).relative_to(root).as_posix()
        prefix = "" if relative == "." else relative + "/"
        for name in list(subfolders):
            if is_debris(name):
                debris.append(prefix + name + "/")
                subfolders.remove(name)
            else:
                folders.add(prefix + name)
        for name in names:
            if is_debris(name):
                debris.append(prefix + name)
            else:
                with open(os.path.join(here, name), "rb") as file:
                    files[prefix + name] = hashlib.sha256(file.read()).hexdigest()
    return Snapshot(files, folders, sorted(debris))


@dataclasses.dataclass(frozen=True)
class Edition:
    path: pathlib.Path
    title: str
    files: dict[str, str]  # path below the scratch folder -> SHA-256 of the item's entry


def package_document(book: zipfile.ZipFile) -> tuple[str, ElementTree.Element]:
    container = ElementTree.fromstring(book.read("META-INF/container.xml"))
    path = next(e for e in container.iter() if e.tag.endswith("rootfile")).get("full-path")
    return path, ElementTree.fromstring(book.read(path))


def read_edition(path: pathlib.Path) -> Edition:
    with zipfile.ZipFile(path) as book:
        folder, entries = package_items(book)
        title = package_document(book)[1].find(f".//{DC_TITLE}")
        if title is None or not (title.text or "").strip():
            raise SetupFailed(f"{path}: no dc:title, so one edition's project could not be "
                              "told from another's")
        files = {}
        for entry in entries:
            below = posixpath.relpath(entry, folder) if folder else entry
            files[f"{SOURCE}/{below}"] = hashlib.sha256(book.read(entry)).hexdigest()
    return Edition(path, title.text.strip(), files)


def project_title(path: pathlib.Path) -> str | None:
    """The title in a project archive's fields.xml; None when the archive is damaged."""
    try:
        with zipfile.ZipFile(path) as archive:
            if archive.testzip() is not None:
                return None
            fields = ElementTree.fromstring(archive.read("fields.xml"))
    except (zipfile.BadZipFile, KeyError, ElementTree.ParseError, OSError, EOFError):
        return None
    section = next(iter(fields), None)
    return section.findtext("titre_Text") if section is not None else None


def derive_earlier_edition(book: pathlib.Path, out: pathlib.Path) -> None:
    """Another edition of BOOK: another title, other bytes in every item, one item of its own
    and without the last item that is outside the spine and neither a navigation document nor
    an NCX, when there is one. The package document is edited as text: the program reads
    element names as written, which a serialiser's namespace prefixes would change."""
    with zipfile.ZipFile(book) as source:
        package_path, package = package_document(source)
        folder = posixpath.dirname(package_path)
        opf = source.read(package_path).decode("utf-8")
        spine_ids = {ref.get("idref") for ref in package.iter(OPF + "itemref")}
        items = list(package.iter(OPF + "item"))
        dropped = next((i for i in reversed(items)
                        if i.get("id") not in spine_ids
                        and "nav" not in (i.get("properties") or "").split()
                        and i.get("media-type") != "application/x-dtbncx+xml"), None)
        opf, count = re.subn(r"(<dc:title\b[^>]*>)([^<]*)", r"\1\2 (first edition)", opf, count=1)
        if count != 1:
            raise SetupFailed(f"{book}: no <dc:title> element to change")
        if dropped is not None:
            opf, count = re.subn(r"<item\b[^>]*\bid=[\"']" + re.escape(dropped.get("id")) +
                                 r"[\"'][^>]*/>\s*", "", opf, count=1)
            if count != 1:
                raise SetupFailed(f"{book}: the item {dropped.get('id')} is not an empty "
                                  "element")
        note_href = "first-edition-note.txt"
        opf = opf.replace("</manifest>", f'<item id="lw-first-edition-note" href="{note_href}"'
                          ' media-type="text/plain"/>\n</manifest>', 1)
        dropped_entry = (posixpath.normpath(posixpath.join(folder, dropped.get("href")))
                         if dropped is not None else None)
        with zipfile.ZipFile(out, "w") as target:
            for info in source.infolist():
                data = source.read(info)
                if info.filename == package_path:
                    data = opf.encode("utf-8")
                elif info.filename == dropped_entry:
                    continue
                elif info.filename not in ("mimetype", "META-INF/container.xml"):
                    data += earlier_mark(info.filename)
                target.writestr(info, data)
            target.writestr(posixpath.join(folder, note_href),
                            b"Only the first edition carries this note.\n")


def earlier_mark(name: str) -> bytes:
    """Bytes appended to an item so that both editions name it but hold different bytes."""
    if name.endswith((".xhtml", ".html", ".xml", ".ncx", ".opf", ".svg")):
        return b"\n<!-- first edition -->\n"
    if name.endswith(".css"):
        return b"\n/* first edition */\n"
    return b"first edition"


def make_editions(book: str | None, chapters: int, folder: pathlib.Path) -> tuple[Edition, Edition]:
    """The edition each run converts, and the other one that an earlier conversion left."""
    folder.mkdir(parents=True, exist_ok=True)
    if book:
        new_path = folder / pathlib.Path(book).name
        shutil.copyfile(book, new_path)
        old_path = folder / (new_path.stem + "-first-edition.epub")
        derive_earlier_edition(new_path, old_path)
    else:
        # Different seeds give every shared chapter other bytes; the earlier edition has
        # chapters this one lacks, this one has images that the earlier one lacks.
        new_path, old_path = folder / f"book-{chapters}.epub", folder / "book-earlier.epub"
        generate = [sys.executable, str(MAKE_BOOK)]
        subprocess.run(generate + ["--chapters", str(chapters), "--seed", "1", "--images", "3",
                                   "--image-mb", "0.1", "-o", str(new_path)], check=True)
        subprocess.run(generate + ["--chapters", str(chapters + max(1, chapters // 10)),
                                   "--seed", "2", "-o", str(old_path)], check=True)
    return read_edition(new_path), read_edition(old_path)


@dataclasses.dataclass
class Verdict:
    kind: str  # one of CLASSES
    reasons: list[str]
    complete: bool  # the run's result is all there (also when it equals the state before)


def judge(scratch: pathlib.Path, before: Snapshot, now: Snapshot, new: Edition, old: Edition,
          command: str) -> Verdict:
    """Which state the places hold: OLD when every file is as before, NEW when the run's result
    is complete, MIXED when each file is one or the other but not all the same one,
    HALF-WRITTEN when a file of a book under its real name holds bytes of neither."""
    fits = []  # (path, fits the old state, fits the new state)
    half, other = [], []
    paths = set(new.files) | set(before.files) | set(now.files)
    if command == "convert":
        paths.discard(PROJECT)
    for path in sorted(paths):
        was, is_ = before.files.get(path), now.files.get(path)
        if path in new.files:
            new_fit = is_ == new.files[path]
        elif path in old.files:
            # Left by the other edition and not named by this one: kept, or removed.
            new_fit = is_ in (was, None)
        else:
            new_fit = is_ == was
        fits.append((path, is_ == was, new_fit))
        if is_ == was or new_fit:
            continue
        if is_ is None:
            other.append(f"{path} removed")
        elif path in new.files or path in old.files:
            half.append(f"{path} holds bytes of neither edition")
        elif was is not None:
            other.append(f"{path}, which no book names, was changed")
        else:
            other.append(f"{path} appeared, which no book names")
    if command == "convert":
        was, is_ = before.files.get(PROJECT), now.files.get(PROJECT)
        title = project_title(scratch / PROJECT) if is_ is not None else None
        new_fit = title == new.title
        fits.append((PROJECT, is_ == was, new_fit))
        if is_ != was and not new_fit:
            if is_ is None:
                other.append(f"{PROJECT} removed")
            elif title is None:
                half.append(f"{PROJECT} is not a whole archive")
            else:
                other.append(f"{PROJECT} holds the project of {title!r}")
    if half:
        return Verdict("HALF-WRITTEN", half + other, False)
    if other:
        return Verdict("OTHER", other, False)
    complete = all(new_fit for _, _, new_fit in fits)
    if all(old_fit for _, old_fit, _ in fits):
        return Verdict("OLD", [], complete)
    if complete:
        return Verdict("NEW", [], True)
    olds = [path for path, old_fit, new_fit in fits if old_fit and not new_fit]
    news = [path for path, old_fit, new_fit in fits if new_fit and not old_fit]
    return Verdict("MIXED", [f"{len(olds)} as before (such as {olds[0]}), {len(news)} new "
                             f"(such as {news[0]})"], False)


def stray_folders(before: Snapshot, now: Snapshot, new: Edition) -> list[str]:
    """Folders after a complete run that neither were there before nor hold the book's files."""
    wanted = set(before.folders)
    for path in list(new.files) + list(now.files):
        parent = posixpath.dirname(path)
        while parent:
            wanted.add(parent)
            parent = posixpath.dirname(parent)
    return sorted(now.folders - wanted)


class Setting:
    """One scenario of one command: the state an earlier run left, kept aside in a template
    folder and copied afresh into the scratch folder for every trial."""

    def __init__(self, cli: str, command: str, scenario: str, new: Edition, old: Edition,
                 work: pathlib.Path):
        self.cli, self.command, self.scenario, self.new, self.old = cli, command, scenario, new, old
        self.scratch = work / f"{scenario}-{command}"
        self.template = work / f"{scenario}-{command}.template"
        self.environment = dict(os.environ, WINEPREFIX=str(work / "no-wine-prefix"),
                                XDG_CONFIG_HOME=str(work / "no-config"))
        self._build_template()

    def arguments(self, book: Edition | None = None) -> list[str]:
        book_path = str((book or self.new).path)
        source = str(self.scratch / SOURCE)
        if self.command == "extract":
            return [self.cli, "extract", book_path, "--source", source]
        return [self.cli, "convert", book_path, "--project", str(self.scratch / PROJECT),
                "--source", source, "--quiet"]

    def recover_arguments(self) -> list[str]:
        arguments = [self.cli, "recover", str(self.new.path), "--source",
                     str(self.scratch / SOURCE)]
        if self.command == "convert":
            arguments += ["--project", str(self.scratch / PROJECT)]
        return arguments

    def recover(self, timeout: float | None = None) -> subprocess.CompletedProcess:
        """The recovery alone: what the interrupted run left at the places put in order,
        nothing converted."""
        return subprocess.run(self.recover_arguments(), cwd=self.scratch, env=self.environment,
                              capture_output=True, timeout=timeout)

    def run(self, book: Edition | None = None, timeout: float | None = None,
            prefix: list[str] | None = None) -> subprocess.CompletedProcess:
        return subprocess.run((prefix or []) + self.arguments(book), cwd=self.scratch,
                              env=self.environment, capture_output=True, timeout=timeout)

    def _build_template(self) -> None:
        # Built at the scratch path itself, so that an earlier project records the paths
        # that every trial's copy has.
        shutil.rmtree(self.scratch, ignore_errors=True)
        shutil.rmtree(self.template, ignore_errors=True)
        self.scratch.mkdir(parents=True)
        (self.scratch / USER_LETTER[0]).write_bytes(USER_LETTER[1])
        if self.scenario != "fresh":
            earlier = self.new if self.scenario == "same" else self.old
            result = self.run(earlier)
            if result.returncode != 0:
                raise SetupFailed(f"setting up {self.scenario}/{self.command}: the earlier run "
                                  f"failed ({result.returncode}): {result.stderr.decode()}")
            (self.scratch / USER_NOTES[0]).write_bytes(USER_NOTES[1])
        self.scratch.rename(self.template)
        self.template_snapshot = snapshot(self.template)

    def reset(self) -> Snapshot:
        """A fresh copy of the template in the scratch folder, and its snapshot."""
        shutil.rmtree(self.scratch, ignore_errors=True)
        if shutil.which("cp"):
            # Several times faster than copytree on a book of ten thousand files.
            subprocess.run(["cp", "-a", str(self.template), str(self.scratch)], check=True)
        else:
            shutil.copytree(self.template, self.scratch, symlinks=True)
        return self.template_snapshot

    def user_files(self) -> list[str]:
        return [USER_LETTER[0]] + ([USER_NOTES[0]] if self.scenario != "fresh" else [])

    def judge(self, before: Snapshot, now: Snapshot) -> Verdict:
        return judge(self.scratch, before, now, self.new, self.old, self.command)

    def expect_complete(self, what: str, before: Snapshot, status: int, errors: bytes) -> None:
        """Raises SetupFailed unless an undisturbed run (WHAT) succeeded with the whole result."""
        verdict = self.judge(before, snapshot(self.scratch))
        if status != 0 or not verdict.complete:
            raise SetupFailed(f"{self.scenario}/{self.command}: {what} ends with exit {status} "
                              f"and {verdict.kind} {verdict.reasons[:3]}: "
                              f"{errors.decode(errors='replace')}")


@dataclasses.dataclass
class Trial:
    """What became of one interrupted run, of the recovery alone, and of the run after it."""
    number: int
    label: str  # how the run was interrupted: the delay, or the system call
    after_interruption: Verdict
    after_recovery: Verdict
    failures: dict[str, str]  # check -> what went wrong


def recovery(setting: Setting, before: Snapshot, timeout: float) -> tuple[Verdict, dict[str, str]]:
    """Runs the recovery alone after an interrupted run: the places must then hold the state
    from before or the complete result, and nothing of the interrupted run."""
    failures = {}
    try:
        result = setting.recover(timeout=timeout)
    except subprocess.TimeoutExpired:
        return Verdict("OTHER", ["the recovery did not end"], False), {
            "recovery exits 0": f"still running after {timeout:.0f} s"}
    if result.returncode != 0:
        failures["recovery exits 0"] = (f"exit {result.returncode}: "
                                        f"{result.stderr.decode(errors='replace').strip()}")
    now = snapshot(setting.scratch)
    if now.debris:
        failures["no debris after recovery"] = ", ".join(now.debris[:5])
    return setting.judge(before, now), failures


def follow_up(setting: Setting, before: Snapshot, timeout: float) -> tuple[dict[str, str], bool]:
    """Runs the same command to completion after an interrupted one and checks that it
    recovered. Returns the failed checks and whether it said something on stderr."""
    failures = {}
    try:
        result = setting.run(timeout=timeout)
    except subprocess.TimeoutExpired:
        return {"next run exits 0": f"still running after {timeout:.0f} s"}, False
    if result.returncode != 0:
        failures["next run exits 0"] = (f"exit {result.returncode}: "
                                        f"{result.stderr.decode(errors='replace').strip()}")
    now = snapshot(setting.scratch)
    verdict = setting.judge(before, now)
    if not verdict.complete:
        failures["next run leaves the new state"] = f"{verdict.kind}: {'; '.join(verdict.reasons)}"
    strays = stray_folders(before, now, setting.new)
    if strays:
        failures["next run leaves the new state"] = f"stray folders {', '.join(strays)}"
    if now.debris:
        failures["no debris after next run"] = ", ".join(now.debris[:5]) + (
            f" and {len(now.debris) - 5} more" if len(now.debris) > 5 else "")
    changed = [path for path in setting.user_files()
               if now.files.get(path) != before.files.get(path)]
    if changed:
        failures["user files intact"] = ", ".join(changed)
    return failures, bool(result.stderr.strip()) and result.returncode == 0


def recovery_then_run(setting: Setting, before: Snapshot, timeout: float) -> list[str]:
    """The recovery alone, then the same command again, on what the places hold now: what went
    wrong, as lines (empty when the recovery left the old or the new state and nothing else,
    and the run the new state)."""
    failures = []
    result = setting.recover(timeout=timeout)
    if result.returncode != 0:
        failures.append(f"recovery exits {result.returncode}: "
                        f"{result.stderr.decode(errors='replace').strip()[:200]}")
    now = snapshot(setting.scratch)
    verdict = setting.judge(before, now)
    if verdict.kind not in ("OLD", "NEW"):
        failures.append(f"after the recovery {verdict.kind}: {'; '.join(verdict.reasons)}")
    if now.debris:
        failures.append(f"debris after the recovery: {', '.join(now.debris[:3])}")
    run_failures, _ = follow_up(setting, before, timeout)
    return failures + [f"{check}: {what}" for check, what in run_failures.items()]


CHECKS = ("recovery exits 0", "no debris after recovery", "half done without a journal",
          "next run exits 0", "next run leaves the new state", "no debris after next run",
          "user files intact")
COUNTED = ("finished first", "debris after interruption", "half done beside a journal",
           "notice on next run")


def run_trial(setting: Setting, number: int, label: str, interrupt: Callable[[], int | None],
              timeout: float, notes: dict[str, int],
              check_status: Callable[[int | None, Verdict, int], dict[str, str]] | None = None
              ) -> Trial:
    """One trial: the places as the scenario wants them, a run that INTERRUPT starts and
    interrupts (returning its exit status), the state judged, then the next run and its checks.
    CHECK_STATUS judges the interrupted run's exit status, given the verdict and the number of
    temporaries left. NOTES counts what is worth knowing but neither good nor bad."""
    before = setting.reset()
    status = interrupt()
    now = snapshot(setting.scratch)
    verdict = setting.judge(before, now)
    failures = check_status(status, verdict, len(now.debris)) if check_status else {}
    if status == 0:
        notes["finished first"] = notes.get("finished first", 0) + 1
    if now.debris:
        notes["debris after interruption"] = notes.get("debris after interruption", 0) + 1
    if verdict.kind in BAD_CLASSES:
        if any(".lwjournal" in name for name in now.debris):
            # Stopped inside a commit that its journal records: which state the places hold
            # is the journal's to say, and the recovery makes it so on the disk.
            notes["half done beside a journal"] = notes.get("half done beside a journal", 0) + 1
        else:
            failures["half done without a journal"] = "; ".join(verdict.reasons)
    recovered, recovery_failures = recovery(setting, before, timeout)
    failures.update(recovery_failures)
    next_failures, notice = follow_up(setting, before, timeout)
    failures.update(next_failures)
    if notice:
        notes["notice on next run"] = notes.get("notice on next run", 0) + 1
    return Trial(number, label, verdict, recovered, failures)


def print_table(title: str, table: list[list[str]]) -> None:
    print(title)
    widths = [max(len(line[column]) for line in table) for column in range(len(table[0]))]
    for line in table:
        print("  " + "  ".join(cell.rjust(width) for cell, width in zip(line, widths)))


def print_report(rows: list[tuple[Setting, list[Trial], dict[str, int]]],
                 extra_checks: tuple[str, ...], examples: int) -> bool:
    """Prints the counts of classes and of failed checks, then a few examples of each bad
    outcome. Returns whether every trial was good."""
    checks = CHECKS + extra_checks
    classes = [["scenario", "command", "trials", *CLASSES, *COUNTED]]
    recovered = [["scenario", "command", "trials", *CLASSES]]
    failed = [["scenario", "command", *checks]]
    for setting, trials, counts in rows:
        names = [setting.scenario, setting.command]
        classes.append(names + [str(len(trials))] +
                       [str(sum(t.after_interruption.kind == kind for t in trials))
                        for kind in CLASSES] + [str(counts.get(note, 0)) for note in COUNTED])
        recovered.append(names + [str(len(trials))] +
                         [str(sum(t.after_recovery.kind == kind for t in trials))
                          for kind in CLASSES])
        failed.append(names + [str(sum(check in t.failures for t in trials)) for check in checks])
    print_table("State right after the interruption (trials per class):", classes)
    print_table("State after the recovery alone (trials per class):", recovered)
    print_table("Trials that FAILED each check:", failed)
    good = True
    for setting, trials, _ in rows:
        shown: dict[str, int] = {}
        for trial in trials:
            bad = list(trial.failures.items())
            if trial.after_recovery.kind in BAD_CLASSES:
                bad.insert(0, (trial.after_recovery.kind + " after the recovery",
                               "; ".join(trial.after_recovery.reasons)))
            for what, detail in bad:
                good = False
                shown[what] = shown.get(what, 0) + 1
                if shown[what] <= examples:
                    print(f"  {setting.scenario}/{setting.command} trial {trial.number} "
                          f"({trial.label}): {what}: {detail[:300]}")
    return good
