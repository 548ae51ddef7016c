#!/usr/bin/python3
"""Generates the glyph tables of the Unicode encoding (framework/core/src/encodings/GGlyphTables.cpp).

Run from the top of the repository (rerunnable; the build does not run it):
    /usr/bin/python3 tools/glyphs/generate.py [output.cpp]

Inputs, all shipped by Debian packages:
  - aglfn: the Adobe Glyph List (glyphlist.txt) and the ITC Zapf Dingbats glyph list (zapfdingbats.txt);
  - unicode-data: UnicodeData.txt, for character names and compatibility decompositions.

Output:
  - the glyph list: the Adobe Glyph List names that stand for one UTF-16 unit, one row per name, sorted by
    name in byte order; then, for every Zapf Dingbats glyph whose value is a named Unicode character, a pair
    of rows with the same unit: the Unicode character name, then the dingbat name ("a1");
  - the fallback pairs: every character of the Basic Multilingual Plane whose decomposition is a single
    character tagged <compat> maps to that character, plus no-break space to space and soft hyphen to
    hyphen-minus; in code order, ended by a pair of zeros.
Every count and choice below is checked; the generator stops with a message when the inputs disagree.
"""

import sys

GLYPH_LIST = "/usr/share/aglfn/glyphlist.txt"
DINGBAT_LIST = "/usr/share/aglfn/zapfdingbats.txt"
UNICODE_DATA = "/usr/share/unicode/UnicodeData.txt"
DEFAULT_OUTPUT = "framework/core/src/encodings/GGlyphTables.cpp"

# Names that editions of the Adobe Glyph List give two values keep this one.
GLYPH_CHOICES = {
    "Delta": 0x2206, "Omega": 0x2126, "Scedilla": 0x015E, "scedilla": 0x015F, "Tcommaaccent": 0x0162,
    "tcommaaccent": 0x0163, "fraction": 0x2044, "hyphen": 0x002D, "macron": 0x00AF, "mu": 0x00B5,
    "periodcentered": 0x00B7, "space": 0x0020,
}

# The bracket ornaments of the Zapf Dingbats list: its first edition mapped them into the private use area
# (U+F8D7 to U+F8E4), later editions to U+2768 to U+2775. The framework's table keeps the first edition's
# rule that private-use entries are absent, so these glyphs have no pair.
FIRST_EDITION_PRIVATE_USE = {"a85", "a86", "a87", "a88", "a89", "a90", "a91", "a92", "a93", "a94", "a95",
                             "a96", "a205", "a206"}

EXTRA_FALLBACKS = [(0x00A0, 0x0020), (0x00AD, 0x002D)]

AGL_ROWS = 4200
DINGBAT_PAIRS = 187
DINGBATS_ALSO_IN_AGL = 36
COMPAT_FALLBACKS = 363


def fail(message):
    sys.exit("generate.py: " + message)


def data_lines(path):
    for line in open(path, encoding="ascii"):
        line = line.strip()
        if line and not line.startswith("#"):
            yield line.split(";")


def is_private_use(unit):
    return 0xE000 <= unit <= 0xF8FF


def agl_rows():
    values = {}
    for name, codes in data_lines(GLYPH_LIST):
        units = [int(code, 16) for code in codes.split()]
        if len(units) == 1 and units[0] <= 0xFFFF:
            values.setdefault(name, []).append(units[0])
    for name, units in values.items():
        if name in GLYPH_CHOICES:
            if GLYPH_CHOICES[name] not in units:
                fail("%s has no value U+%04X" % (name, GLYPH_CHOICES[name]))
            values[name] = [GLYPH_CHOICES[name]]
        elif len(units) != 1:
            fail("%s has several values and no choice" % name)
    missing = set(GLYPH_CHOICES) - set(values)
    if missing:
        fail("glyph list lacks %s" % sorted(missing))
    rows = [(values[name][0], name) for name in sorted(values, key=lambda n: n.encode("ascii"))]
    if len(rows) != AGL_ROWS:
        fail("expected %d single-unit names, found %d" % (AGL_ROWS, len(rows)))
    return rows


def unicode_data():
    names = {}
    decompositions = {}
    for fields in data_lines(UNICODE_DATA):
        code = int(fields[0], 16)
        names[code] = fields[1]
        decompositions[code] = fields[5].split()
    return names, decompositions


def dingbat_rows(names, agl_units):
    entries = []
    moved = []
    for name, value in data_lines(DINGBAT_LIST):
        unit = int(value, 16)
        if name in FIRST_EDITION_PRIVATE_USE:
            moved.append(unit)
            continue
        if is_private_use(unit):
            continue
        title = names.get(unit, "")
        if not title or title.startswith("<"):
            fail("dingbat %s U+%04X is not a named character" % (name, unit))
        entries.append((int(name[1:]), unit, title, name))
    if sorted(moved) not in (list(range(0x2768, 0x2776)), list(range(0xF8D7, 0xF8E5))):
        fail("the bracket ornaments are not at U+2768..U+2775 or U+F8D7..U+F8E4")
    entries.sort()
    if len(entries) != DINGBAT_PAIRS or len({e[1] for e in entries}) != DINGBAT_PAIRS:
        fail("expected %d dingbats with distinct units, found %d" % (DINGBAT_PAIRS, len(entries)))
    shared = sum(1 for e in entries if e[1] in agl_units)
    if shared != DINGBATS_ALSO_IN_AGL:
        fail("expected %d dingbat units with glyph list names, found %d" % (DINGBATS_ALSO_IN_AGL, shared))
    rows = []
    for _, unit, title, name in entries:
        rows.append((unit, title))
        rows.append((unit, name))
    return rows


def fallback_pairs(decompositions):
    pairs = []
    for code, parts in decompositions.items():
        if code <= 0xFFFF and len(parts) == 2 and parts[0] == "<compat>":
            target = int(parts[1], 16)
            if target > 0xFFFF:
                fail("U+%04X falls back outside the Basic Multilingual Plane" % code)
            pairs.append((code, target))
    if len(pairs) != COMPAT_FALLBACKS:
        fail("expected %d <compat> singletons, found %d" % (COMPAT_FALLBACKS, len(pairs)))
    pairs = sorted(pairs + EXTRA_FALLBACKS)
    if len({p[0] for p in pairs}) != len(pairs):
        fail("a character has two fallbacks")
    return pairs


def c_string(text):
    if any(c in text for c in '"\\') or not text.isascii():
        fail("name %r needs escaping" % text)
    return '"%s"' % text


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUTPUT
    names, decompositions = unicode_data()
    glyphs = agl_rows()
    glyphs += dingbat_rows(names, {unit for unit, _ in glyphs})
    fallbacks = fallback_pairs(decompositions)

    out = []
    out.append("// Glyph list and fallback pairs of the Unicode encoding. Generated by tools/glyphs/generate.py from")
    out.append("// the Adobe Glyph List, the ITC Zapf Dingbats glyph list and UnicodeData.txt; do not edit.")
    out.append('#include "GGlyphTables.h"')
    out.append("")
    out.append("namespace GGlyphTables {")
    out.append("")
    out.append("static_assert(kGlyphRowCount == %d, \"glyph list size\");" % len(glyphs))
    out.append("static_assert(kFallbackPairCount == %d, \"fallback pair count\");" % len(fallbacks))
    out.append("")
    out.append("const GlyphRow kGlyphList[kGlyphRowCount] = {")
    for unit, name in glyphs:
        out.append("    {0x%04X, %d, %s}," % (unit, len(name), c_string(name)))
    out.append("};")
    out.append("")
    out.append("const u16 kFallbackPairs[kFallbackPairCount + 1][2] = {")
    for source, target in fallbacks + [(0, 0)]:
        out.append("    {0x%04X, 0x%04X}," % (source, target))
    out.append("};")
    out.append("")
    out.append("}  // namespace GGlyphTables")
    with open(output, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
