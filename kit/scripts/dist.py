#!/usr/bin/env python3
"""Writes the release of the converter (./make.sh dist), as the profile names it:

    dist.py PROFILE_VALUES BIN_DIR OUT_DIR SOURCE_ROOT

OUT_DIR/NAME-VERSION.zip holds, in a folder NAME-VERSION: the DLL, the language files as the build
placed them beside it, a read-me for the reader's users (README.txt, CR LF lines) and SHA256SUMS.
The zip's bytes follow from these files alone: entries in a fixed order, each with the same time
stamp (SOURCE_DATE_EPOCH, or else the time of the source tree's last commit) and permissions, so
two builds of one commit give the same zip. The caller checks the DLL first (make.sh runs the
workbench's check); this script only packs.
"""
import hashlib
import os
import subprocess
import sys
import time
import zipfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from place_files import read_values  # noqa: E402  (the build's profile values, as bytes)

EARLIEST_ZIP_TIME = 315532800  # 1980-01-01 00:00:00 UTC: a zip's time stamp begins there


def release_time(root):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        done = subprocess.run(["git", "-C", root, "log", "-1", "--format=%ct"], capture_output=True,
                              text=True, check=True)
        return int(done.stdout.strip())
    except (OSError, ValueError, subprocess.CalledProcessError):
        return EARLIEST_ZIP_TIME


def language_name(data):
    """The language a file serves: its second line."""
    lines = data.split(b"\r\n")
    return lines[1].decode("ascii", "replace") if len(lines) > 1 else "?"


def read_me(v, languages):
    dll = v["CONVERTER_NAME"] + ".dll"
    lines = [
        f"{v['CONVERTER_TITLE']}, version {v['CONVERTER_VERSION_TEXT']} ({v['CONVERTER_VERSION']})",
        "",
        f"{dll} is a converter plug-in for the Tarnivel e-book reader (32-bit Windows).",
        f"With it the reader opens {v['CONVERTER_FILE_TYPE']} (file names "
        f"{v['CONVERTER_FILE_MASK']}) as text.",
        f"It adds the menu \"{v['CONVERTER_MENU']}\" to the reader, with the commands",
        f"\"{v['CONVERTER_ABOUT_COMMAND']}\" and \"{v['CONVERTER_GOTO_COMMAND']}\",",
        "and an Options dialog.",
        "",
        v["CONVERTER_DESCRIPTION"],
        "",
        "Which file goes where",
        "",
        f"  {dll}",
        "      Put it in the reader's folder of converter plug-ins, and restart the reader.",
    ]
    for name, language in languages:
        lines += [f"  languages\\{name}",
                  f"      The plug-in's texts in {language}: put the file in the reader's language"
                  " folder."]
    lines += [
        "      Without a file for the reader's interface language, the plug-in speaks English.",
        "  SHA256SUMS",
        "      The SHA-256 checksums of these files (on Linux: sha256sum -c SHA256SUMS).",
        "",
        v["CONVERTER_COPYRIGHT"],
        f"Questions and reports: {v['CONVERTER_AUTHOR_ADDRESS']}",
    ]
    if v["CONVERTER_COMMENTS"]:
        lines.append(f"Web: {v['CONVERTER_COMMENTS']}")
    return ("\r\n".join(lines) + "\r\n").encode("ascii", "replace")


def main():
    values_path, bin_dir, out_dir, root = sys.argv[1:5]
    v = {key: value.decode("utf-8", "replace") for key, value in read_values(values_path).items()}
    if not v.get("CONVERTER_AUTHOR_ADDRESS", "").strip():
        sys.exit("make.sh dist: converter.cmake gives no CONVERTER_AUTHOR_ADDRESS, and the read-me "
                 "must tell the plug-in's users where to write; set it there")
    folder = f"{v['CONVERTER_NAME']}-{v['CONVERTER_VERSION']}"
    dll = v["CONVERTER_NAME"] + ".dll"
    files = []  # (name in the folder, bytes), in the zip's order
    with open(os.path.join(bin_dir, dll), "rb") as f:
        files.append((dll, f.read()))
    languages = []
    language_dir = os.path.join(bin_dir, "languages")
    for name in sorted(os.listdir(language_dir)):
        if name.lower().endswith(".lng"):
            with open(os.path.join(language_dir, name), "rb") as f:
                data = f.read()
            files.append((f"languages/{name}", data))
            languages.append((name, language_name(data)))
    files.insert(0, ("README.txt", read_me(v, languages)))
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in files)
    files.append(("SHA256SUMS", sums.encode()))

    stamp = time.gmtime(max(release_time(root), EARLIEST_ZIP_TIME))[:6]
    os.makedirs(out_dir, exist_ok=True)
    target = os.path.join(out_dir, folder + ".zip")
    partial = target + ".partial"
    with zipfile.ZipFile(partial, "w") as z:
        for name, data in files:
            entry = zipfile.ZipInfo(f"{folder}/{name}", date_time=stamp)
            entry.create_system = 3  # Unix, so that the permissions below are read
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(entry, data, compresslevel=9)
    os.replace(partial, target)
    with open(target, "rb") as f:
        print(f"{hashlib.sha256(f.read()).hexdigest()}  {target}")


if __name__ == "__main__":
    main()
