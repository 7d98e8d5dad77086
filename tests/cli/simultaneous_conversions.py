#!/usr/bin/env python3
"""Two conversions into the same place at once: exactly one runs, the other is refused with its
message, and the place holds the winner's whole conversion.

    simultaneous_conversions.py LINTWICK_CLI [--rounds N]

Two editions of a book (same files, other bytes) are converted into the same project and source
folder, N times. The first is paused as soon as its locks appear, so that the second surely
meets it at work, however slowly the machine starts programs; then both go on. Exit status 0
when every round ends that way, 1 otherwise.
"""

import argparse
import hashlib
import os
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_BOOK = os.path.join(HERE, "..", "..", "bench", "make_book.py")
BUSY = "Another conversion is writing to \""


def files_of(folder):
    """Every file below `folder` by relative path, with the SHA-256 of its bytes."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return found


def book_files(book):
    """The files a conversion of `book` writes, as they are in the book (below OEBPS/)."""
    with zipfile.ZipFile(book) as z:
        return {name[len("OEBPS/"):]: hashlib.sha256(z.read(name)).hexdigest()
                for name in z.namelist()
                if name.startswith("OEBPS/") and not name.endswith("/") and
                name != "OEBPS/content.opf"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--rounds", type=int, default=10)
    args = parser.parse_args()
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        editions = []
        for seed in (1, 2):
            book = os.path.join(scratch, "edition%d.epub" % seed)
            subprocess.run([sys.executable, MAKE_BOOK, "--chapters", "300", "--seed", str(seed),
                            "-o", book], check=True)
            editions.append(book)
        expected = [book_files(book) for book in editions]
        for round_number in range(args.rounds):
            place = os.path.join(scratch, "round%d" % round_number)
            os.mkdir(place)
            project = os.path.join(place, "Book.wfpx")
            source = os.path.join(place, "BookSource")
            def start(book):
                return subprocess.Popen([args.cli, "convert", book, "--project", project,
                                         "--source", source, "--quiet"],
                                        stderr=subprocess.PIPE, text=True)
            first = start(editions[0])
            locks = [project + ".lwlock", source + ".lwlock"]
            while first.poll() is None and not all(os.path.exists(lock) for lock in locks):
                time.sleep(0.0005)
            first.send_signal(signal.SIGSTOP)
            second = start(editions[1])
            second_outcome = (second.wait(), second.stderr.read())
            first.send_signal(signal.SIGCONT)
            outcomes = [(first.wait(), first.stderr.read()), second_outcome]
            winners = [i for i, (status, _) in enumerate(outcomes) if status == 0]
            refused = [i for i, (status, err) in enumerate(outcomes)
                       if status == 1 and BUSY in err]
            problem = None
            if len(winners) != 1 or len(refused) != 1:
                problem = "statuses %s" % [o for o in outcomes]
            else:
                if files_of(source) != expected[winners[0]]:
                    problem = "the source folder is not the winner's edition"
                elif zipfile.ZipFile(project).testzip() is not None:
                    problem = "the project is damaged"
                leftovers = [n for n in os.listdir(place) if n not in ("Book.wfpx", "BookSource")]
                if leftovers:
                    problem = "left beside the project: %s" % leftovers
            if problem:
                failures += 1
                print("round %d: %s" % (round_number, problem))
    print("%d of %d rounds: one conversion ran whole, the other was refused"
          % (args.rounds - failures, args.rounds))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
