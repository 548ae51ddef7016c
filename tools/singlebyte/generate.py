#!/usr/bin/python3
"""Generates the tables of the single-byte encodings (framework/core/src/encodings/GSingleByteTables.cpp).

Run with Debian's Python (the data packages install into its dist-packages):
    /usr/bin/python3 tools/singlebyte/generate.py [output.cpp]

Inputs, all shipped by Debian packages:
  - python3-pdfminer: the Latin character set table (glyph name with its codes in StandardEncoding,
    MacRomanEncoding, WinAnsiEncoding and PDFDocEncoding);
  - libgs10-common: Ghostscript's MacExpertEncoding vector (gs_mex_e.ps);
  - aglfn: the Adobe Glyph List (glyph name to Unicode), used to derive the PDFDoc code table and to check
    the other tables against the glyph names;
  - the Python standard library's mac_roman (Apple's Mac OS Roman) and cp1252 codecs.
Every deviation of the framework's code tables from those mappings is listed below and checked.
"""

import codecs
import re
import sys

sys.path.insert(0, "/usr/lib/python3/dist-packages")
from pdfminer.latin_enc import ENCODING as PDFMINER_LATIN  # noqa: E402

GHOSTSCRIPT_MACEXPERT = "/usr/share/ghostscript/10.00.0/Resource/Init/gs_mex_e.ps"
GLYPH_LIST = "/usr/share/aglfn/glyphlist.txt"
DEFAULT_OUTPUT = "framework/core/src/encodings/GSingleByteTables.cpp"

# Glyph names that the glyph list gives more than one value keep this one (the framework's glyph tables
# make the same choices).
GLYPH_CHOICES = {
    "Delta": 0x2206, "Omega": 0x2126, "Scedilla": 0x015E, "scedilla": 0x015F, "Tcommaaccent": 0x0162,
    "tcommaaccent": 0x0163, "fraction": 0x2044, "hyphen": 0x002D, "macron": 0x00AF, "mu": 0x00B5,
    "periodcentered": 0x00B7, "space": 0x0020,
}

# The second codes of two glyphs, appended after the Latin rows: (glyph, standard, macRoman, winAnsi, pdfDoc).
SECOND_CODES = [("hyphen", 0, 0, 0xAD, 0), ("space", 0, 0xCA, 0xA0, 0)]

MACROMAN_WITHOUT_VALUE = [0xAD, 0xB0, 0xB2, 0xB3, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBD, 0xC3, 0xC5, 0xC6, 0xD7, 0xF0]
MACROMAN_CHANGED = {0xCA: 0x0020, 0xDB: 0x00A4}
WINANSI_WITHOUT_VALUE = list(range(0x01, 0x09)) + [0x0B, 0x0C] + list(range(0x0E, 0x20))
WINANSI_CHANGED = {0x7F: 0x2022, 0x81: 0x2022, 0x8D: 0x2022, 0x8F: 0x2022, 0x90: 0x2022, 0x9D: 0x2022,
                   0xA0: 0x0020, 0xAD: 0x002D}
PDFDOC_CONTROLS = [0x09, 0x0A, 0x0D]
PDFDOC_CHANGED = {0x87: 0x00F7, 0x8A: 0x002D}


def fail(message):
    sys.exit("generate.py: " + message)


def read_glyph_list():
    values = {}
    for line in open(GLYPH_LIST, encoding="ascii"):
        if line.startswith("#") or not line.strip():
            continue
        name, codes = line.strip().split(";")
        units = [int(c, 16) for c in codes.split()]
        if len(units) == 1 and units[0] <= 0xFFFF:
            values.setdefault(name, []).append(units[0])
    for name, value in GLYPH_CHOICES.items():
        if value not in values.get(name, []):
            fail("glyph list lacks %s U+%04X" % (name, value))
        values[name] = [value]
    return {name: units[0] for name, units in values.items()}


def latin_rows():
    # The published table has 229 glyphs, each with a PDFDoc code; the extra rows of the package's copy
    # (nbspace and two more space rows) are second codes, which SECOND_CODES gives explicitly.
    rows = [(name, std or 0, mac or 0, win or 0, pdf) for name, std, mac, win, pdf in PDFMINER_LATIN if pdf]
    if len(rows) != 229:
        fail("expected 229 Latin rows, found %d" % len(rows))
    if [r[0] for r in rows] != sorted((r[0] for r in rows), key=lambda n: n.encode()):
        fail("Latin rows are not in byte order of their names")
    counts = [sum(1 for r in rows if r[i]) for i in range(1, 5)]
    if counts != [149, 207, 216, 229]:
        fail("unexpected code counts %s" % counts)
    return rows + SECOND_CODES


def expert_rows():
    text = open(GHOSTSCRIPT_MACEXPERT, encoding="latin-1").read()
    names = re.findall(r"/([^\s/\[\]{}()]+)", text[text.index("/MacExpertEncoding") + 1:])[:256]
    if len(names) != 256:
        fail("MacExpert vector has %d entries" % len(names))
    rows = [(code, name) for code, name in enumerate(names) if name != ".notdef"]
    if len(rows) != 165:
        fail("expected 165 expert rows, found %d" % len(rows))
    return rows


def codec_table(name):
    table = [0] * 256
    for code in range(1, 256):
        try:
            text = bytes([code]).decode(name)
        except UnicodeDecodeError:
            continue
        table[code] = ord(text)
    return table


def macroman_table():
    table = codec_table("mac_roman")
    for code in MACROMAN_WITHOUT_VALUE:
        table[code] = 0
    for code, value in MACROMAN_CHANGED.items():
        table[code] = value
    return table


def winansi_table():
    table = codec_table("cp1252")
    for code in WINANSI_WITHOUT_VALUE:
        table[code] = 0
    for code, value in WINANSI_CHANGED.items():
        table[code] = value
    return table


def pdfdoc_table(rows, glyphs):
    table = [0] * 256
    for code in PDFDOC_CONTROLS:
        table[code] = code
    for name, _, _, _, pdf in rows[:229]:
        table[pdf] = glyphs[name]
    for code, value in PDFDOC_CHANGED.items():
        table[code] = value
    for code in range(0xA1, 0x100):
        if code != 0xAD and table[code] != code:
            fail("PDFDoc 0x%02X is not ISO 8859-1" % code)
    return table


def check_against_names(title, rows, column, table, changed, glyphs):
    """Every Latin glyph of the column decodes to its glyph list value, unless the code is a listed change."""
    for row in rows:
        code = row[column]
        if not code or code in changed:
            continue
        if table[code] != glyphs[row[0]]:
            fail("%s 0x%02X: table U+%04X, glyph %s U+%04X" % (title, code, table[code], row[0], glyphs[row[0]]))


def c_array(values, per_line=8):
    lines = []
    for start in range(0, len(values), per_line):
        lines.append("    " + " ".join("0x%04X," % v for v in values[start:start + per_line]))
    return "\n".join(lines)


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUTPUT
    glyphs = read_glyph_list()
    rows = latin_rows()
    experts = expert_rows()
    for _, name in experts:
        if name not in glyphs:
            fail("expert glyph %s is not in the glyph list" % name)
    macroman = macroman_table()
    winansi = winansi_table()
    pdfdoc = pdfdoc_table(rows, glyphs)
    check_against_names("MacRoman", rows[:229], 2, macroman, MACROMAN_CHANGED, glyphs)
    check_against_names("WinAnsi", rows[:229], 3, winansi, WINANSI_CHANGED, glyphs)
    check_against_names("PDFDoc", rows[:229], 4, pdfdoc, PDFDOC_CHANGED, glyphs)

    out = []
    out.append("// Tables of the single-byte encodings: the Latin character set, three code-to-Unicode tables and the")
    out.append("// expert glyphs. Generated by tools/singlebyte/generate.py; do not edit.")
    out.append('#include "GSingleByteTables.h"')
    out.append("")
    out.append("namespace GSingleByteTables {")
    out.append("")
    out.append("const LatinRow kLatin[kLatinRowCount] = {")
    for name, std, mac, win, pdf in rows:
        out.append('    {0x%02X, 0x%02X, 0x%02X, 0x%02X, "%s"},' % (std, mac, win, pdf, name))
    out.append("};")
    for title, table in (("MacRoman", macroman), ("WinAnsi", winansi), ("PDFDoc", pdfdoc)):
        out.append("")
        out.append("const u16 k%sToUnicode[256] = {" % title)
        out.append(c_array(table))
        out.append("};")
    out.append("")
    out.append("const ExpertRow kMacExpert[kExpertRowCount] = {")
    for code, name in experts:
        out.append('    {0x%02X, "%s"},' % (code, name))
    out.append("};")
    out.append("")
    out.append("}  // namespace GSingleByteTables")
    with open(output, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
