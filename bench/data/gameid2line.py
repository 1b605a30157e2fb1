#!/usr/bin/env python3
"""Turns game ids of the form '3x3:<grid>' into 81-character lines, row by row.

In the grid text a letter is a run of blanks (a = 1 ... z = 26), a digit a given,
and '_' only separates two givens."""
import sys

for raw in sys.stdin:
    raw = raw.strip()
    if not raw:
        continue
    grid = raw.split(":", 1)[1]
    out = []
    for ch in grid:
        if "a" <= ch <= "z":
            out.append("." * (ord(ch) - ord("a") + 1))
        elif "1" <= ch <= "9":
            out.append(ch)
        elif ch != "_":
            sys.exit("unexpected character %r in %s" % (ch, raw))
    line = "".join(out)
    if len(line) != 81:
        sys.exit("not 81 cells: " + raw)
    print(line)
