#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a French manual page (man(7) sources given as arguments) lets a
line break before « : » or « ; »: French typography sets a no-break space
there (\\~ in groff), in the text and in the arguments of font macros."""
import re
import sys

FONT_MACROS = {".B", ".I", ".BR", ".RB", ".BI", ".IB", ".IR", ".RI", ".SM", ".SB"}


def faults(path):
    with open(path, encoding="utf-8") as page:
        for number, line in enumerate(page, 1):
            line = line.rstrip("\n")
            if line.startswith('.\\"') or line.startswith(".EX") or line.startswith(".TH"):
                continue
            words = line.split(" ", 1)
            if line.startswith("."):
                if words[0] not in FONT_MACROS or len(words) < 2:
                    continue
                arguments = words[1]
                # After the first argument, a « : » or « ; » of its own follows
                # without a no-break space; inside quotes, a blank comes before it.
                if re.search(r"[^\\\s] +[:;](\s|$)", arguments) or re.search(r'" [:;]', arguments):
                    yield number, line
            elif re.search(r"(^|[^\\~]) [:;](\s|$)", line) or re.match(r"[:;](\s|$)", line):
                yield number, line


def main():
    found = [(path, number, line) for path in sys.argv[1:] for number, line in faults(path)]
    for path, number, line in found:
        print(f"{path}:{number}: a breakable space before « : » or « ; »: {line}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
