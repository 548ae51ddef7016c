#!/usr/bin/env python3
"""Zip archives for the plug-in's tests from a writer other than the library the reader stands on (Python's zipfile),
a few of them then damaged by hand the way a careless or hostile writer would; and what Python's zipfile lists in
any archive, so that the reader's walk can be held against an independent reader.

  zipfixtures.py write ARCHIVE NAME DATA [NAME DATA]...   an archive of stored entries, in this order, named as
                                                          given (zipfile writes a name that is not ASCII in UTF-8)
  zipfixtures.py many ARCHIVE COUNT                       an archive of COUNT empty stored entries named "00000",
                                                          "00001"...: past 65535 entries, with zip64 end records
  zipfixtures.py hostile FOLDER                           the hostile archives (HOSTILE below), one file each
  zipfixtures.py legal FOLDER                             the archives that every reader reads alike (LEGAL below)
  zipfixtures.py list OUTPUT ARCHIVE...                   writes to OUTPUT a JSON object: for each archive, null
                                                          when zipfile refuses it, else the raw name bytes and the
                                                          extra field of each entry of its central directory, in
                                                          hexadecimal ({"name": ..., "extra": ...})
"""

import io
import json
import os
import struct
import sys
import zipfile


def stored_zip(entries):
    """An archive of stored entries made by zipfile from (name, data) pairs."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        for name, data in entries:
            archive.writestr(zipfile.ZipInfo(name, date_time=(2021, 5, 4, 13, 25, 56)), data)
    return out.getvalue()


def end_record(archive):
    """The position of the end record and its fields (signature first)."""
    end = archive.rindex(b"PK\x05\x06")
    return end, list(struct.unpack_from("<IHHHHIIH", archive, end))


def headers(archive):
    """The positions of the central directory's headers, in order."""
    _, fields = end_record(archive)
    positions = []
    at, stop = fields[6], fields[6] + fields[5]
    while at < stop:
        positions.append(at)
        name, extra, comment = struct.unpack_from("<HHH", archive, at + 28)
        at += 46 + name + extra + comment
    return positions


def zip64_records(count, size, offset, position, disks=1):
    """A zip64 end record at position declaring count entries in a directory of size at offset, and a locator that
    leads to it naming an archive of that many disks."""
    record = b"PK\x06\x06" + struct.pack("<QHHIIQQQQ", 44, 45, 45, 0, 0, count, count, size, offset)
    locator = b"PK\x06\x07" + struct.pack("<IQI", 0, position, disks)
    return record + locator


def past_directory(base, tail=lambda position: b""):
    """The base archive with its last header given a comment that covers the end record's fixed part, and a copy of
    that header, named "bad.txt", put at the start of the end record's comment: the header that follows the last
    one, which a walk reaches only past the directory's end.
    The end record declares one entry more. tail(position) gives further bytes for the comment, where position is
    where they begin in the archive."""
    archive = bytearray(base)
    end, fields = end_record(archive)
    last = headers(archive)[-1]
    planted = bytearray(archive[last:end])
    struct.pack_into("<H", planted, 28, len(b"bad.txt"))
    planted[46:46 + len(b"two.txt")] = b"bad.txt"
    comment = bytes(planted) + tail(end + 22 + len(planted))
    fields[3] += 1
    fields[4] += 1
    fields[7] = len(comment)
    record = struct.pack("<IHHHHIIH", *fields)
    struct.pack_into("<H", archive, last + 32, len(record))
    return bytes(archive[:end]) + record + comment


def locator_cut_at_the_end():
    """Past the directory, a one-disk zip64 locator and end record whose directory covers the archive, then the
    signature of a locator as the archive's last four bytes: a reader that takes the very last locator signature
    cannot read it and falls back to the end record."""
    def tail(position):
        # The zip64 end record, at position, names a directory of the archive's every byte: its records (56 and 20
        # bytes) and the four of the signature follow.
        return zip64_records(3, position + 56 + 20 + 4, 0, position) + b"PK\x06\x07"
    return past_directory(stored_zip([("one.txt", b"1"), ("two.txt", b"2")]), tail)


def locator_of_two_disks():
    """Past the directory, a zip64 end record covering the archive and a locator that names two disks."""
    return past_directory(stored_zip([("one.txt", b"1"), ("two.txt", b"2")]),
                          lambda position: zip64_records(3, position + 56 + 20, 0, position, disks=2))


def zip64_declares_more():
    """A zip64 end record and locator before the end record that declare a thousand entries of two."""
    archive = stored_zip([("one.txt", b"1"), ("two.txt", b"2")])
    end, fields = end_record(archive)
    record = bytearray(archive[end:])
    struct.pack_into("<HH", record, 8, 0xFFFF, 0xFFFF)
    return archive[:end] + zip64_records(1000, fields[5], fields[6], end) + bytes(record)


def prefixed():
    """Bytes before the archive (as a self-extracting program has) whose offsets do not count them."""
    return b"#!/bin/sh\nexit 0\n" * 8 + stored_zip([("one.txt", b"1"), ("two.txt", b"2")])


def fake_end_record_in_comment():
    """The end record's comment holds a second end record whose directory is the archive's first header alone."""
    archive = stored_zip([("one.txt", b"1"), ("two.txt", b"2")])
    end, fields = end_record(archive)
    first = headers(archive)
    inner = struct.pack("<IHHHHIIH", fields[0], 0, 0, 1, 1, first[1] - first[0], fields[6], 0)
    fields[7] = len(inner)
    return archive[:end] + struct.pack("<IHHHHIIH", *fields) + inner


def locator_in_comment():
    """Past the directory, a one-disk zip64 locator and the zip64 end record it leads to, whose directory runs from
    the real one's start to that record: a reader that takes the last locator wherever it lies walks on into the
    end record's comment, while a reader that looks for the locator right before the end record does not."""
    base = stored_zip([("one.txt", b"1"), ("two.txt", b"2")])
    start = end_record(base)[1][6]
    return past_directory(base, lambda position: zip64_records(3, position - start, start, position))


def zip64_fake_end_in_comment():
    """Past the directory, an end record of an empty archive, then a zip64 end record and the one-disk locator that
    leads to it, whose directory runs from the real one's start to that record: the zip64 record is followed by no
    end record, and the last end record (the one a reader that searches from the end finds) holds no entry."""
    base = stored_zip([("one.txt", b"1"), ("two.txt", b"2")])
    start = end_record(base)[1][6]

    def tail(position):
        empty = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0, 0, 0, position, 0)
        return empty + zip64_records(3, position + 22 - start, start, position + 22)
    return past_directory(base, tail)


def locator_before_end_cut_at_the_end():
    """A zip64 end record and its locator right before the end record, as a writer of a large archive puts them,
    declaring the two entries of the directory; the end record declares three, its directory beginning at the header
    of a "bad.txt" put before the real directory; and the end record's comment is the signature of a locator: a
    reader that takes the very last locator signature cannot read it and falls back to the end record."""
    archive = stored_zip([("one.txt", b"1"), ("two.txt", b"2")])
    end, fields = end_record(archive)
    start = fields[6]
    last = headers(archive)[-1]
    planted = bytearray(archive[last:end])
    planted[46:46 + len(b"bad.txt")] = b"bad.txt"
    moved = end + len(planted)
    records = zip64_records(2, fields[5], start + len(planted), moved)
    fields[3] = fields[4] = 3
    fields[5] = moved + len(records) - start
    fields[7] = 4
    return (archive[:start] + bytes(planted) + archive[start:end] + records + struct.pack("<IHHHHIIH", *fields) +
            b"PK\x06\x07")


def with_comments(entries, archive_comment=b""):
    """An archive of stored entries made by zipfile from (name, data, comment) triples, with the archive's comment."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        archive.comment = archive_comment
        for name, data, comment in entries:
            info = zipfile.ZipInfo(name, date_time=(2021, 5, 4, 13, 25, 56))
            info.comment = comment
            archive.writestr(info, data)
    return out.getvalue()


# The bytes of a zip64 locator that names no zip64 end record: the first disk, offset 0, no disks.
LOCATOR_OF_NOTHING = b"PK\x06\x07" + bytes(16)

# Archives that zipfile writes and that zipfile, Info-ZIP and the library all read alike, though bytes in them look
# like the records of the hostile ones.
LEGAL = {
    # The entry's comment, the last bytes before the end record, begins with a locator's signature.
    "entry-comment-begins-with-locator.zip": lambda: with_comments([("one.txt", b"1", LOCATOR_OF_NOTHING)]),
    # The same bytes as the archive's comment, after the end record.
    "archive-comment-begins-with-locator.zip": lambda: with_comments([("one.txt", b"1", b"")], LOCATOR_OF_NOTHING),
}

HOSTILE = {
    "locator-cut-at-the-end.zip": locator_cut_at_the_end,
    "locator-of-two-disks.zip": locator_of_two_disks,
    "planted-past-the-directory.zip": lambda: past_directory(stored_zip([("one.txt", b"1"), ("two.txt", b"2")])),
    "zip64-declares-more.zip": zip64_declares_more,
    "prefixed.zip": prefixed,
    "fake-end-record-in-comment.zip": fake_end_record_in_comment,
    "locator-in-comment.zip": locator_in_comment,
    "zip64-fake-end-in-comment.zip": zip64_fake_end_in_comment,
    "locator-before-end-cut-at-the-end.zip": locator_before_end_cut_at_the_end,
}


def listing(path):
    """What zipfile lists in the archive at path; None when it refuses it."""
    try:
        with zipfile.ZipFile(path) as archive:
            entries = []
            for info in archive.infolist():
                # The name as it was read: zipfile decodes UTF-8 when the entry's flag says so, else code page 437,
                # which gives every byte back.
                raw = info.orig_filename.encode("utf-8" if info.flag_bits & 0x800 else "cp437")
                entries.append({"name": raw.hex(), "extra": info.extra.hex()})
            return entries
    except Exception:  # every refusal, whatever zipfile raises for it
        return None


def main(arguments):
    command = arguments[0]
    if command == "write":
        pairs = [(arguments[i], arguments[i + 1].encode()) for i in range(2, len(arguments), 2)]
        with open(arguments[1], "wb") as out:
            out.write(stored_zip(pairs))
    elif command == "many":
        count = int(arguments[2])
        with open(arguments[1], "wb") as out:
            out.write(stored_zip(("%05d" % i, b"") for i in range(count)))
    elif command == "hostile":
        os.makedirs(arguments[1], exist_ok=True)
        for name, make in HOSTILE.items():
            with open(os.path.join(arguments[1], name), "wb") as out:
                out.write(make())
    elif command == "legal":
        os.makedirs(arguments[1], exist_ok=True)
        for name, make in LEGAL.items():
            with open(os.path.join(arguments[1], name), "wb") as out:
                out.write(make())
    elif command == "list":
        with open(arguments[1], "w") as out:
            json.dump({path: listing(path) for path in arguments[2:]}, out)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv[1:])
