#!/usr/bin/env python3
"""lintwick-cli's completion script at work in the shell itself.

  shell_completion.py bash|zsh|fish LINTWICK_CLI

Loads the script that `lintwick-cli completion SHELL` prints into the shell, as a user does, and
completes command lines in a folder holding a.epub, D.EPUB, b.wfpx, c.txt and sub/: bash
through its completion function with COMP_WORDS and COMP_CWORD, zsh interactively on a
pseudo-terminal (compinit finding the script in $fpath as an installed one is found, each match
caught as it is added), fish with `complete -C`. Checks the words offered against literal cases,
then that every command and every option that the usage shows is offered. Exits 77 (skipped)
when the shell is not installed.
"""
from __future__ import annotations

import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77

# A command line up to the cursor, and the words that completing its last word must offer,
# exactly (folders without their trailing separator).
CASES = [
    ("lintwick-cli convert --to", {"--toc-titles"}),
    ("lintwick-cli convert --toc-titles ", {"files", "nav"}),
    ("lintwick-cli convert -j 2 --toc-titles n", {"nav"}),
    ("lintwick-cli convert ", {"a.epub", "D.EPUB", "sub"}),
    ("lintwick-cli convert a.epub --quiet ", {"a.epub", "D.EPUB", "sub"}),
    ("lintwick-cli info ", {"a.epub", "D.EPUB", "sub"}),
    ("lintwick-cli check ", {"b.wfpx", "sub"}),
    ("lintwick-cli convert --source ", {"sub"}),
    ("lintwick-cli convert a.epub --into ", {"sub"}),
    ("lintwick-cli convert --project ", {"a.epub", "D.EPUB", "b.wfpx", "c.txt", "sub"}),
    ("lintwick-cli convert --template b", {"b.wfpx"}),
    ("lintwick-cli completion ", {"bash", "zsh", "fish", "powershell"}),
    ("lintwick-cli completion z", {"zsh"}),
    ("lintwick-cli check --", {"--recursive", "--json", "--help"}),
    ("lintwick-cli info --", {"--json", "--help"}),
    ("lintwick-cli extract --", {"--source", "--help"}),
    ("lintwick-cli recover --", {"--project", "--source", "--help"}),
    ("lintwick-cli co", {"convert", "completion"}),
]

# Words that completing these lines must offer among others.
SUPERSETS = [
    ("lintwick-cli ", {"info", "extract", "convert", "recover", "check", "completion"}),
    # Both forms of convert: its one-book options and its batch options.
    ("lintwick-cli convert -",
     {"--project", "--exe", "--source", "--template", "--title", "--author", "--toc-titles",
      "--quiet", "--report", "--dry-run", "--recursive", "--into", "-j", "--fail-fast", "--json",
      "--help"}),
]


def make_folder() -> str:
    folder = tempfile.mkdtemp(prefix="lintwick-completion.")
    for name in ("a.epub", "D.EPUB", "b.wfpx", "c.txt"):
        open(os.path.join(folder, name), "wb").close()
    os.mkdir(os.path.join(folder, "sub"))
    return folder


def cleaned(words: list[str]) -> set[str]:
    """The words as a set: folders without their separator, zsh's escapes undone."""
    return {w.replace("\\ ", " ").rstrip("/") for w in words if w}


def complete_bash(script: str, lines: list[str], folder: str) -> list[set[str]]:
    program = [f"source {script}"]
    for line in lines:
        words = line.split(" ")
        quoted = " ".join("'" + w + "'" for w in words)
        program.append(f"COMP_WORDS=({quoted}); COMP_CWORD={len(words) - 1}; COMP_LINE='{line}'; "
                       f"COMP_POINT={len(line)}; COMPREPLY=(); _lintwick_cli; echo '@@'; "
                       "printf '%s\\n' \"${COMPREPLY[@]}\"")
    output = subprocess.run(["bash", "--norc", "--noprofile", "-c", "\n".join(program)], cwd=folder,
                            capture_output=True, text=True, check=True).stdout
    return [cleaned(part.split("\n")) for part in output.split("@@\n")[1:]]


def complete_fish(script: str, lines: list[str], folder: str) -> list[set[str]]:
    program = [f"source {script}"]
    for line in lines:
        program.append(f"echo '@@'; complete -C '{line}'")
    output = subprocess.run(["fish", "--no-config", "-c", "; ".join(program)], cwd=folder,
                            capture_output=True, text=True, check=True).stdout
    # Each completion a line: the word, then a tab and its description when it has one.
    return [cleaned([w.split("\t")[0] for w in part.split("\n")])
            for part in output.split("@@\n")[1:]]


class Zsh:
    """An interactive zsh on a pseudo-terminal, compinit finding the script in $fpath."""

    def __init__(self, functions: str, folder: str, work: str):
        self.caught = os.path.join(work, "caught")
        self.marks = 0
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execvpe("zsh", ["zsh", "-f", "-i"],
                       {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "dumb",
                        "HOME": work})
        self.run(f"PROMPT='> '; fpath=({functions} $fpath); autoload -Uz compinit; "
                 f"compinit -u -d {work}/zcompdump")
        # Every match that a completion function adds, caught as it is added.
        self.run(f"compadd() {{ local -a m; builtin compadd -O m \"$@\"; "
                 f"print -rl -- $m >>{self.caught}; builtin compadd \"$@\" }}")

    def read_until(self, token: bytes, timeout: float = 20) -> None:
        seen = b""
        end = time.time() + timeout
        while time.time() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.1)
            if ready:
                seen += os.read(self.fd, 4096)
                if token in seen:
                    return
        raise RuntimeError(f"zsh: no {token!r} after {timeout} s: {seen[-400:]!r}")

    def run(self, command: str) -> None:
        # The mark is printed as computed, so its echo of the typed line does not match.
        self.marks += 1
        os.write(self.fd, f"{command}; print mark-$((1 + {self.marks * 10}))\n".encode())
        self.read_until(f"mark-{self.marks * 10 + 1}".encode())

    def complete(self, line: str) -> set[str]:
        open(self.caught, "w").close()
        os.write(self.fd, (line + "\t").encode())
        time.sleep(0.3)
        # Ctrl-C drops the line; the next command waits for the completion to have ended.
        os.write(self.fd, b"\x03")
        self.run(":")
        with open(self.caught) as caught:
            return cleaned(caught.read().split("\n"))

    def close(self) -> None:
        os.write(self.fd, b"exit\n")
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def complete_zsh(script: str, lines: list[str], folder: str) -> list[set[str]]:
    with tempfile.TemporaryDirectory(prefix="lintwick-zsh.") as work:
        functions = os.path.join(work, "functions")
        os.mkdir(functions)
        shutil.copy(script, os.path.join(functions, "_lintwick-cli"))
        zsh = Zsh(functions, folder, work)
        try:
            return [zsh.complete(line) for line in lines]
        finally:
            zsh.close()


COMPLETERS = {"bash": complete_bash, "zsh": complete_zsh, "fish": complete_fish}


def usage_cases(cli: str) -> tuple[list[tuple[str, set[str]]], list[tuple[str, set[str]]]]:
    """From the usage: every command offered, and each command's options, each choice option's
    words (exact sets)."""
    usage = subprocess.run([cli, "--help"], capture_output=True, text=True, check=True).stdout
    commands = {m for m in re.findall(r"^  lintwick-cli (\w\S*)", usage, re.M)}
    supersets = [("lintwick-cli ", commands)]
    exact = []
    for command in sorted(commands):
        help_text = subprocess.run([cli, command, "--help"], capture_output=True, text=True,
                                   check=True).stdout
        options = set(re.findall(r"\[(-[-\w]*)", help_text)) | {"--help"}
        exact.append((f"lintwick-cli {command} -", options))
        for option, words in re.findall(r"\[(-[-\w]*) (\w+(?:\|\w+)+)\]", help_text):
            exact.append((f"lintwick-cli {command} {option} ", set(words.split("|"))))
    return exact, supersets


def main() -> int:
    if len(sys.argv) != 3 or sys.argv[1] not in COMPLETERS:
        print(__doc__, file=sys.stderr)
        return 2
    shell, cli = sys.argv[1], os.path.abspath(sys.argv[2])
    if shutil.which(shell) is None:
        print(f"{shell} is not installed: skipped (scripts/setup.sh installs it)")
        return SKIPPED
    from_usage, usage_supersets = usage_cases(cli)
    exact = CASES + from_usage
    supersets = SUPERSETS + usage_supersets
    folder = make_folder()
    work = tempfile.mkdtemp(prefix="lintwick-script.")
    try:
        script = os.path.join(work, "script")
        with open(script, "wb") as out:
            out.write(subprocess.run([cli, "completion", shell], capture_output=True,
                                     check=True).stdout)
        lines = [line for line, _ in exact + supersets]
        offered = COMPLETERS[shell](script, lines, folder)
    finally:
        shutil.rmtree(folder)
        shutil.rmtree(work)
    failures = 0
    for (line, expected), got in zip(exact + supersets, offered):
        is_exact = (line, expected) in exact
        good = got == expected if is_exact else expected <= got
        if not good:
            failures += 1
            relation = "" if is_exact else "among others "
            print(f"{shell}: \"{line}\" offers {sorted(got)}, not {relation}{sorted(expected)}")
    print(f"{shell}: {len(lines) - failures} of {len(lines)} command lines completed as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
