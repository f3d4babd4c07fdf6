#!/usr/bin/env python3
"""Writes base/unicode_tables.inc from the Unicode Character Database.

Usage: gen_unicode_tables.py [UnicodeData.txt] [-o OUTPUT] [--unicode-version V]

The input defaults to /usr/share/unicode/UnicodeData.txt and the output to
unicode_tables.inc beside this script. The Unicode version written into the
header comment is read from the ReadMe.txt or DerivedAge.txt next to the input
unless given with --unicode-version.

The tables are sorted runs of code points so that unicode.cc can answer with a
binary search over constant data:
  kPrint16 / kPrint32  printable code points (general categories L, M, N, P,
                       S and U+0020), split at U+FFFF so the common runs take
                       half the space;
  kLower               the simple lower-case mapping (field 13) as runs that
                       share one offset, either for every code point of the
                       run (stride 1) or for every other one (stride 2, the
                       alternating upper/lower pairs).
"""

import argparse
import os
import re
import sys

PRINTABLE_CATEGORY_CLASSES = ("L", "M", "N", "P", "S")
MAX_RUNE = 0x10FFFF


def read_unicode_data(path):
    """Returns ([(lo, hi, category)], {code point: lower-case code point})."""
    spans = []
    lower = {}
    first = None
    with open(path, encoding="utf-8") as f:
        for line_no, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line:
                continue
            fields = line.split(";")
            if len(fields) != 15:
                sys.exit(f"{path}:{line_no}: expected 15 fields, got {len(fields)}")
            cp = int(fields[0], 16)
            name, category = fields[1], fields[2]
            # Large blocks (ideographs, Hangul, private use, ...) come as a
            # "<..., First>" line followed by a "<..., Last>" line.
            if name.endswith(", First>"):
                first = (cp, category)
                continue
            if name.endswith(", Last>"):
                if first is None or first[1] != category:
                    sys.exit(f"{path}:{line_no}: range end without matching start")
                spans.append((first[0], cp, category))
                first = None
            else:
                spans.append((cp, cp, category))
            if fields[13]:
                lower[cp] = int(fields[13], 16)
    if first is not None:
        sys.exit(f"{path}: range start at U+{first[0]:04X} has no end")
    return spans, lower


def printable_runs(spans):
    """Merged, sorted (lo, hi) runs of printable code points."""
    points = [(lo, hi) for lo, hi, cat in spans if cat[0] in PRINTABLE_CATEGORY_CLASSES]
    points.append((0x20, 0x20))
    points.sort()
    runs = []
    for lo, hi in points:
        if runs and lo <= runs[-1][1] + 1:
            runs[-1] = (runs[-1][0], max(runs[-1][1], hi))
        else:
            runs.append((lo, hi))
    return runs


def lower_runs(lower):
    """Sorted (lo, hi, delta, stride) runs covering exactly the mapped points.

    A stride-2 run only grows when the code point between two members has no
    mapping of its own, so runs never overlap.
    """
    cps = sorted(lower)
    runs = []
    i = 0
    while i < len(cps):
        lo = cps[i]
        delta = lower[lo] - lo
        stride = 1
        if i + 1 < len(cps) and lower[cps[i + 1]] - cps[i + 1] == delta and cps[i + 1] - lo == 2:
            stride = 2
        j = i
        while (j + 1 < len(cps) and cps[j + 1] - cps[j] == stride
               and lower[cps[j + 1]] - cps[j + 1] == delta):
            j += 1
        runs.append((lo, cps[j], delta, stride))
        i = j + 1
    return runs


def check_lower_runs(runs, lower):
    """Expands the runs again and fails unless they give back `lower` exactly."""
    expanded = {}
    for lo, hi, delta, stride in runs:
        for cp in range(lo, hi + 1, stride):
            expanded[cp] = cp + delta
    if expanded != lower:
        sys.exit("internal error: lower-case runs do not reproduce the mapping")


def detect_version(data_path):
    folder = os.path.dirname(os.path.abspath(data_path))
    probes = (
        ("ReadMe.txt", r"for Version (\d+\.\d+\.\d+) of the Unicode Standard"),
        ("DerivedAge.txt", r"DerivedAge-(\d+\.\d+\.\d+)\.txt"),
    )
    for name, pattern in probes:
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                match = re.search(pattern, f.read())
        except OSError:
            continue
        if match:
            return match.group(1)
    return None


def format_rows(items, per_line):
    lines = []
    for k in range(0, len(items), per_line):
        lines.append("    " + " ".join(items[k:k + per_line]))
    return "\n".join(lines)


def render(version, print_runs, low_runs):
    bmp = [r for r in print_runs if r[1] <= 0xFFFF]
    astral = [r for r in print_runs if r[0] > 0xFFFF]
    straddling = [r for r in print_runs if r[0] <= 0xFFFF < r[1]]
    if straddling:
        sys.exit("internal error: a printable run crosses U+FFFF")
    out = [
        "// Generated by base/gen_unicode_tables.py from UnicodeData.txt of Unicode",
        f"// {version}. Do not edit. To regenerate (Debian package unicode-data):",
        "//   python3 base/gen_unicode_tables.py /usr/share/unicode/UnicodeData.txt",
        "",
        f"// Printable code points up to U+FFFF: {len(bmp)} runs.",
        "constexpr Range16 kPrint16[] = {",
        format_rows([f"{{0x{lo:04x}, 0x{hi:04x}}}," for lo, hi in bmp], 5),
        "};",
        "",
        f"// Printable code points above U+FFFF: {len(astral)} runs.",
        "constexpr Range32 kPrint32[] = {",
        format_rows([f"{{0x{lo:05x}, 0x{hi:05x}}}," for lo, hi in astral], 4),
        "};",
        "",
        f"// Simple lower-case mapping: {len(low_runs)} runs of {{lo, hi, delta, stride}}.",
        "constexpr LowerRun kLower[] = {",
        format_rows([f"{{0x{lo:05x}, 0x{hi:05x}, {d}, {s}}}," for lo, hi, d, s in low_runs], 3),
        "};",
        "",
    ]
    return "\n".join(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("data", nargs="?", default="/usr/share/unicode/UnicodeData.txt")
    parser.add_argument("-o", "--output", default=os.path.join(here, "unicode_tables.inc"))
    parser.add_argument("--unicode-version")
    args = parser.parse_args()

    version = args.unicode_version or detect_version(args.data)
    if not version:
        sys.exit("cannot tell the Unicode version; pass --unicode-version")
    spans, lower = read_unicode_data(args.data)
    print_runs = printable_runs(spans)
    low_runs = lower_runs(lower)
    check_lower_runs(low_runs, lower)
    if any(cp > MAX_RUNE for run in print_runs for cp in run):
        sys.exit("internal error: code point beyond U+10FFFF")
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(render(version, print_runs, low_runs))


if __name__ == "__main__":
    main()
