#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets over the plug-in's and the pane's readers into fuzz/corpus/<target>/.

The seeds come from writers other than the system's own: Python's zipfile and plistlib, and Info-ZIP's zip (with
-P for the classic encryption); a few archives are then damaged by hand the way a careless or hostile writer would.
Run by hand (python3 fuzz/write_seeds.py) when the seeds should change; needs zip in PATH.
"""

import os
import plistlib
import shutil
import struct
import subprocess
import tempfile
import zipfile

# The password the zip and package targets try first; the package target sets the plug-in's setting to it.
PASSWORD = "Sendric fuzz seeds"

TOP = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(TOP, "corpus")

PRESET = b"<< /Proof true /HiResBoundingBox true >> setdistillerparams\r"
PROJECT = (
    '#BEGINPREFS\r\r"PluginSettings"\r#BEGINDICT\r"BleedChoice" "BleedValueSet"\r"BleedTopValue" "8.500000"\r'
    '"MarkWeight" "MarkWeight050"\r"Trim" "true"\r"UserSettings" "true"\r#ENDDICT\r\r#ENDPREFS\r'
)


def target(name):
    """The target's corpus folder, emptied of the seeds written before; inputs that a run found and that are kept
    as regression seeds (named "regression-...") stay."""
    folder = os.path.join(CORPUS, name)
    os.makedirs(folder, exist_ok=True)
    for seed in os.listdir(folder):
        if not seed.startswith("regression-"):
            os.remove(os.path.join(folder, seed))
    return folder


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def python_zip(entries, **options):
    """An archive made by Python's zipfile of (name or ZipInfo, data) pairs."""
    path = tempfile.mktemp(suffix=".zip")
    with zipfile.ZipFile(path, "w", **options) as archive:
        for name, data in entries:
            archive.writestr(name, data)
    with open(path, "rb") as archive:
        data = archive.read()
    os.remove(path)
    return data


def info_zip(files, arguments, links=()):
    """An archive made by Info-ZIP's zip with the arguments, run in a folder that holds the files and links."""
    folder = tempfile.mkdtemp()
    try:
        for name, data in files.items():
            path = os.path.join(folder, name)
            if name.endswith("/"):
                os.makedirs(path, exist_ok=True)
                continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(data)
        for name, destination in links:
            os.symlink(destination, os.path.join(folder, name))
        subprocess.run(["zip", "-q", "-X"] + arguments, cwd=folder, check=True)
        with open(os.path.join(folder, arguments[arguments.index("out.zip")]), "rb") as archive:
            return archive.read()
    finally:
        shutil.rmtree(folder)


def info_zip_from_stdin(data):
    """An entry "-" that Info-ZIP streams from its input: sizes and checksum after the data."""
    folder = tempfile.mkdtemp()
    try:
        subprocess.run(["zip", "-q", "-P", PASSWORD, "out.zip", "-"], cwd=folder, input=data, check=True)
        with open(os.path.join(folder, "out.zip"), "rb") as archive:
            return archive.read()
    finally:
        shutil.rmtree(folder)


def declare_entries(archive, count):
    """The archive with a zip64 end record and locator that declare count entries, whatever it holds."""
    end = archive.rindex(b"PK\x05\x06")
    size, offset = struct.unpack_from("<II", archive, end + 12)
    zip64 = b"PK\x06\x06" + struct.pack("<QHHIIQQQQ", 44, 45, 45, 0, 0, count, count, size, offset)
    locator = b"PK\x06\x07" + struct.pack("<IQI", 0, end, 1)
    record = bytearray(archive[end:])
    struct.pack_into("<HH", record, 8, 0xFFFF, 0xFFFF)
    return archive[:end] + zip64 + locator + bytes(record)


def with_mode(name, mode, folder=False):
    info = zipfile.ZipInfo(name)
    info.external_attr = (mode << 16) | (0x10 if folder else 0)
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def name_block(name, raw):
    """An entry whose extra field names it in UTF-8 (a D3 D7 block with the byte-order mark) beside a raw name."""
    info = zipfile.ZipInfo(raw)
    payload = b"\xef\xbb\xbf" + name.encode("utf-8")
    info.extra = b"\xd3\xd7" + struct.pack(">i", len(payload)) + payload
    return info


def zip_seeds():
    folder = target("Zip")
    write(folder, "py-stored.zip", python_zip([("a.txt", b"alpha\n"), ("dir/b.txt", b"beta\n")]))
    write(
        folder,
        "py-deflated.zip",
        python_zip(
            [("dir/", b""), ("dir/Gr\u00fc\u00dfe.txt", b"text " * 200), ("empty", b"")],
            compression=zipfile.ZIP_DEFLATED,
        ),
    )
    path = tempfile.mktemp(suffix=".zip")
    with zipfile.ZipFile(path, "w", compression=zipfile.ZIP_DEFLATED) as archive:
        with archive.open("big.bin", "w", force_zip64=True) as entry:
            entry.write(bytes(range(256)) * 8)
    with open(path, "rb") as archive:
        write(folder, "py-zip64-entry.zip", archive.read())
    os.remove(path)
    write(
        folder,
        "py-escaping-names.zip",
        python_zip([("../escape.txt", b"x"), ("/absolute.txt", b"y"), ("a\\..\\..\\b.txt", b"z"), ("./", b"")]),
    )
    write(
        folder,
        "py-modes.zip",
        python_zip(
            [(with_mode("setuid", 0o104777), b"#!/bin/sh\n"), (with_mode("open/", 0o40777, True), b""),
             (with_mode("none", 0), b"no mode")]
        ),
    )
    write(folder, "py-name-block.zip", python_zip([(name_block("PrinterFiles/Pr\u00e9set.joboptions", "raw"), PRESET)]))
    write(folder, "py-declares-2e40.zip", declare_entries(python_zip([("a.txt", b"a")]), 1 << 40))
    files = {"text.txt": b"The quick brown fox. " * 100, "noise.bin": bytes((i * 7919 + 13) % 251 for i in range(3000))}
    write(folder, "infozip-encrypted.zip", info_zip(files, ["-P", PASSWORD, "out.zip", "text.txt", "noise.bin"]))
    write(folder, "infozip-stored.zip", info_zip(files, ["-0", "-P", PASSWORD, "out.zip", "text.txt"]))
    write(
        folder,
        "infozip-link.zip",
        info_zip({"real.txt": b"real"}, ["-y", "out.zip", "real.txt", "up", "away"],
                 links=[("up", "../outside"), ("away", "/etc/passwd")]),
    )
    write(folder, "infozip-streamed.zip", info_zip_from_stdin(b"streamed data\n" * 20))


def package_files(preset_folder="PrinterFiles", project=True):
    files = {preset_folder + "/Proof.joboptions": PRESET}
    if project:
        files["Project/Project.prefs"] = PROJECT.encode("utf-8")
    return files


def package_seeds():
    folder = target("Package")
    # As the Printer Processor's packages come: everything encrypted, folder entries first.
    write(folder, "infozip-package.zip",
          info_zip(package_files(), ["-r", "-P", PASSWORD, "out.zip", "PrinterFiles", "Project"]))
    write(folder, "infozip-nested-preset.zip",
          info_zip(package_files("Extra/PrinterFiles"), ["-r", "-P", PASSWORD, "out.zip", "Extra", "Project"]))
    write(folder, "infozip-no-project.zip",
          info_zip(package_files(project=False), ["-r", "-P", PASSWORD, "out.zip", "PrinterFiles"]))
    write(folder, "infozip-wrong-password.zip",
          info_zip(package_files(), ["-r", "-P", "not the password", "out.zip", "PrinterFiles", "Project"]))
    unicode_project = b"\xff\xfe" + PROJECT.encode("utf-16-le")
    write(
        folder,
        "py-plain-utf16-project.zip",
        python_zip([("Project/Project.prefs", unicode_project), ("PrinterFiles/Proof.joboptions", PRESET)],
                   compression=zipfile.ZIP_DEFLATED),
    )


def settings_seeds():
    folder = target("PluginSettings")
    write(folder, "utf8.prefs", PROJECT.encode("utf-8"))
    write(folder, "utf16.prefs", b"\xff\xfe" + PROJECT.encode("utf-16-le"))
    write(
        folder,
        "every-key.prefs",
        (
            '#BEGINPREFS\r"PluginSettings"\r#BEGINDICT\r"BleedChoice" "BleedUseDocSettingsSet"\r'
            '"BleedTopValue" "1e400"\r"BleedBottomValue" "-nan"\r"BleedInsideValue" "0x1p3"\r'
            '"BleedOutsideValue" "  12,5"\r"MarkOffset" "-0.000001"\r"BleedSlugArea" "True"\r"PrintSpreads" "true"\r'
            '"PrinterMarks" "true"\r"Trim" "false"\r"Bleed" "true"\r"PrinterRegistration" "true"\r"ColorBars" "1"\r'
            '"PageInfo" "true"\r"IncludeFilePackage" "true"\r"UserSettings" "true"\r"MarkWeight" "markweight050"\r'
            '#ENDDICT\r"77"\r#BEGINDICT\r"IncludeFilePackageChecked" "true"\r#ENDDICT\r'
            '"DIRoziveUI"\r#BEGINDICT\r"LastSelectedPDFSetting" "Proof"\r#ENDDICT\r#ENDPREFS\r'
        ).encode("mac_roman"),
    )


def plist_seeds():
    folder = target("InfoPlist")
    application = {
        "CFBundleIdentifier": "com.adobe.illustrator",
        "CFBundleVersion": "25.4.1",
        "CFBundlePackageType": "APPL",
        "CFBundleSignature": "ART5",
        "CFBundleExecutable": "Adobe Illustrator",
    }
    write(folder, "application.xml", plistlib.dumps(application))
    write(folder, "application.bin", plistlib.dumps(application, fmt=plistlib.FMT_BINARY))
    for name, version in [("version-25", 25), ("version-negative", -25), ("version-beyond-signed", 2**63 + 5),
                          ("version-zero", 0)]:
        values = dict(application, CFBundleVersion=version)
        write(folder, name + ".xml", plistlib.dumps(values))
        write(folder, name + ".bin", plistlib.dumps(values, fmt=plistlib.FMT_BINARY))
    other = {
        "CFBundleIdentifier": "COM.ADOBE.ILLUSTRATOR",
        "CFBundleVersion": 25.0,
        "CFBundlePackageType": b"APPL",
        "Nested": {"CFBundleVersion": "25"},
        "List": [1, "two", True],
    }
    # A text and a key with U+0000 inside: the binary form keeps them in UTF-16.
    nul = {"CFBundleIdentifier": "\u00e9\x00x", "\u00e9\x00": "1", "CFBundleVersion": "25"}
    write(folder, "nul-inside.bin", plistlib.dumps(nul, fmt=plistlib.FMT_BINARY, sort_keys=False))
    write(folder, "other-kinds.xml", plistlib.dumps(other))
    write(folder, "other-kinds.bin", plistlib.dumps(other, fmt=plistlib.FMT_BINARY))


def text_seeds(name, texts, prefix=lambda index: b""):
    folder = target(name)
    for index, text in enumerate(texts):
        write(folder, "%02d" % index, prefix(index) + text.encode("utf-8"))


def main():
    zip_seeds()
    package_seeds()
    settings_seeds()
    plist_seeds()
    text_seeds(
        "UnitSpinBox",
        ["10", "1in + 2cm", "1,5 cm", "10MM", "10-5", "10 - 5", "10 * 2", "10mm * 2", "2 * 10mm", "20 / 2mm",
         "10 / 0", "10 +", "", "999999999999999999999999999", "1|2|3|4|5|6|7|8|9|10|11", "-.5ft"],
        # The unit the box shows (the unit table's order: pt, p, in, cm, mm, m, ft): millimetre for most, as the
        # examples are written, every other unit for a few.
        prefix=lambda index: bytes([4 if index < 9 else index % 7]),
    )
    text_seeds("PageRange", ["1-5,8,11-13", "7", "1,", "3-1", "0", "99999999999999999999",
                             "\u0661-\u0663", "\uff11-\uff13", "1 ,2"])


if __name__ == "__main__":
    main()
