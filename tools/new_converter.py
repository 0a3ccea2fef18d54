#!/usr/bin/env python3
"""Makes a new converter project from this one (./make.sh new).

    ./make.sh new DIR --name NAME --signature TEXT [--mask PATTERN] [--title TEXT]

DIR becomes a complete project: this tree's files, the profile (converter.cmake) filled in from the
arguments (the build makes the sample documents from it), fuzz seeds with the new signature, the
language files with the new identity line, the golden values of the tests for the new profile, a
README title that names the new converter, and a fresh git repository. Bad arguments get a message
and exit 2, and nothing is written.
"""
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
USAGE = "usage: ./make.sh new DIR --name NAME --signature TEXT [--mask PATTERN] [--title TEXT]"

DEVICE_NAMES = {"CON", "PRN", "AUX", "NUL"} | {f"{d}{i}" for d in ("COM", "LPT") for i in range(1, 10)}


class BadInput(Exception):
    pass


def parse_arguments(argv):
    if not argv or argv[0] in ("-h", "--help"):
        raise BadInput(USAGE)
    options = {"--name": None, "--signature": None, "--mask": None, "--title": None}
    positional = []
    i = 0
    while i < len(argv):
        arg = argv[i]
        if arg in options:
            if i + 1 >= len(argv):
                raise BadInput(f"{arg} needs a value\n{USAGE}")
            options[arg] = argv[i + 1]
            i += 2
        elif arg.startswith("--"):
            raise BadInput(f"unknown option {arg}\n{USAGE}")
        else:
            positional.append(arg)
            i += 1
    if len(positional) != 1:
        raise BadInput(f"give one directory\n{USAGE}")
    for required in ("--name", "--signature"):
        if options[required] is None:
            raise BadInput(f"{required} is missing\n{USAGE}")
    return positional[0], options


def printable_ascii(text):
    return all(0x20 <= ord(c) <= 0x7E for c in text)


def check_name(name):
    if not re.fullmatch(r"[A-Za-z0-9][A-Za-z0-9_-]{0,63}", name) or name.upper() in DEVICE_NAMES:
        raise BadInput(
            f"the name {name!r} is not a valid file name here: 1 to 64 letters, digits, '_' and "
            "'-', beginning with a letter or digit, and not a device name such as CON or NUL")


def check_signature(signature):
    if not 1 <= len(signature.encode("utf-8", "surrogateescape")) <= 64 or not printable_ascii(signature):
        raise BadInput(f"the signature {signature!r} must be 1 to 64 printable ASCII bytes")


def check_mask(mask):
    if not mask or not printable_ascii(mask) or any(c in mask for c in '"\\/|<>:;'):
        raise BadInput(
            f"the mask {mask!r} must be one file-name pattern of printable ASCII, such as *.ext")


def check_title(title):
    if not title.strip() or not printable_ascii(title) or '"' in title or "\\" in title:
        raise BadInput(f"the title {title!r} must be printable ASCII, without quotes or backslashes")


def check_directory(directory):
    if os.path.exists(directory) and (not os.path.isdir(directory) or os.listdir(directory)):
        raise BadInput(f"{directory} exists and is not an empty directory")
    parent = os.path.dirname(os.path.abspath(directory))
    if not os.path.isdir(parent):
        raise BadInput(f"{parent} does not exist")


def read_profile(path):
    """The values of converter.cmake's set() lines, with CMake's escapes and ${VAR} resolved."""
    values = {}
    for line in open(path, encoding="utf-8"):
        m = re.match(r'set\((CONVERTER_[A-Z_]+) (?:"((?:[^"\\]|\\.)*)"|([^ )]+))\)\s*$', line)
        if not m:
            continue
        raw = m.group(2) if m.group(2) is not None else m.group(3)
        text = re.sub(r"\$\{(CONVERTER_[A-Z_]+)\}", lambda r: values.get(r.group(1), ""), raw)
        values[m.group(1)] = re.sub(r"\\(.)", r"\1", text)
    return values


def cmake_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("$", "\\$") + '"'


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def new_profile(name, signature, mask, title):
    year = datetime.date.today().year
    return {
        "CONVERTER_NAME": name,
        "CONVERTER_VERSION": "1.0.0.0",
        "CONVERTER_VERSION_TEXT": "1.0",
        "CONVERTER_DESCRIPTOR_NAME": title,
        "CONVERTER_FILE_MASK": mask,
        "CONVERTER_SIGNATURE": signature,
        "CONVERTER_TITLE": title,
        "CONVERTER_DESCRIPTION": f"{title}: a converter plug-in for the Tarnivel reader.",
        "CONVERTER_COPYRIGHT": f"Copyright (C) {year} the {name} authors",
        "CONVERTER_FILE_TYPE": f"{title} documents",
        "CONVERTER_MENU": title,
        "CONVERTER_ABOUT_COMMAND": f"About {title}",
        "CONVERTER_GOTO_COMMAND": f"Go to in {title}",
        "CONVERTER_IDENTITY_LINE": title,
        "CONVERTER_FILE_DESCRIPTION": title,
        "CONVERTER_COMMENTS": "",
    }


def write_profile(path, profile):
    # Values that the profile derives from others stay derived, so a later rename by hand changes
    # them too.
    derived = {
        "CONVERTER_VERSION": profile["CONVERTER_VERSION"],
        "CONVERTER_COPYRIGHT": cmake_string(profile["CONVERTER_COPYRIGHT"]).replace(
            f" the {profile['CONVERTER_NAME']} authors", " the ${CONVERTER_NAME} authors"),
        "CONVERTER_IDENTITY_LINE": '"${CONVERTER_TITLE}"',
    }
    lines = []
    for line in open(path, encoding="utf-8"):
        m = re.match(r"set\((CONVERTER_[A-Z_]+) ", line)
        if m and m.group(1) in profile:
            key = m.group(1)
            line = f"set({key} {derived.get(key) or cmake_string(profile[key])})\n"
        lines.append(line)
    open(path, "w", encoding="utf-8").write("".join(lines))


def read_option_table(root):
    """The options of options/option_table.h, in the order of their fields: (kind, name, default)."""
    text = open(os.path.join(root, "options", "option_table.h"), encoding="utf-8").read()
    rows = re.findall(r'\{OptionKind::k(\w+), (\d+), "([^"]*)", (-?\d+),', text)
    return [(kind, name, int(default)) for kind, _, name, default in
            sorted(rows, key=lambda row: int(row[1]))]


def read_command_numbers(root):
    """The numbers of ui/command_table.h's rows, in their order."""
    text = open(os.path.join(root, "ui", "command_table.h"), encoding="utf-8").read()
    constants = dict(re.findall(r"const int32_t (k\w+) = (\d+);", text))
    table = re.search(r"kCommandTable\[\] = \{(.*?)\n\};", text, re.S).group(1)
    return [int(constants.get(number, number)) for number in re.findall(r"\{(\w+),", table)]


def stored_default(kind, default):
    """The field a zeroed buffer's option is stored as, by the rule of its kind."""
    if kind == "Text":
        return ""
    if kind == "CheckBox":
        return "ON" if default == 1 else "OFF"
    return str(default)


def write_golden_values(path, profile, root):
    golden = {
        "kGoldenDllName": profile["CONVERTER_NAME"] + ".dll",
        "kGoldenDescriptorName": profile["CONVERTER_DESCRIPTOR_NAME"],
        "kGoldenFileMask": profile["CONVERTER_FILE_MASK"],
        "kGoldenSignature": profile["CONVERTER_SIGNATURE"],
        "kGoldenTitle": profile["CONVERTER_TITLE"],
        "kGoldenDescription": profile["CONVERTER_DESCRIPTION"],
        "kGoldenCopyright": profile["CONVERTER_COPYRIGHT"],
        "kGoldenFileType": profile["CONVERTER_FILE_TYPE"],
        "kGoldenMenu": profile["CONVERTER_MENU"],
        "kGoldenAboutCommand": profile["CONVERTER_ABOUT_COMMAND"],
        "kGoldenGoToCommand": profile["CONVERTER_GOTO_COMMAND"],
        "kGoldenIdentityLine": profile["CONVERTER_IDENTITY_LINE"],
        "kGoldenFileDescription": profile["CONVERTER_FILE_DESCRIPTION"],
        "kGoldenComments": profile["CONVERTER_COMMENTS"],
        "kGoldenVersionText": profile["CONVERTER_VERSION_TEXT"],
    }
    text = open(path, encoding="utf-8").read()
    for key, value in golden.items():
        text = re.sub(rf'(const char {key}\[\] = )"(?:[^"\\]|\\.)*";',
                      lambda m: m.group(1) + c_string(value) + ";", text)
    words = ", ".join(profile["CONVERTER_VERSION"].split("."))
    text = re.sub(r"(const uint16_t kGoldenVersion\[4\] = )\{[^}]*\};", rf"\g<1>{{{words}}};", text)
    options = read_option_table(root)
    lists = {
        "const char\\* const kGoldenOptionNames\\[\\]": ", ".join(c_string(n) for _, n, _ in options),
        "const char\\* const kGoldenDefaultFields\\[\\]":
            ", ".join(c_string(stored_default(k, d)) for k, _, d in options),
        "const int32_t kGoldenCommandIds\\[\\]": ", ".join(str(n) for n in read_command_numbers(root)),
    }
    for key, value in lists.items():
        text = re.sub(rf"({key} = )\{{[^}}]*\}};", lambda m: m.group(1) + "{" + value + "};", text)
    open(path, "w", encoding="utf-8").write(text)


def write_fuzz_seeds(directory, old_signature, new_signature):
    """The body mapping's seeds begin with the signature; they get the new one. (Its dictionary
    takes the signature from the profile when the build writes it.)"""
    old, new = old_signature.encode(), new_signature.encode()
    corpus = os.path.join(directory, "fuzz", "corpus", "body_map")
    if os.path.isdir(corpus):
        for entry in os.listdir(corpus):
            path = os.path.join(corpus, entry)
            data = open(path, "rb").read()
            if old in data[:4 + len(old)]:
                open(path, "wb").write(data.replace(old, new, 1))


RECORD = b"; English: "
TRANSLATE = b"; TRANSLATE: the English text of the new converter"


def write_language_files(directory, profile):
    """The profile's identity line on each file's first line. Each entry may record the English
    text it translates in a comment line above it (a line that is not an entry is passed over by
    the plug-in). An entry of the plug-in's own texts whose record is not the profile's English
    text any more gives way to that text, marked for the translator, with its record made true;
    one whose record still holds keeps its translation."""
    english = {
        "1011": profile["CONVERTER_TITLE"],
        "1012": profile["CONVERTER_DESCRIPTION"] + "\\r\\n" + profile["CONVERTER_COPYRIGHT"],
        "1013": profile["CONVERTER_FILE_TYPE"],
        "1060": profile["CONVERTER_MENU"],
        "1061": profile["CONVERTER_ABOUT_COMMAND"],
        "1062": profile["CONVERTER_GOTO_COMMAND"],
    }
    languages = os.path.join(directory, "languages")
    if not os.path.isdir(languages):
        return
    for entry in sorted(os.listdir(languages)):
        if not entry.lower().endswith(".lng"):
            continue
        path = os.path.join(languages, entry)
        lines = open(path, "rb").read().split(b"\r\n")
        lines[0] = profile["CONVERTER_IDENTITY_LINE"].encode("ascii")
        out = []
        for i, line in enumerate(lines):
            key = line.split(b"=", 1)[0].decode("ascii", "replace")
            if i < 2 or key not in english or b"=" not in line:
                out.append(line)
                continue
            text = english[key].encode("ascii")
            # The record and the mark among the comment lines directly above the entry.
            above = len(out)
            while above > 2 and out[above - 1].startswith(b";"):
                above -= 1
            comments = out[above:]
            records = [c[len(RECORD):] for c in comments if c.startswith(RECORD)]
            if records and records[0] == text:
                out.append(line)
                continue
            kept = [c for c in comments if not c.startswith(RECORD) and c != TRANSLATE]
            out[above:] = kept + [TRANSLATE, RECORD + text]
            out.append(key.encode() + b"=" + text)
        open(path, "wb").write(b"\r\n".join(out))


def write_readme_title(directory, profile):
    path = os.path.join(directory, "README.md")
    if not os.path.isfile(path):
        return
    lines = open(path, encoding="utf-8").read().split("\n")
    lines[0] = f"# {profile['CONVERTER_NAME']}: {profile['CONVERTER_TITLE']}"
    lines.insert(1, "\nA converter plug-in for the Tarnivel reader, made from the converter template "
                    "with `./make.sh new`. What follows is the template's guide.")
    open(path, "w", encoding="utf-8").write("\n".join(lines))


def template_files():
    """The files of this tree that a new project takes: what git tracks and what it would track
    (as they stand in the work tree), or everything but the build tree where this is no git
    checkout."""
    try:
        listed = subprocess.run(["git", "-C", ROOT, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], check=True,
                                capture_output=True).stdout.decode().split("\0")
        return [f for f in listed if f and os.path.exists(os.path.join(ROOT, f))]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for top, dirs, names in os.walk(ROOT):
            dirs[:] = [d for d in dirs if d not in (".git", "build")]
            files += [os.path.relpath(os.path.join(top, n), ROOT) for n in names]
        return files


def git_init(directory, name):
    def git(*args):
        subprocess.run(["git", "-C", directory, *args], check=True, capture_output=True)

    git("init", "-q")
    git("add", "-A")
    identity = []
    if subprocess.run(["git", "-C", directory, "config", "user.email"],
                      capture_output=True).returncode != 0:
        identity = ["-c", "user.name=converter author", "-c", "user.email=author@localhost"]
    git(*identity, "commit", "-q", "-m", f"{name}: a new converter made from the template")


def golden_signature(path):
    """The signature the golden values were pinned for, as the C string there spells it."""
    m = re.search(r'const char kGoldenSignature\[\] = "((?:[^"\\]|\\.)*)";', open(path).read())
    return re.sub(r"\\(.)", r"\1", m.group(1)) if m else None


def pin_golden_values():
    """./make.sh golden: the golden values of the tests pinned from this tree's own profile, the
    fuzz seeds moved from the signature they were pinned for to the profile's, and the
    translations of the profile's texts that changed marked for the translator."""
    profile = read_profile(os.path.join(ROOT, "converter.cmake"))
    golden = os.path.join(ROOT, "tests", "golden", "golden_values.h")
    old_signature = golden_signature(golden)
    moved = old_signature is not None and old_signature != profile["CONVERTER_SIGNATURE"]
    if moved:
        write_fuzz_seeds(ROOT, old_signature, profile["CONVERTER_SIGNATURE"])
    write_golden_values(golden, profile, ROOT)
    write_language_files(ROOT, profile)
    print(f"pinned the golden values of {profile['CONVERTER_NAME']}.dll in tests/golden/golden_values.h")
    print("marked the translations of the profile's changed texts in languages/ for the translator")
    if moved:
        print("moved the body mapping's fuzz seeds to the new signature")
    return 0


def main(argv):
    if argv == ["--pin-golden"]:
        return pin_golden_values()
    try:
        directory, options = parse_arguments(argv)
        name = options["--name"]
        check_name(name)
        signature = options["--signature"]
        check_signature(signature)
        mask = options["--mask"] if options["--mask"] is not None else f"*.{name}"
        check_mask(mask)
        title = options["--title"] if options["--title"] is not None else f"{name} converter"
        check_title(title)
        check_directory(directory)
    except BadInput as e:
        print(f"make.sh new: {e}", file=sys.stderr)
        return 2

    old = read_profile(os.path.join(ROOT, "converter.cmake"))
    profile = new_profile(name, signature, mask, title)
    # Everything is made in a directory beside DIR and moved into place once complete.
    parent = os.path.dirname(os.path.abspath(directory))
    staging = tempfile.mkdtemp(prefix=".new-converter-", dir=parent)
    try:
        for relative in template_files():
            target = os.path.join(staging, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, relative), target)
        write_profile(os.path.join(staging, "converter.cmake"), profile)
        golden = os.path.join(staging, "tests", "golden", "golden_values.h")
        if os.path.isfile(golden):
            write_golden_values(golden, profile, staging)
        write_fuzz_seeds(staging, old["CONVERTER_SIGNATURE"], signature)
        write_language_files(staging, profile)
        write_readme_title(staging, profile)
        git_init(staging, name)
        if os.path.isdir(directory):
            os.rmdir(directory)
        os.rename(staging, directory)
    except BaseException:
        shutil.rmtree(staging, ignore_errors=True)
        raise
    print(f"made {directory}: {name}.dll converts {mask} documents that begin with '{signature}'")
    print(f"next: cd {directory} && ./make.sh test")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
