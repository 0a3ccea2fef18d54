#!/usr/bin/env python3
"""Makes a new converter project from this one (./make.sh new).

    ./make.sh new DIR --name NAME [--signature TEXT] [--mask PATTERN] [--title TEXT]

DIR becomes a complete project: this tree's files, the profile (converter.cmake) filled in from the
arguments, the language files with the new identity line, the golden values of the tests for the
new profile, the kit (kit/) as one unit with kit/ORIGIN saying where it came from, a README of the
new converter that links to this tree's pages in docs/ and kit/docs/, the
pictures of its dialogs and reader window where this tree's build can render them, and a fresh git
repository. Bad arguments, and anything that would make a project whose tests fail, get a message
and exit 2, and nothing is written.

The samples (format/samples/) are whole documents, copied as they are. --signature is a convenience
for formats whose documents begin with their signature: the profile gets the new one, and each
sample that begins with this tree's signature begins with the new one instead; a sample that does
not is left as it is. Without --signature the profile keeps this tree's signature.
"""
import datetime
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import textwrap

sys.dont_write_bytecode = True  # the tree stays as it is
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit_update  # noqa: E402  (what kit/ORIGIN records, as the update reads it)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
USAGE = "usage: ./make.sh new DIR --name NAME [--signature TEXT] [--mask PATTERN] [--title TEXT]"
HELP = USAGE + """
  --name       the DLL's base name: letters, digits, '_' and '-'
  --signature  for a format whose documents begin with one: the profile's new signature (1 to 64
               printable bytes), and each sample in format/samples/ that begins with the old one
               begins with the new one instead; a sample that does not is left as it is. Without
               it the profile keeps its signature and the samples stay as they are.
  --mask       the documents' file mask (default *.NAME)
  --title      the plug-in's title (default "NAME converter")"""

DEVICE_NAMES = {"CON", "PRN", "AUX", "NUL"} | {f"{d}{i}" for d in ("COM", "LPT") for i in range(1, 10)}

# DLLs of the system: a plug-in under one of these names is never loaded from its own file, since
# the system's module of that name is loaded already or is found first.
SYSTEM_DLLS = {
    "advapi32", "bcrypt", "cabinet", "cfgmgr32", "comctl32", "comdlg32", "combase", "crypt32",
    "d3d9", "dbghelp", "dinput", "dnsapi", "dsound", "dwmapi", "gdi32", "gdiplus", "hid",
    "imagehlp", "imm32", "iphlpapi", "kernel32", "kernelbase", "mpr", "msacm32", "mscoree",
    "msftedit", "mshtml", "msimg32", "msvcrt", "mswsock", "netapi32", "ntdll", "odbc32", "ole32",
    "oleacc", "oleaut32", "opengl32", "powrprof", "psapi", "riched20", "riched32", "rpcrt4",
    "sechost", "secur32", "setupapi", "shdocvw", "shell32", "shlwapi", "ucrtbase", "urlmon",
    "user32", "userenv", "usp10", "uxtheme", "version", "winhttp", "wininet", "winmm", "winspool",
    "wintrust", "wldap32", "ws2_32", "wsock32", "wtsapi32",
}
# Families of system DLLs, by their name's form: the API sets and the C and C++ runtimes.
SYSTEM_DLL_PATTERN = re.compile(r"(api|ext)-ms-.*|msvc[pr]\d+d?|vcruntime\d+.*|concrt\d+", re.I)


class BadInput(Exception):
    pass


def parse_arguments(argv):
    if not argv or argv[0] in ("-h", "--help"):
        raise BadInput(HELP)
    options = {"--name": None, "--signature": None, "--mask": None, "--title": None}
    positional = []
    i = 0
    while i < len(argv):
        arg = argv[i]
        if arg in options:
            if i + 1 >= len(argv):
                raise BadInput(f"{arg} needs a value\n{USAGE}")
            if options[arg] is not None:
                raise BadInput(f"{arg} is given twice\n{USAGE}")
            options[arg] = argv[i + 1]
            i += 2
        elif arg.startswith("--"):
            raise BadInput(f"unknown option {arg}\n{USAGE}")
        else:
            positional.append(arg)
            i += 1
    if len(positional) != 1:
        raise BadInput(f"give one directory\n{USAGE}")
    if options["--name"] is None:
        raise BadInput(f"--name is missing\n{USAGE}")
    return positional[0], options


def printable_ascii(text):
    return all(0x20 <= ord(c) <= 0x7E for c in text)


def is_device_name(file_name):
    """Whether Windows takes `file_name` for a device: its part before the first dot, trailing
    spaces aside, is CON, PRN, AUX, NUL, COM1-9 or LPT1-9 in any letter case."""
    return file_name.split(".", 1)[0].rstrip(" ").upper() in DEVICE_NAMES


def cmake_commands(path):
    """The commands of a CMake file, as (name, [arguments]), comments left out and quotes
    removed."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = re.sub(r"#[^\n]*", "", f.read())
    for m in re.finditer(r"\b([A-Za-z_]\w*)\s*\(([^()]*)\)", text):
        arguments = re.findall(r'"((?:[^"\\]|\\.)*)"|(\S+)', m.group(2))
        yield m.group(1).lower(), [quoted or bare for quoted, bare in arguments]


def tree_program_names():
    """The names of the programs and DLLs that this tree's build makes beside the plug-in, learnt
    from its CMake files: add_executable, add_library(... SHARED|MODULE), and the functions that
    make one of them named by an argument, with ${VAR} expanded over the values a foreach walks."""
    files = []
    for top, dirs, names in os.walk(ROOT):
        dirs[:] = [d for d in dirs if d not in (".git", "build")]
        files += [os.path.join(top, n) for n in names
                  if n == "CMakeLists.txt" or n.endswith(".cmake")]
    commands = [c for path in sorted(files) for c in cmake_commands(path)]
    lists = {a[0]: a[1:] for name, a in commands if name == "set" and a}
    # The functions that make a program or a DLL: the position of the argument that names it, that
    # parameter, and the target's name in terms of it.
    makers = {}
    function = None
    for name, arguments in commands:
        if name == "function" and arguments:
            function = arguments
        elif name == "endfunction":
            function = None
        elif function and name in ("add_executable", "add_library") and arguments:
            for i, parameter in enumerate(function[1:]):
                if "${" + parameter + "}" in arguments[0]:
                    makers[function[0].lower()] = (i, "${" + parameter + "}", arguments[0])
    # A target whose file is named otherwise (the plug-in's, after the profile) names no file.
    renamed = {a[0] for name, a in commands if name == "set_target_properties" and "OUTPUT_NAME" in a}
    names, loops = set(), {}
    for name, arguments in commands:
        if name == "foreach" and arguments:
            values = arguments[1:]
            if values[:2] == ["IN", "LISTS"]:
                values = [v for key in values[2:] for v in lists.get(key, [])]
            elif values[:2] == ["IN", "ITEMS"]:
                values = values[2:]
            loops[arguments[0]] = values
            continue
        if name == "add_library" and not {"SHARED", "MODULE"} & set(arguments[1:2]):
            continue
        if name in ("add_executable", "add_library") and arguments:
            target = arguments[0]
        elif name in makers and len(arguments) > makers[name][0]:
            position, parameter, form = makers[name]
            target = form.replace(parameter, arguments[position])
        else:
            continue
        if target in renamed:
            continue
        variable = re.search(r"\$\{(\w+)\}", target)
        if variable is None:
            names.add(target)
        elif variable.group(1) in loops:
            names |= {target.replace(variable.group(0), v) for v in loops[variable.group(1)]}
    return names


def check_name(name):
    if not re.fullmatch(r"[A-Za-z0-9][A-Za-z0-9_-]{0,63}", name) or is_device_name(name):
        raise BadInput(
            f"the name {name!r} is not a valid file name here: 1 to 64 letters, digits, '_' and "
            "'-', beginning with a letter or digit, and not a device name such as CON or NUL")
    if name.lower() in SYSTEM_DLLS or SYSTEM_DLL_PATTERN.fullmatch(name):
        raise BadInput(f"the name {name!r} is a Windows system DLL's: the reader would load that "
                       "one instead of the plug-in")
    taken = {n.lower() for n in tree_program_names()}
    if name.lower() in taken:
        raise BadInput(f"the name {name!r} is taken by one of the project's own programs or test "
                       "DLLs, which are built beside the plug-in")


def check_signature(signature):
    if not 1 <= len(signature.encode("utf-8", "surrogateescape")) <= 64 or not printable_ascii(signature):
        raise BadInput(f"the signature {signature!r} must be 1 to 64 printable ASCII bytes")


def check_mask(mask):
    if not mask or not printable_ascii(mask) or any(c in mask for c in '"\\/|<>:;'):
        raise BadInput(
            f"the mask {mask!r} must be one file-name pattern of printable ASCII, such as *.ext")
    if is_device_name(mask):
        raise BadInput(f"the mask {mask!r} names a device ({mask.split('.', 1)[0].upper()}), not "
                       "files: give a pattern such as *.ext")


def language_header_bytes():
    """How much of a language file's beginning the plug-in reads for its two header lines, as
    kit/contract/language_header.h says."""
    header = os.path.join(ROOT, "kit", "contract", "language_header.h")
    with open(header, encoding="utf-8") as f:
        m = re.search(r"kLanguageHeaderBytes = (\d+);", f.read())
    if not m:
        raise BadInput(f"{header} gives no kLanguageHeaderBytes")
    return int(m.group(1))


def shipped_language_names():
    """The language names on the second line of the shipped translations."""
    names = []
    languages = os.path.join(ROOT, "languages")
    for entry in sorted(os.listdir(languages)) if os.path.isdir(languages) else []:
        if entry.lower().endswith(".lng"):
            with open(os.path.join(languages, entry), "rb") as f:
                lines = f.read().split(b"\r\n")
            if len(lines) > 1:
                names.append(lines[1])
    return names


# The title is shown whole in the About dialog's label (225 by 68 pixels in the dialogs' font),
# and every text made from it must fit the reader's text buffers: 64 characters in words of at
# most 20 fit in any letters (20 W's make one line of the label).
LONGEST_TITLE = 64
LONGEST_TITLE_WORD = 20


def check_title(title):
    if not title.strip() or not printable_ascii(title) or '"' in title or "\\" in title:
        raise BadInput(f"the title {title!r} must be printable ASCII, without quotes or backslashes")
    # The title is also the identity line, the first line of every language file: both header
    # lines and their CR LF must lie within the bytes the plug-in reads, for each shipped language.
    longest_name = max([len(n) for n in shipped_language_names()] + [len("English")])
    header_limit = language_header_bytes() - 2 - longest_name - 2
    if len(title) > min(LONGEST_TITLE, header_limit):
        reason = (f"the About dialog shows it whole in a label that holds {LONGEST_TITLE} "
                  "characters of any letters"
                  if LONGEST_TITLE <= header_limit else
                  f"as the identity line of the language files it must leave room for a language "
                  f"name of {longest_name} characters in the {language_header_bytes()} bytes of "
                  f"the header that the plug-in reads")
        raise BadInput(f"the title is {len(title)} characters long: {reason}, so at most "
                       f"{min(LONGEST_TITLE, header_limit)} characters")
    word = max(title.split(), key=len)
    if len(word) > LONGEST_TITLE_WORD:
        raise BadInput(f"the title's word {word!r} has {len(word)} characters: the About dialog "
                       f"breaks the title into lines between words, each of at most "
                       f"{LONGEST_TITLE_WORD} characters")


def check_directory(directory):
    if directory.strip() == "":
        raise BadInput("the directory is empty: give the new project's directory")
    bare = directory.rstrip("/") or directory
    if os.path.basename(bare) in (".", ".."):
        raise BadInput(f"{directory} is no new directory: give the new project's own name")
    if os.path.islink(bare):
        target = os.readlink(bare)
        state = "a symbolic link" if os.path.exists(bare) else "a dangling symbolic link"
        raise BadInput(f"{directory} is {state} (to {target}): give a real directory")
    if os.path.exists(directory) and (not os.path.isdir(directory) or os.listdir(directory)):
        raise BadInput(f"{directory} exists and is not an empty directory")
    parent = os.path.dirname(os.path.abspath(bare))
    if not os.path.isdir(parent):
        raise BadInput(f"{parent} does not exist")
    target = os.path.join(os.path.realpath(parent), os.path.basename(bare))
    root = os.path.realpath(ROOT)
    if os.path.commonpath([target, root]) == root:
        raise BadInput(f"{directory} lies inside the template's tree ({root}): give a directory "
                       "outside it")


def read_profile(path):
    """The values of converter.cmake's set() lines, with CMake's escapes and ${VAR} resolved."""
    values = {}
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    for line in lines:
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
        "CONVERTER_AUTHOR_ADDRESS": author_address(),
    }


def author_address():
    """Where the new converter's users write to its author: the address that git knows, if any
    (./make.sh dist refuses to ship without one)."""
    try:
        done = subprocess.run(["git", "config", "user.email"], capture_output=True, text=True)
    except OSError:
        return ""
    return done.stdout.strip() if done.returncode == 0 else ""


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


def write_golden_values(path, profile):
    """The golden values that the profile gives. The tables' stay as they are: a derivation copies
    the tables unchanged."""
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
    open(path, "w", encoding="utf-8").write(text)


def read_table_values(path):
    """What the Windows tree's table_values program wrote of the option and command tables (one
    KEY=VALUE a line, a key once for each option or command, in order): {key: [values]}."""
    try:
        with open(path, encoding="utf-8", newline="\n") as f:
            lines = f.read().split("\n")
    except OSError as e:
        raise BadInput(f"the tables' values are not there ({e.strerror}: {path})") from e
    values = {}
    for line in lines[:-1]:
        key, _, value = line.partition("=")
        values.setdefault(key, []).append(value)
    return values


def write_golden_tables(path, tables):
    """The golden values of the option and command tables, from read_table_values."""
    lists = {
        "const char\\* const kGoldenOptionNames\\[\\]":
            ", ".join(c_string(n) for n in tables.get("OPTION_NAME", [])),
        "const char\\* const kGoldenDefaultFields\\[\\]":
            ", ".join(c_string(d) for d in tables.get("OPTION_DEFAULT", [])),
        "const int32_t kGoldenCommandIds\\[\\]": ", ".join(tables.get("COMMAND_ID", [])),
    }
    text = open(path, encoding="utf-8").read()
    for key, value in lists.items():
        text = re.sub(rf"({key} = )\{{[^}}]*\}};", lambda m: m.group(1) + "{" + value + "};", text)
    open(path, "w", encoding="utf-8").write(text)


RECORD = b"; English: "
# The mark of an entry that waits for its translator, as lng-check reads it: whatever follows.
MARK = b"; TRANSLATE:"
TRANSLATE = MARK + b" the English text of the new converter"
NEW_TEXT = MARK + b" a new text of the converter, in English"
# The translation an entry had before it was marked for translating again, kept where the
# translator sees it.
EARLIER = b"; Translated before: "


def profile_english(profile):
    """The English of the plug-in's texts that the profile gives, as entries write them."""
    return {
        "1011": profile["CONVERTER_TITLE"],
        "1012": profile["CONVERTER_DESCRIPTION"] + "\\r\\n" + profile["CONVERTER_COPYRIGHT"],
        "1013": profile["CONVERTER_FILE_TYPE"],
        "1060": profile["CONVERTER_MENU"],
        "1061": profile["CONVERTER_ABOUT_COMMAND"],
        "1062": profile["CONVERTER_GOTO_COMMAND"],
    }


def read_plugin_texts(path):
    """Every text of the plug-in, from a file that the workbench's lng-template wrote of the built
    DLL: {identifier: (English text, the comments that say where it shows)}, in the file's order,
    the bytes as the DLL's texts give them."""
    try:
        with open(path, "rb") as f:
            lines = f.read().split(b"\r\n")
    except OSError as e:
        raise BadInput(f"the plug-in's texts are not there ({e.strerror}: {path})") from e
    texts = {}
    comments = []
    for line in lines[2:]:
        if line.startswith(b";"):
            comments.append(line)
            continue
        key, equals, text = line.partition(b"=")
        if equals and key.isdigit():
            uses = [c for c in comments if not c.startswith(RECORD) and not c.startswith(MARK)]
            texts[key.decode("ascii")] = (text, uses)
        comments = []
    if not texts:
        raise BadInput(f"{path} holds none of the plug-in's texts")
    return texts


def entry_key(line):
    """The identifier of an entry line, or None for any other line."""
    key, equals, _ = line.partition(b"=")
    return key.decode("ascii") if equals and key.isdigit() else None


def write_language_files(directory, profile, texts=None):
    """The profile's identity line on each file's first line. Each entry may record the English
    text it translates in a comment line above it (a line that is not an entry is passed over by
    the plug-in). An entry whose record is not the plug-in's English text any more gives way to
    that text, marked for the translator, with its record made true; one whose record still holds
    keeps its translation. The English is `texts` (read_plugin_texts: every text of the built DLL),
    and then each text that a file lacks is put in, marked, where its identifier falls; without
    them it is what the profile gives of the plug-in's texts. Gives, for each file, how many
    entries it marked and how many it put in."""
    if texts is not None:
        english = {key: text for key, (text, _) in texts.items()}
    else:
        english = {key: text.encode("ascii") for key, text in profile_english(profile).items()}
    languages = os.path.join(directory, "languages")
    done = []
    if not os.path.isdir(languages):
        return done
    for entry in sorted(os.listdir(languages)):
        if not entry.lower().endswith(".lng"):
            continue
        path = os.path.join(languages, entry)
        lines = open(path, "rb").read().split(b"\r\n")
        lines[0] = profile["CONVERTER_IDENTITY_LINE"].encode("ascii")
        out = []
        # Where each entry's comments begin in `out`, by identifier, for the texts put in.
        blocks = []
        marked_now = 0
        for i, line in enumerate(lines):
            key = entry_key(line)
            above = len(out)
            while above > 2 and out[above - 1].startswith(b";"):
                above -= 1
            if i >= 2 and key is not None:
                blocks.append((above, key))
            if i < 2 or key not in english:
                out.append(line)
                continue
            text = english[key]
            # The record and the mark among the comment lines directly above the entry.
            comments = out[above:]
            records = [c[len(RECORD):] for c in comments if c.startswith(RECORD)]
            if records and records[0] == text:
                out.append(line)
                continue
            marked = any(c.startswith(MARK) for c in comments)
            kept = [c for c in comments if not c.startswith(RECORD) and not c.startswith(MARK)
                    and not c.startswith(EARLIER)]
            earlier = [c for c in comments if c.startswith(EARLIER)]
            translation = line.split(b"=", 1)[1]
            # An entry already marked holds the English text, not a translation: what it had before
            # stays as it was.
            if not marked and translation and translation != text:
                earlier = [EARLIER + translation]
            out[above:] = kept + earlier + [TRANSLATE, RECORD + text]
            out.append(key.encode() + b"=" + text)
            marked_now += 1
        added = 0
        if texts is not None:
            out, added = with_missing_texts(out, blocks, texts)
        open(path, "wb").write(b"\r\n".join(out))
        done.append((entry, marked_now, added))
    return done


def with_missing_texts(out, blocks, texts):
    """`out` with an entry for each of `texts` that it lacks, marked, with its record and the
    comments that say where it shows, before the first entry of a higher identifier (or after the
    last entry); `blocks` says where each entry's comments begin. Gives it and how many it put
    in."""
    have = {key for _, key in blocks}
    missing = sorted((int(key), key) for key in texts if key not in have)
    if not missing:
        return out, 0
    after_last = max([i + 1 for i, line in enumerate(out) if i >= 2 and entry_key(line)] or [2])
    by_place = {}
    for number, key in missing:
        text, uses = texts[key]
        at = min([at for at, k in blocks if int(k) > number] or [after_last])
        by_place.setdefault(at, []).extend(uses + [NEW_TEXT, RECORD + text,
                                                    key.encode() + b"=" + text])
    result = []
    for i, line in enumerate(out):
        result.extend(by_place.pop(i, []))
        result.append(line)
    result.extend(by_place.pop(len(out), []))
    return result, len(missing)


PICTURES = ("reader-en", "reader-ru", "options-en", "options-ru", "about-en", "about-ru",
            "goto-en", "goto-ru")


def drop_template_pictures(directory):
    """The template's pictures show the template's names; the new project's are rendered anew."""
    for name in PICTURES:
        path = os.path.join(directory, "docs", "pictures", name + ".png")
        if os.path.isfile(path):
            os.remove(path)


def render_pictures(directory):
    """Renders the new converter's dialogs and reader window into DIR/docs/pictures when this
    tree's build has the rendering programs (and so the toolchain and Wine are there): the new DLL
    and its shipped files are built in DIR/build/mingw, as DIR's ./make.sh builds them, and DIR's
    headless Wine prefix is made; both stay for DIR's own builds and tests. The programs learn
    everything from the DLL, so this tree's serve. True when every picture was made."""
    tools = os.path.join(os.environ.get("BUILD_DIR") or os.path.join(ROOT, "build"), "mingw", "bin")
    programs = [os.path.join(tools, p + ".exe") for p in ("render_dialogs", "render_reader")]
    if not all(os.path.isfile(p) for p in programs) or shutil.which("cmake") is None:
        return False
    build = os.path.join(directory, "build")
    steps = [
        ["cmake", "-S", directory, "-B", os.path.join(build, "mingw"),
         "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(directory, "cmake", "mingw-i686.cmake"),
         "-DCMAKE_BUILD_TYPE=Release", "-DWINE_PREFIX=" + os.path.join(build, "wineprefix")],
        ["cmake", "--build", os.path.join(build, "mingw"), "--target", "plugin", "shipped_files",
         "-j", str(min(os.cpu_count() or 1, 8))],
        [os.path.join(directory, "kit", "scripts", "wine.sh"), os.path.join(build, "wineprefix"), "--boot"],
    ]
    print(f"rendering the pictures of the new converter (built for them in {build})")
    for step in steps:
        if subprocess.run(step, capture_output=True).returncode != 0:
            print(f"make.sh new: the pictures were not rendered: {' '.join(step)} failed",
                  file=sys.stderr)
            drop_template_pictures(directory)
            return False
    for program in programs:
        shutil.copy2(program, os.path.join(build, "mingw", "bin"))
    done = subprocess.run([os.path.join(directory, "kit", "pictures", "render_pictures.sh"), build],
                          capture_output=True, text=True, errors="replace")
    made = all(os.path.isfile(os.path.join(directory, "docs", "pictures", p + ".png"))
               for p in PICTURES)
    if done.returncode != 0 or not made:
        print("make.sh new: the pictures were not rendered:\n" + done.stderr[-2000:],
              file=sys.stderr)
        drop_template_pictures(directory)
        return False
    return True


SAMPLES = os.path.join("format", "samples")


def sample_paths(directory):
    samples = os.path.join(directory, SAMPLES)
    names = sorted(os.listdir(samples)) if os.path.isdir(samples) else []
    return [os.path.join(samples, n) for n in names if os.path.isfile(os.path.join(samples, n))]


def begins_with(path, prefix):
    with open(path, "rb") as f:
        return f.read(len(prefix)) == prefix


def documents(directory, profile, quote="`"):
    """The project's documents, named by the file mask, and by the signature only where every
    sample begins with it: a format's signature may sit further in, or be none at all."""
    mask, signature = profile["CONVERTER_FILE_MASK"], profile["CONVERTER_SIGNATURE"]
    samples = sample_paths(directory)
    named = f"files named {quote}{mask}{quote}"
    if samples and all(begins_with(p, signature.encode()) for p in samples):
        return f"{named} that begin with {quote}{signature}{quote}"
    return named


def resign_samples(directory, old, new):
    """Each sample that begins with the old signature begins with the new one instead; the others
    are left as they are."""
    for path in sample_paths(directory):
        if begins_with(path, old):
            with open(path, "rb") as f:
                document = f.read()
            with open(path, "wb") as f:
                f.write(new + document[len(old):])


def interface_section():
    """This tree's README's "The interface on one screen", which holds for every converter made
    from it; empty where there is none."""
    try:
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
            found = re.search(r"^## The interface on one screen\n.*?(?=^## )", f.read(), re.M | re.S)
    except OSError:
        return ""
    return found.group(0) if found else ""


def write_readme(directory, profile, pictures):
    """The new project's README: what the converter is, how to make it its author's, and how to
    build, test, try and ship it."""
    name, title = profile["CONVERTER_NAME"], profile["CONVERTER_TITLE"]
    dll = name + ".dll"
    sample = "sample" + profile["CONVERTER_FILE_MASK"].replace("*", "", 1).replace("*", "").replace(
        "?", "x")
    zip_name = f"dist/{name}-{profile['CONVERTER_VERSION']}.zip"
    if pictures:
        shown = ("| The reader window with the plug-in's menu open | Options |\n|---|---|\n"
                 f"| ![{title} in the reader window](docs/pictures/reader-en.png) | "
                 f"![Options](docs/pictures/options-en.png) |\n\n"
                 "More of its dialogs, in English and in Russian, are in `docs/pictures/`;\n"
                 "`./make.sh pictures` renders them again after a change.")
    else:
        shown = ("The pictures of its dialogs and of the reader window are not made yet: "
                 "`./make.sh pictures` renders them into `docs/pictures/`.")
    intro = textwrap.fill(
        f"`{dll}` is a converter plug-in for the Tarnivel e-book reader, a 32-bit Windows program. "
        f"It opens {profile['CONVERTER_FILE_TYPE']}: {documents(directory, profile)}, "
        "converted into text for the reader. "
        f"It adds the menu \"{profile['CONVERTER_MENU']}\" to the reader, "
        "with an About and a Go-to command and an Options dialog, "
        "and shows its texts in the reader's language through the files in `languages/`.",
        width=100, break_long_words=False, break_on_hyphens=False)
    text = f"""# {name}: {title}

{intro}

{shown}

It was made from a converter template with `./make.sh new`. Everything that names it is said once,
in `converter.cmake`; its format is the folder `format/` (the rule, its examples, its samples).
`./make.sh help` lists every verb.

{interface_section()}## Making it yours

The pages in `docs/` are the template's guide: where they name the template's DLL, signature or
texts, read this project's, which `converter.cmake` gives. In this order:

1. The format, with the first hour of a new format as a checklist: [docs/format.md](docs/format.md).
2. The names and texts in the profile: [docs/profile.md](docs/profile.md).
3. Options and commands: [docs/options-and-commands.md](docs/options-and-commands.md).
4. Translations: [kit/docs/translating.md](kit/docs/translating.md).

Trying it: [kit/docs/workbench.md](kit/docs/workbench.md) and [kit/docs/reader-window.md](kit/docs/reader-window.md).
Building and testing: [docs/building-and-testing.md](docs/building-and-testing.md); the golden values
of the tests: [docs/deriving.md](docs/deriving.md); releases: [kit/docs/releasing.md](kit/docs/releasing.md);
speed: [docs/speed.md](docs/speed.md).

## The two commands

On a Debian machine (as root, or with sudo), each command installs what is missing first:

```sh
./make.sh demo   # build, and run the workbench on the bundled sample
./make.sh test   # build, and run the converter's tests and the kit's checks of its DLL
```

`./make.sh test --all` runs the kit's own tests as well, which the template runs for every change
of the kit. The kit (`kit/`: the workbench, the reader window, the scripts and their tests) came
as one unit from the template, as `kit/ORIGIN` records; `./make.sh kit-update TEMPLATE_DIR`
brings a newer one from a template checkout, says what changed and touches nothing outside `kit/`
(see [docs/deriving.md](docs/deriving.md)).

The DLL lands in `build/mingw/bin/{dll}`, beside the workbench (`workbench.exe`, a stand-in reader
on the command line: `workbench check {dll}` validates every callback) and the reader window.

## Try it in the reader window

`reader.exe`, built beside the DLL, plays the reader for a person: it loads the plug-in, opens a
document with it and runs its menu. Under Linux it needs Wine with a display; a prefix with Wine's
default graphics driver is made once:

```sh
kit/scripts/wine.sh ~/.wine-reader --boot-display
cd build/mingw/bin
../../../kit/scripts/wine.sh ~/.wine-reader ./reader.exe {dll} samples/{sample}
```

Under Xvfb, where no window manager draws captions, run it in Wine's virtual desktop:
`../../../kit/scripts/wine.sh ~/.wine-reader explorer /desktop=reader,1000x700 reader.exe {dll}`.

## Ship it

```sh
./make.sh dist
```

builds the release, runs the workbench's `check` on the DLL with the bundled samples, and only if
it passes writes `{zip_name}`: the DLL, the language files, a read-me for the reader's users and
`SHA256SUMS`. Two builds of one commit give the same bytes. Before the first release, set
the version and the address where users reach you (`CONVERTER_VERSION`,
`CONVERTER_AUTHOR_ADDRESS`) in `converter.cmake`.
"""
    open(os.path.join(directory, "README.md"), "w", encoding="utf-8").write(text)


def name_the_workflow(directory, profile):
    """The forge's workflow, named after the new converter; its steps take everything else from
    the project's own commands."""
    path = os.path.join(directory, ".github", "workflows", "build.yml")
    if not os.path.isfile(path):
        return
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    lines = [f"name: {profile['CONVERTER_NAME']}" if line.startswith("name: ") else line
             for line in lines]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def template_files():
    """The files of this tree that a new project takes: what git tracks and what it would track
    (as they stand in the work tree), or everything but the build tree where this is no git
    checkout."""
    try:
        listed = subprocess.run(["git", "-C", ROOT, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], check=True,
                                capture_output=True).stdout.decode("utf-8", "surrogateescape")
        # Files only: a nested repository is listed as its directory, and is no part of the tree.
        return [f for f in listed.split("\0") if f and os.path.isfile(os.path.join(ROOT, f))]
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


def pin_golden_values(tables_path, texts_path):
    """./make.sh golden: the golden values of the tests pinned from this tree's own profile and
    from what its build wrote of its tables (`tables_path`); the translations of the plug-in's
    texts that changed marked for the translator, and each text a language file lacks put in it,
    marked, from what the workbench's lng-template wrote of the built DLL (`texts_path`)."""
    profile = read_profile(os.path.join(ROOT, "converter.cmake"))
    tables = read_table_values(tables_path)
    texts = read_plugin_texts(texts_path)
    golden = os.path.join(ROOT, "tests", "golden", "golden_values.h")
    write_golden_values(golden, profile)
    write_golden_tables(golden, tables)
    done = write_language_files(ROOT, profile, texts)
    print(f"pinned the golden values of {profile['CONVERTER_NAME']}.dll in tests/golden/golden_values.h")
    for name, marked, added in done:
        print(f"languages/{name}: {marked} entries marked for translating again, {added} put in "
              f"for texts it lacked (of the plug-in's {len(texts)})")
    return 0


def usual_directory_mode():
    """The mode a directory made by the user gets: everything, less the umask."""
    umask = os.umask(0)
    os.umask(umask)
    return 0o777 & ~umask


def make_project(directory, name, signature, mask, title):
    """Makes the project and gives its profile; `signature` None keeps this tree's signature and
    its samples as they are."""
    old = read_profile(os.path.join(ROOT, "converter.cmake"))
    profile = new_profile(name, old["CONVERTER_SIGNATURE"] if signature is None else signature,
                          mask, title)
    # Everything is made in a directory beside DIR and moved into place once complete. An empty
    # DIR that is there already keeps its mode; a new one gets the user's usual mode.
    bare = directory.rstrip("/") or directory
    mode = os.stat(bare).st_mode & 0o7777 if os.path.isdir(bare) else usual_directory_mode()
    parent = os.path.dirname(os.path.abspath(bare))
    staging = tempfile.mkdtemp(prefix=".new-converter-", dir=parent)
    try:
        for relative in template_files():
            target = os.path.join(staging, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, relative), target)
        write_profile(os.path.join(staging, "converter.cmake"), profile)
        # The kit comes as one unit, with what came recorded for ./make.sh kit-update.
        kit = os.path.join(staging, kit_update.KIT)
        with open(os.path.join(kit, kit_update.ORIGIN), "w", encoding="utf-8",
                  errors="surrogateescape", newline="\n") as f:
            f.write(kit_update.origin_text(ROOT, kit_update.kit_version(ROOT),
                                           kit_update.kit_files(ROOT), kit))
        if signature is not None:
            resign_samples(staging, old["CONVERTER_SIGNATURE"].encode(), signature.encode())
        golden = os.path.join(staging, "tests", "golden", "golden_values.h")
        if os.path.isfile(golden):
            write_golden_values(golden, profile)
        write_language_files(staging, profile)
        name_the_workflow(staging, profile)
        drop_template_pictures(staging)
        write_readme(staging, profile, pictures=False)
        os.chmod(staging, mode)
        if os.path.isdir(bare):
            os.rmdir(bare)
        os.rename(staging, bare)
    except BaseException:
        shutil.rmtree(staging, ignore_errors=True)
        raise
    # The project is complete without its pictures; they are rendered in place, where its build
    # tree and prefix stay for later, and the README shows them when they are there.
    if render_pictures(directory):
        write_readme(directory, profile, pictures=True)
    git_init(directory, name)
    return profile


def failure_reason(error):
    """A failure of the system or of a program, in one line."""
    if isinstance(error, subprocess.CalledProcessError):
        output = (error.stderr or b"").decode("utf-8", "replace").strip().splitlines()
        return f"{' '.join(error.cmd)} failed" + (f": {output[-1]}" if output else "")
    if isinstance(error, OSError) and error.strerror:
        where = f" {error.filename}" if error.filename else ""
        return f"{error.strerror}{where}"
    return f"{type(error).__name__}: {error}"


def say(text):
    """Prints to standard error whatever bytes the text holds (arguments need not be UTF-8)."""
    sys.stderr.buffer.write(text.encode("utf-8", "surrogateescape") + b"\n")
    sys.stderr.flush()


def main(argv):
    pinning = len(argv) == 3 and argv[0] == "--pin-golden"
    command = "make.sh golden" if pinning else "make.sh new"
    try:
        if pinning:
            return pin_golden_values(argv[1], argv[2])
        directory, options = parse_arguments(argv)
        name = options["--name"]
        check_name(name)
        signature = options["--signature"]
        if signature is not None:
            check_signature(signature)
        mask = options["--mask"] if options["--mask"] is not None else f"*.{name}"
        check_mask(mask)
        title = options["--title"] if options["--title"] is not None else f"{name} converter"
        try:
            check_title(title)
        except BadInput as e:
            given = options["--title"] is not None
            raise BadInput(f"{e}" + ("" if given else " (the title made from the name: give --title)"))
        check_directory(directory)
        made = documents(directory, make_project(directory, name, signature, mask, title), "'")
    except BadInput as e:
        say(f"{command}: {e}")
        return 2
    except KeyboardInterrupt:
        say(f"{command}: interrupted")
        return 2
    except Exception as e:  # noqa: BLE001  (whatever went wrong is told in one line)
        say(f"{command}: {failure_reason(e)}")
        return 2
    print(f"made {directory}: {name}.dll converts {made}")
    print(f"next: cd {shlex.quote(directory)} && ./make.sh test")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
