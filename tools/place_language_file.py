#!/usr/bin/env python3
"""Copies a language file into place with the profile's identity line as its first line, so that a
converter renamed in its profile keeps its translations: place_language_file.py SOURCE TARGET LINE

The file's bytes are kept as they are (ANSI text in the file's own code page, CR LF line ends);
only the bytes before the first CR LF are replaced."""
import os
import sys

source, target, identity = sys.argv[1:4]
with open(source, "rb") as f:
    data = f.read()
end = data.find(b"\r\n")
rest = data[end:] if end >= 0 else b"\r\n" + data
with open(target, "wb") as f:
    f.write(os.fsencode(identity) + rest)
