#!/usr/bin/env python3
"""Puts the shipped files in place beside the programs, as the profile names the converter:

    place_files.py PROFILE_VALUES SOURCE_ROOT OUTPUT_DIR

- languages/*.lng keep their bytes (ANSI text in the file's own code page, CR LF line ends), with
  the profile's identity line as their first line;
- format/samples/* are whole documents of the format, header and all: each is copied as it is,
  under a name that the profile's file mask matches.

So a converter renamed in its profile keeps its translations and its samples, and a real file of
the format serves as a sample without a byte changed."""
import os
import sys


def read_values(path):
    values = {}
    with open(path, "rb") as f:
        for line in f.read().split(b"\n"):
            key, _, value = line.partition(b"=")
            if key:
                values[key.decode()] = value
    return values


def write_if_changed(path, data):
    if os.path.isfile(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


def with_identity(identity, data):
    """A language file's bytes with `identity` as its first line."""
    end = data.find(b"\r\n")
    return identity + (data[end:] if end >= 0 else b"\r\n" + data)


def place_languages(identity, source, target):
    os.makedirs(target, exist_ok=True)
    for name in sorted(os.listdir(source)):
        if not name.lower().endswith(".lng"):
            continue
        with open(os.path.join(source, name), "rb") as f:
            data = f.read()
        write_if_changed(os.path.join(target, name), with_identity(identity, data))


def sample_name(mask, stem):
    """The mask's first '*' becomes the sample's stem, other wildcards a plain letter."""
    return mask.replace(b"*", stem, 1).replace(b"*", b"").replace(b"?", b"x").decode()


def place_samples(mask, source, target):
    os.makedirs(target, exist_ok=True)
    for name in sorted(os.listdir(source)):
        with open(os.path.join(source, name), "rb") as f:
            document = f.read()
        stem = name.split(".", 1)[0].encode()
        write_if_changed(os.path.join(target, sample_name(mask, stem)), document)


def main():
    values_path, root, output = sys.argv[1:4]
    values = read_values(values_path)
    place_languages(values["CONVERTER_IDENTITY_LINE"], os.path.join(root, "languages"),
                    os.path.join(output, "languages"))
    place_samples(values["CONVERTER_FILE_MASK"], os.path.join(root, "format", "samples"),
                  os.path.join(output, "samples"))


if __name__ == "__main__":
    main()
