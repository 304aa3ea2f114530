#!/usr/bin/env python3
"""Writes a placeable Windows metafile of 32 x 32 units that fills one green rectangle."""
import struct
import sys


def record(function, *words):
    return struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dH" % len(words), *words)


records = b"".join([
    record(0x020B, 0, 0),                     # SetWindowOrg
    record(0x020C, 32, 32),                   # SetWindowExt
    record(0x02FC, 0, 0x8040, 0x0020, 0),     # CreateBrushIndirect: solid, RGB(64, 128, 32)
    record(0x012D, 0),                        # SelectObject 0
    record(0x041B, 28, 28, 4, 4),             # Rectangle: bottom, right, top, left
    record(0x01F0, 0),                        # DeleteObject 0
    record(0x0000),                           # end of file
])
standard_size = 18
size_words = (standard_size + len(records)) // 2
standard = struct.pack("<HHHIHIH", 1, 9, 0x0300, size_words, 1, 7, 0)
placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 32, 32, 1440, 0)
checksum = 0
for (word,) in struct.iter_unpack("<H", placeable):
    checksum ^= word
with open(sys.argv[1], "wb") as out:
    out.write(placeable + struct.pack("<H", checksum) + standard + records)
