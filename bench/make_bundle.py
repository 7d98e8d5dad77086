#!/usr/bin/env python3
"""Makes the yardstick's bundle of a benchmark book: the files that extracting it writes (every
entry below OEBPS/ but the package document), as BUNDLE.index ("SIZE PATH" lines, paths below
OEBPS/) and BUNDLE.data (their bytes one after another).

    make_bundle.py BOOK.epub BUNDLE
"""
import sys
import zipfile


def main() -> int:
    book, bundle = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(book) as archive, open(bundle + ".index", "w") as index, \
            open(bundle + ".data", "wb") as data:
        for info in archive.infolist():
            name = info.filename
            if not name.startswith("OEBPS/") or name.endswith("/") or name == "OEBPS/content.opf":
                continue
            content = archive.read(info)
            index.write(f"{len(content)} {name[len('OEBPS/'):]}\n")
            data.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main())
