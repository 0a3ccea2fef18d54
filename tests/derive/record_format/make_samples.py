#!/usr/bin/env python3
"""Writes the record format's sample documents into samples/ beside this file, a writer of the
format apart from the converter's own code (rule.cpp and examples.cpp), with Python's zlib:

    make_samples.py

It was run once and its documents are kept as they are; the derivation test reads TEXTS, the text
that each sample gives."""
import os
import struct
import zlib

STORED, ZLIB = 1, 2
# Smaller records than the examples' 4096 bytes: the size is the header's to say.
RECORD_SIZE = 1024


def paragraphs(count):
    text = ""
    for n in range(1, count + 1):
        text += (f"Part {n}\r\n\r\nThis document is kept in records, as e-book formats of this "
                 "shape keep theirs: a header that names the type and the creator in its middle, "
                 "a list of where each record begins, a first record that gives the compression "
                 "and the text's length, and the text in records of 1024 bytes, each compressed "
                 "on its own.\r\n\tA tab begins this line and stays a tab.\r\n\r\n")
    return text


# Each sample's file name, its compression and its text.
TEXTS = {
    "sample.rtx": (ZLIB, paragraphs(6)),
    "stored.rtx": (STORED, "A short document whose one record is stored as it is.\r\n"),
}


def document(name, compression, text):
    data = text.encode("ascii")
    pieces = [data[at:at + RECORD_SIZE] for at in range(0, len(data), RECORD_SIZE)]
    records = [struct.pack(">HHIHHI", compression, 0, len(data), len(pieces), RECORD_SIZE, 0)]
    records += [zlib.compress(p) if compression == ZLIB else p for p in pieces]
    header = name.encode("ascii").ljust(60, b"\0") + b"RTXTrcf1" + bytes(8)
    header += struct.pack(">H", len(records))
    start = len(header) + 8 * len(records)
    entries = b""
    for number, record in enumerate(records):
        entries += struct.pack(">II", start, number)
        start += len(record)
    return header + entries + b"".join(records)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "samples")
    os.makedirs(folder, exist_ok=True)
    for name, (compression, text) in TEXTS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(document(name, compression, text))


if __name__ == "__main__":
    main()
