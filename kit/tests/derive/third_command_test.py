#!/usr/bin/env python3
"""A command is a row: in a copy of this tree, a third command with a dialog of its own is added
as docs/options-and-commands.md says (its row in the command table, its dialog's file with its
text table in the header beside it, its identifiers, its dialog template and its two strings, the
caption's written from the title the profile already gives, and the two texts in English in the
shipped translations) and nothing else is edited. The copy's DLL builds, and this tree's workbench
passes it with check and its translations with lng-check, opens the new command by its number, says which dialog template it came
from and the position it chose, no longer lists its number as free, and lng-template labels its
texts with its own template's, although its controls are the About dialog's. The command's number
is the first free one after the table's last that `workbench info` gives for this tree's DLL,
with the one after it for the dialog's label.

    third_command_test.py ROOT TOOLCHAIN_FILE WINE_SH PREFIX WORKBENCH DLL
"""
import os
import re
import shutil
import sys
import unittest

sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scratch  # noqa: E402  (folders that go, and what ran in them stopped, on every path)

ROOT, TOOLCHAIN, WINE_SH, PREFIX, WORKBENCH, DLL = sys.argv[1:7]
sys.path.insert(0, os.path.join(ROOT, "kit", "scripts"))
import new_converter  # noqa: E402  (the tree's files and its profile)

# The new command's two files, as an author writes them.
COMMAND_FILES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "third_command")
TITLE = new_converter.read_profile(os.path.join(ROOT, "converter.cmake"))["CONVERTER_TITLE"]
LABEL = "Go to the end of the text?"
# What lng-template writes above every entry it writes, for the translator.
MARK = "; TRANSLATE: the plug-in's English text\r\n"
# The About dialog's static text has this identifier too, so the new dialog has its controls.
TEXT_CONTROL = 1100

DIALOG = f"""IDD_TO_END DIALOG 50, 50, 180, 50
STYLE DIALOG_STYLE
EXSTYLE WS_EX_DLGMODALFRAME
CAPTION "To the end"
FONT 8, "MS Sans Serif"
BEGIN
  CONTROL "{LABEL}", IDC_TO_END_TEXT, STATIC_CLASS, CHILD | SS_LEFT, 6, 6, 168, 16
  CONTROL "OK", IDOK, BUTTON_CLASS, CHILD | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER, 64, 30, 50, 14
END

"""
STRINGS = f"""  IDS_TO_END_CAPTION "To the end in " CONVERTER_TITLE
  IDS_TO_END_TEXT "{LABEL}"
"""


def workbench(*args):
    """The workbench's run, its output as it wrote it (CR LF where it writes a language file)."""
    done = scratch.run([WINE_SH, PREFIX, WORKBENCH, *args])
    done.stdout = done.stdout.decode("utf-8", "replace")
    done.stderr = done.stderr.decode("utf-8", "replace")
    return done


def free_numbers(info):
    """The runs of `workbench info`'s line of free command numbers, as (first, last)."""
    line = re.search(r"^free numbers +(.*)$", info, re.M).group(1)
    runs = []
    for run in line.split(", "):
        first, _, last = run.partition(" to ")
        runs.append((int(first), int(last or first)))
    return runs


def edit(path, pattern, replacement):
    """Replaces the one match of `pattern` in the file at `path`."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text, count = re.subn(pattern, replacement, text, count=1, flags=re.S | re.M)
    if count != 1:
        raise AssertionError(f"{path}: nothing matches {pattern!r}")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def text_id_offset(texts):
    """How far a text's string lies from its number, from `workbench texts`' first line."""
    number, text_id = re.search(r"^(\d+) +(\d+) +built-in", texts, re.M).groups()
    return int(text_id) - int(number)


def add_the_command(tree, number, offset):
    """The third command, as the page says: the files in ui/, the row and its number in the
    command table, the identifiers in res/resource.h, the template and the strings in
    res/plugin.rc. Gives the dialog template's identifier."""
    for name in os.listdir(COMMAND_FILES):
        shutil.copy(os.path.join(COMMAND_FILES, name), os.path.join(tree, "ui", name))
    table = os.path.join(tree, "ui", "command_table.h")
    edit(table, r'(#include "ui/[^"]+"\n)(?!#include "ui/)', r'\1#include "ui/to_end_dialog.h"\n')
    edit(table, r"(const int32_t k\w+CommandId = \d+;\n)(?!const int32_t k\w+CommandId)",
         rf"\1const int32_t kToEndCommandId = {number};\n")
    edit(table, r"(kCommandTable\[\] = \{.*?)(\n\};)",
         r"\1\n    {kToEndCommandId, ShowToEnd, ToEndDialogTexts},\2")
    resources = os.path.join(tree, "res", "resource.h")
    with open(resources, encoding="utf-8") as f:
        dialog_id = max(int(n) for n in re.findall(r"#define IDD_\w+ (\d+)", f.read())) + 1
    edit(resources, r"(#define IDD_\w+ \d+\n)(?!#define IDD_)",
         rf"\1#define IDD_TO_END {dialog_id}\n")
    edit(resources, r"(\n#endif)",
         f"\n// Controls of the To-the-end dialog (OK is IDOK).\n"
         f"#define IDC_TO_END_TEXT {TEXT_CONTROL}\n"
         f"#define IDS_TO_END_CAPTION {number + offset}\n"
         f"#define IDS_TO_END_TEXT {number + 1 + offset}\n" + r"\1")
    script = os.path.join(tree, "res", "plugin.rc")
    edit(script, r"^(// The built-in interface language)", DIALOG.replace("\\", "\\\\") + r"\1")
    edit(script, r"^(STRINGTABLE\nBEGIN\n)", r"\1" + STRINGS)
    # The shipped translations: the two texts in English, with their records, as lng-template
    # writes them, until a translator comes.
    languages = os.path.join(tree, "languages")
    for name in os.listdir(languages):
        if name.endswith(".lng"):
            with open(os.path.join(languages, name), "ab") as f:
                for text_id, text in ((number + offset, f"To the end in {TITLE}"),
                                      (number + 1 + offset, LABEL)):
                    f.write(f"; English: {text}\r\n{text_id}={text}\r\n".encode("ascii"))
    return dialog_id


class ThirdCommand(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = scratch.Scratch("third-command-")
        cls.addClassCleanup(cls.scratch.remove)
        info = workbench("info", DLL)
        if info.returncode != 0:
            raise AssertionError("workbench info failed:\n" + info.stdout + info.stderr)
        cls.free_before = free_numbers(info.stdout)
        last = max(int(n) for n in re.findall(r"^command (\d+) ", info.stdout, re.M))
        # The first free number after the last command whose next number is free too.
        cls.number = next(max(first, last + 1) for first, end in cls.free_before
                          if end > max(first, last + 1))
        tree = cls.scratch.at("tree")
        for relative in new_converter.template_files():
            os.makedirs(os.path.dirname(os.path.join(tree, relative)), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, relative), os.path.join(tree, relative))
        cls.offset = text_id_offset(workbench("texts", DLL).stdout)
        cls.dialog_id = add_the_command(tree, cls.number, cls.offset)
        # The DLL and its shipped files only, which keeps the test short: the page has
        # ./make.sh golden pin the new command, after which the copy's black-box tests take it
        # in; the kit's checks of its DLL are this tree's workbench's.
        windows = cls.scratch.at("build")
        cls.steps = []
        for step in (["cmake", "-S", tree, "-B", windows, f"-DCMAKE_TOOLCHAIN_FILE={TOOLCHAIN}",
                      "-DCMAKE_BUILD_TYPE=Release", f"-DWINE_PREFIX={PREFIX}"],
                     ["cmake", "--build", windows, "-j", str(len(os.sched_getaffinity(0))),
                      "--target", "plugin", "shipped_files"]):
            done = scratch.run(step, text=True, errors="replace")
            cls.steps.append((" ".join(step), done))
            if done.returncode != 0:
                break
        cls.dll = os.path.join(windows, "bin", os.path.basename(DLL))

    def test_the_copy_builds(self):
        for command, done in self.steps:
            self.assertEqual(done.returncode, 0,
                             command + " failed:\n" + done.stdout[-6000:] + done.stderr[-3000:])
        self.assertEqual(len(self.steps), 2)

    # The kit's checks of the copy's DLL, by this tree's workbench: building the copy's own kit
    # would only build this tree's again.
    def test_the_kits_checks_pass_on_the_copys_dll(self):
        check = workbench("check", self.dll)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        languages = os.path.join(os.path.dirname(self.dll), "languages")
        translations = workbench("lng-check", self.dll, languages)
        self.assertEqual(translations.returncode, 0, translations.stdout + translations.stderr)

    def test_the_command_opens_by_its_number_from_its_own_template(self):
        run = workbench("command", self.dll, str(self.number), "--press", "ok")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn(f"dialog        dialog of command {self.number}\n"
                      f"template      {self.dialog_id}\n"
                      f"caption       \"To the end in {TITLE}\"\n", run.stdout)
        self.assertRegex(run.stdout, rf"\ncontrol {TEXT_CONTROL} +Static +\"{re.escape(LABEL)}\"\n")
        # OK chose the end of the last text, none yet.
        self.assertIn("result        2\ngoto_position 0 -> 0\n", run.stdout)
        escaped = workbench("command", self.dll, str(self.number), "--press", "cancel")
        self.assertIn("result        0\n", escaped.stdout)
        self.assertNotIn("goto_position", escaped.stdout)

    def test_info_lists_it_and_its_numbers_are_taken(self):
        run = workbench("info", self.dll)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn(f"command {self.number}    \"To the end in {TITLE}\"", run.stdout)
        free = free_numbers(run.stdout)
        for number in (self.number, self.number + 1):
            self.assertFalse(any(first <= number <= last for first, last in free), run.stdout)
        # Nothing else was taken.
        self.assertEqual(sum(last - first + 1 for first, last in self.free_before),
                         sum(last - first + 1 for first, last in free) + 2)

    def test_its_texts_are_labelled_with_its_own_dialog(self):
        run = workbench("lng-template", self.dll, "Newish")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        caption, label = self.number + self.offset, self.number + 1 + self.offset
        for entry in (f"; the menu's command {self.number}\r\n"
                      f"; dialog of command {self.number}: the caption\r\n"
                      f"{MARK}; English: To the end in {TITLE}\r\n"
                      f"{caption}=To the end in {TITLE}\r\n",
                      f"; dialog of command {self.number}: the static text {TEXT_CONTROL} "
                      f"\"{LABEL}\"\r\n{MARK}; English: {LABEL}\r\n{label}={LABEL}\r\n"):
            self.assertIn(entry, run.stdout)
        self.assertNotIn(f"; dialog of command {self.number}: the static text {TEXT_CONTROL} "
                         f"\"{TITLE}\"", run.stdout)


if __name__ == "__main__":
    scratch.main()
