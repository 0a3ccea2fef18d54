#!/usr/bin/env python3
"""Writes the release of the converter (./make.sh dist), as the profile names it:

    dist.py PROFILE_VALUES BIN_DIR OUT_DIR SOURCE_ROOT [--lng-check PROGRAM [ARGS...]]

OUT_DIR/NAME-VERSION.zip holds, in a folder NAME-VERSION: the DLL, the language files that the
source tree's last commit holds (with the profile's identity line, as the build places them), a
read-me for the reader's users (README.txt, CR LF lines in code page 1252, the DLL's) and
SHA256SUMS. A release is exactly a commit: a tree that differs from its last commit is refused,
and nothing of a build folder but the DLL is shipped. The zip's bytes follow from these files
alone: entries in a fixed order, each with the same time stamp (SOURCE_DATE_EPOCH, or else the time
of the last commit) and permissions, so two builds of one commit give the same zip.

With --lng-check, the language files to be shipped are checked first by running
`PROGRAM ARGS... lng-check DLL DIR` (the workbench, under Wine for make.sh), which must pass, and
what it counts of each file ("French: 12 of 25 entries translated; 13 not yet") is said on
standard output and in README.txt, so that a file half translated is shipped as what it is. The
caller checks the DLL itself (make.sh runs the workbench's check). Every refusal is one line on
standard error and exit 1, and nothing is left in OUT_DIR.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from place_files import read_values, with_identity  # noqa: E402  (the build's profile values)

EARLIEST_ZIP_TIME = 315532800  # 1980-01-01 00:00:00 UTC: a zip's time stamp begins there
LATEST_ZIP_TIME = 4354819199  # 2107-12-31 23:59:59 UTC: and ends there

# The code page of the DLL's texts, as its version block names it (040904E4): README.txt is
# written in it, so that its users read the profile's texts as the DLL shows them.
README_CODE_PAGE = "cp1252"

# Texts that the DLL hands over as bytes, compare byte for byte, or that every language file
# carries whatever its own code page: only ASCII reads the same in all of them.
ASCII_TEXTS = ("NAME", "VERSION", "DESCRIPTOR_NAME", "FILE_MASK", "SIGNATURE", "TITLE",
               "IDENTITY_LINE")

# Names that Windows reads as devices, whatever the extension behind them.
DEVICE_NAMES = {"con", "prn", "aux", "nul"} | {f"{d}{n}" for d in ("com", "lpt")
                                               for n in range(1, 10)}


class Refusal(Exception):
    """Why no release is written, in one line."""


def git(root, *args):
    done = subprocess.run(["git", "-C", root, *args], capture_output=True)
    if done.returncode != 0:
        raise Refusal(f"git {' '.join(args)} failed in {root}: "
                      f"{done.stderr.decode('utf-8', 'replace').strip()}")
    return done.stdout


def is_work_tree(root):
    try:
        done = subprocess.run(["git", "-C", root, "rev-parse", "--is-inside-work-tree"],
                              capture_output=True, text=True)
    except OSError:
        return False
    return done.returncode == 0 and done.stdout.strip() == "true"


def release_time(root, in_git):
    text = os.environ.get("SOURCE_DATE_EPOCH")
    if text:
        if not re.fullmatch(r"[0-9]+", text.strip()):
            raise Refusal(f"SOURCE_DATE_EPOCH is \"{text}\", not a number of seconds since 1970")
        seconds = int(text.strip())
        if seconds > LATEST_ZIP_TIME:
            raise Refusal(f"SOURCE_DATE_EPOCH {seconds} lies after 2107, the last year a zip "
                          "can hold")
        return max(seconds, EARLIEST_ZIP_TIME)
    if not in_git:
        return EARLIEST_ZIP_TIME
    return max(int(git(root, "log", "-1", "--format=%ct").decode().strip() or 0),
               EARLIEST_ZIP_TIME)


def name_problem(name):
    """Why the reader's system could not hold `name` as a language file's name, or None."""
    if any(ord(c) < 0x20 or ord(c) > 0x7E for c in name):
        return "it holds characters other than printable ASCII, which the plug-in's ANSI search " \
               "cannot find on a system of another code page"
    if any(c in '<>:"/\\|?*' for c in name):
        return "Windows allows none of < > : \" / \\ | ? * in a file name"
    if name.endswith((" ", ".")):
        return "Windows drops a space or a dot at the end of a name"
    if name.split(".", 1)[0].rstrip(" ").lower() in DEVICE_NAMES:
        return "Windows reads it as the name of a device"
    return None


def committed_languages(root):
    """(name, bytes) of each file of languages/ as the last commit holds it, by name. The tree
    must be the commit: a file changed, added or removed since is refused, so that what ships is
    what the commit holds and nothing else."""
    changed = git(root, "status", "--porcelain", "-z", "--untracked-files=all").split(b"\0")
    changed = [entry[3:].decode("utf-8", "replace") for entry in changed if entry]
    if changed:
        more = f" and {len(changed) - 1} more" if len(changed) > 1 else ""
        raise Refusal(f"the tree differs from its last commit ({changed[0]}{more}): a release is "
                      "exactly a commit, so commit the change or put it away first")
    listed = git(root, "ls-tree", "-z", "--name-only", "HEAD", "languages/").split(b"\0")
    files = []
    for path in sorted(p.decode("utf-8", "replace") for p in listed if p):
        files.append((path.split("/", 1)[1], git(root, "show", f"HEAD:{path}")))
    return files


def tree_languages(root):
    """The files of languages/ as they stand, where the source is no git work tree (none where it
    has no such folder)."""
    folder = os.path.join(root, "languages")
    files = []
    if not os.path.isdir(folder):
        return files
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            files.append((name, f.read()))
    return files


def language_name(data):
    """The language a file serves, its second line, as README.txt can show it."""
    lines = data.split(b"\r\n")
    name = lines[1] if len(lines) > 1 else b""
    try:
        return name.decode("ascii")
    except UnicodeDecodeError:
        return "the language its second line names"


def profile_texts(values):
    """The profile's texts, refused where they cannot be carried as they are."""
    v = {}
    for key, raw in values.items():
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError:
            raise Refusal(f"{key} in converter.cmake is not UTF-8 text")
        plain = key[len("CONVERTER_"):]
        if plain in ASCII_TEXTS and not text.isascii():
            raise Refusal(f"{key} holds non-ASCII text (\"{text}\"): the DLL uses it as bytes that "
                          "must read the same in every code page, so only ASCII goes there")
        try:
            text.encode(README_CODE_PAGE)
        except UnicodeEncodeError as e:
            raise Refusal(f"{key} holds \"{text[e.start:e.end]}\", which code page 1252, the one "
                          "of the DLL's texts and of README.txt, cannot hold")
        v[key] = text
    if not v.get("CONVERTER_AUTHOR_ADDRESS", "").strip():
        raise Refusal("converter.cmake gives no CONVERTER_AUTHOR_ADDRESS, and the read-me must tell "
                      "the plug-in's users where to write; set it there")
    return v


def language_lines(language, count):
    """What README.txt says of a language file: how far it translates the plug-in's texts, as
    lng-check counted them (None: not checked)."""
    if count is None:
        return [f"      A language file for {language}; how far it is translated was not checked."]
    translated, entries = count
    if translated >= entries:
        return [f"      The plug-in's texts in {language}, all {entries} of them translated."]
    if translated == 0:
        return [f"      A file for {language} that translates none of the plug-in's {entries} "
                "texts yet:", "      they show in English."]
    return [f"      A translation into {language} in progress: {translated} of the plug-in's "
            f"{entries} texts", f"      are translated, the other {entries - translated} show in "
            "English."]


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
    for name, language, count in languages:
        lines += [f"  languages\\{name}", *language_lines(language, count),
                  "      Put the file in the reader's language folder."]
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
    return ("\r\n".join(lines) + "\r\n").encode(README_CODE_PAGE)


def translation_counts(report, names):
    """{name: (translated, entries)} of each file that lng-check's `report` counts, from its line
    "languages\\NAME: LANGUAGE: T of N entries translated[; M not yet]" (the folder as
    check_languages shows it, with either separator)."""
    counts = {}
    for line in report.splitlines():
        counted = re.search(r": ([0-9]+) of ([0-9]+) entries translated(?:; [0-9]+ not yet)?$",
                            line)
        if not counted:
            continue
        for name in names:
            if line.startswith((f"languages\\{name}: ", f"languages/{name}: ")):
                counts[name] = (int(counted.group(1)), int(counted.group(2)))
    return counts


def check_languages(command, dll_path, languages):
    """Runs lng-check on the language files as they will ship, in a folder of their own; gives
    what it counted of each file (translation_counts)."""
    folder = tempfile.mkdtemp(prefix="dist-languages-")
    try:
        for name, data in languages:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        done = subprocess.run([*command, "lng-check", dll_path, folder], capture_output=True)
    except OSError as e:
        raise Refusal(f"cannot run lng-check ({command[0]}): {e.strerror}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    report = done.stdout.decode("utf-8", "replace")
    for shown in (folder, "Z:" + folder.replace("/", "\\")):
        report = report.replace(shown, "languages")
    if done.returncode != 0:
        sys.stdout.write(report)
        raise Refusal(f"lng-check finds the language files out of order (exit {done.returncode}): "
                      "see above")
    return translation_counts(report, [name for name, _ in languages])


def write_zip(out_dir, folder, files, stamp):
    """Writes OUT_DIR/FOLDER.zip through a temporary file in OUT_DIR, removed on any failure."""
    os.makedirs(out_dir, exist_ok=True)
    target = os.path.join(out_dir, folder + ".zip")
    handle, partial = tempfile.mkstemp(prefix=folder + ".", suffix=".partial", dir=out_dir)
    try:
        with os.fdopen(handle, "wb") as f, zipfile.ZipFile(f, "w") as z:
            for name, data in files:
                entry = zipfile.ZipInfo(f"{folder}/{name}", date_time=stamp)
                entry.create_system = 3  # Unix, so that the permissions below are read
                entry.external_attr = 0o100644 << 16
                entry.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(entry, data, compresslevel=9)
        os.chmod(partial, 0o644)
        os.replace(partial, target)
    except BaseException:
        os.unlink(partial)
        raise
    return target


def release(argv):
    lng_check = None
    if "--lng-check" in argv:
        at = argv.index("--lng-check")
        argv, lng_check = argv[:at], argv[at + 1:]
        if not lng_check:
            raise Refusal("--lng-check needs the program that runs the workbench")
    if len(argv) != 4:
        raise Refusal("usage: dist.py PROFILE_VALUES BIN_DIR OUT_DIR SOURCE_ROOT "
                      "[--lng-check PROGRAM [ARGS...]]")
    values_path, bin_dir, out_dir, root = argv
    if os.path.exists(out_dir) and not os.path.isdir(out_dir):
        raise Refusal(f"{out_dir} is not a directory")
    v = profile_texts(read_values(values_path))
    in_git = is_work_tree(root)
    sources = committed_languages(root) if in_git else tree_languages(root)
    identity = v["CONVERTER_IDENTITY_LINE"].encode("ascii")
    languages = []
    for name, data in sources:
        if not name.lower().endswith(".lng"):
            continue  # no language file, by its name: the reader's search passes it over
        problem = name_problem(name)
        if problem:
            raise Refusal(f"languages/{name} cannot ship: {problem}")
        languages.append((name, with_identity(identity, data)))
    stamp = time.gmtime(release_time(root, in_git))[:6]
    dll = v["CONVERTER_NAME"] + ".dll"
    dll_path = os.path.join(bin_dir, dll)
    with open(dll_path, "rb") as f:
        dll_bytes = f.read()
    counts = check_languages(lng_check, dll_path, languages) if lng_check and languages else {}
    shipped = [(n, language_name(d), counts.get(n)) for n, d in languages]
    for name, language, count in shipped:
        if count is not None:
            translated, entries = count
            print(f"languages/{name}: {language}, {translated} of {entries} entries translated"
                  + (f"; {entries - translated} not yet" if translated < entries else ""))

    files = [("README.txt", read_me(v, shipped)), (dll, dll_bytes)]
    files += [(f"languages/{name}", data) for name, data in languages]
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in files)
    files.append(("SHA256SUMS", sums.encode()))
    folder = f"{v['CONVERTER_NAME']}-{v['CONVERTER_VERSION']}"
    target = write_zip(out_dir, folder, files, stamp)
    with open(target, "rb") as f:
        print(f"{hashlib.sha256(f.read()).hexdigest()}  {target}")


def main():
    try:
        release(sys.argv[1:])
    except Refusal as e:
        sys.exit(f"make.sh dist: {e}; no release written")
    except OSError as e:
        where = f"{e.filename}: " if e.filename else ""
        sys.exit(f"make.sh dist: {where}{e.strerror or e}; no release written")


if __name__ == "__main__":
    main()
