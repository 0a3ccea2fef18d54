#!/usr/bin/env python3
"""Derives a converter from this tree with ./make.sh new, builds its DLL, and checks it with this
tree's workbench: the new name and mask in the descriptor, its samples claimed (and, where the
format's documents begin with the profile's signature, a new one given and this tree's refused),
`check` passing on the derived samples, nothing of this tree's names left in the DLL's bytes, and
translations that know their source: current after the derivation, stale after a rename by hand in
the profile, and marked for the translator by ./make.sh golden, which puts in, marked, a text of
the DLL that a translation lacks and pins the golden values of the tables again from what the
project's build writes of them. The new project speaks of itself:
its README, its pictures and its release zip carry its own names. Then a format of the shape real
e-book formats have (record_format/ beside this file: a header with its type and creator in the
middle, a record list, records compressed each on its own with zlib, the plain rule only) takes
the place of a derived project's format folder, and with no other file edited the derived
project's tests of the format and the converter pass, `check` passes on its DLL, its samples give
the texts they were written with and a damaged one is refused.

    derive_test.py ROOT WINE_SH PREFIX WORKBENCH TOOLCHAIN_FILE
"""
import os
import hashlib
import importlib.util
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

ROOT, WINE_SH, PREFIX, WORKBENCH, TOOLCHAIN = sys.argv[1:6]
sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.join(ROOT, "kit", "scripts"))
import doc_links  # noqa: E402  (the rule for the pages' links that this tree is held to)
import new_converter  # noqa: E402  (the derivation command's own profile reader)

TEMPLATE = new_converter.read_profile(os.path.join(ROOT, "converter.cmake"))


def different(candidates, taken):
    """The first candidate that shares no letters-and-digits run with `taken`."""
    for candidate in candidates:
        if not any(word.lower() in candidate.lower() for word in words(taken)):
            return candidate
    raise AssertionError(f"no candidate differs from {taken!r}")


def words(text):
    return [w for w in re.findall(r"[A-Za-z0-9]+", text) if len(w) >= 3]


def template_words(project):
    """What names this tree's converter and its format, and nothing of the reader's, as
    (word, profile key): a word that the derived project's own texts hold too (a signature's
    "doc" in "documents") tells nothing."""
    texts = " ".join(new_converter.read_profile(os.path.join(project, "converter.cmake")).values())
    return sorted({(w.lower(), key) for key in renamed_keys() for w in words(TEMPLATE[key])
                   if w.lower() not in texts.lower()})


def renamed_keys():
    """The profile's values that the derivation gives anew."""
    return ("CONVERTER_NAME", "CONVERTER_FILE_MASK") + (("CONVERTER_SIGNATURE",) if SIGNED else ())


def samples_begin_with(folder, signature):
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            if not f.read().startswith(signature.encode()):
                return False
    return bool(names)


# Where this tree's samples begin with its signature, the derivation gives a new one and the
# documents follow it; a format whose signature lies elsewhere (or that has none of the profile's)
# keeps the profile's, and what is said here of signatures is passed over.
SIGNED = samples_begin_with(os.path.join(ROOT, "format", "samples"), TEMPLATE["CONVERTER_SIGNATURE"])
UNSIGNED = ("this tree's samples do not begin with the profile's signature "
            f"({TEMPLATE['CONVERTER_SIGNATURE']!r}): its format keeps the signature elsewhere, and "
            "a derivation keeps the profile's")
NAME = different(["qxzconv", "vyvconv"], TEMPLATE["CONVERTER_NAME"])
SIGNATURE = (different(["<<QXZ-doc>>", "<<VYV-text>>"], TEMPLATE["CONVERTER_SIGNATURE"]) if SIGNED
             else TEMPLATE["CONVERTER_SIGNATURE"])
MASK = "*." + NAME[:3]
TITLE = NAME[:3].upper() + " test converter"
ADDRESS = NAME + "-author@example.org"
# This tree's build, whose programs render the new converter's pictures.
TEMPLATE_BUILD = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(WORKBENCH))))
RENDERERS = [os.path.join(os.path.dirname(WORKBENCH), p + ".exe")
             for p in ("render_dialogs", "render_reader")]
PICTURES = ("reader-en", "reader-ru", "options-en", "options-ru", "about-en", "about-ru", "goto-en",
            "goto-ru")


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, errors="replace", **kwargs)


def workbench(*args):
    return run([WINE_SH, PREFIX, WORKBENCH, *args])


def derive(directory, template_build):
    """./make.sh new into `directory`, with this tree's build at `template_build` (where the
    pictures are rendered from, if it has the programs). The author's address comes from git, as
    on an author's machine."""
    env = dict(os.environ, BUILD_DIR=template_build, GIT_CONFIG_COUNT="1",
               GIT_CONFIG_KEY_0="user.email", GIT_CONFIG_VALUE_0=ADDRESS)
    signature = ["--signature", SIGNATURE] if SIGNED else []
    made = run([os.path.join(ROOT, "make.sh"), "new", directory, "--name", NAME, *signature,
                "--mask", MASK, "--title", TITLE], env=env)
    if made.returncode != 0:
        raise AssertionError("make.sh new failed:\n" + made.stdout + made.stderr)
    return made


def scratch_folder(test_class, prefix):
    """A temporary folder that is removed when the class is done, also when its setUpClass fails
    (which skips tearDownClass); a Wine server that a derived project's build started in its own
    prefix there is stopped first."""
    scratch = tempfile.mkdtemp(prefix=prefix)

    def clean_up():
        for top, dirs, _ in os.walk(scratch):
            if "wineprefix" in dirs:
                run([WINE_SH, os.path.join(top, "wineprefix"), "--stop"])
                dirs.remove("wineprefix")
        shutil.rmtree(scratch, ignore_errors=True)

    test_class.addClassCleanup(clean_up)
    return scratch


def golden_tables(path):
    """The golden values of the option and command tables in `path`, as their lines stand."""
    with open(path, encoding="utf-8") as f:
        return re.findall(r"^const .*kGolden(?:OptionNames|DefaultFields|CommandIds).*$", f.read(), re.M)


def samples(dll):
    """The sample documents beside the DLL, as the build placed them: (name, bytes)."""
    folder = os.path.join(os.path.dirname(dll), "samples")
    found = []
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            found.append((name, f.read()))
    return found


def probe(dll, path):
    """The probe's result for the document at `path`: "-2" claimed, "-1" declined."""
    done = workbench("probe", dll, path)
    if done.returncode != 0:
        raise AssertionError(f"workbench probe {path} failed:\n" + done.stdout + done.stderr)
    return re.match(r"result +(-?\d+) ", done.stdout).group(1)


class Derivation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A path with spaces, as a user's may have: the build and the tools must take it.
        cls.scratch = scratch_folder(cls, "derive with spaces-")
        cls.project = os.path.join(cls.scratch, NAME)
        cls.made = derive(cls.project, TEMPLATE_BUILD)
        # The tree that make.sh new built for the pictures, as the project's make.sh builds it.
        build = os.path.join(cls.project, "build", "mingw")
        cls.build = build
        for step in (["cmake", "-S", cls.project, "-B", build, f"-DCMAKE_TOOLCHAIN_FILE={TOOLCHAIN}",
                      "-DCMAKE_BUILD_TYPE=Release"],
                     ["cmake", "--build", build, "--target", "plugin", "shipped_files", "-j", "4"]):
            done = run(step)
            if done.returncode != 0:
                raise AssertionError(" ".join(step) + " failed:\n" + done.stdout + done.stderr)
        cls.build = build
        cls.dll = os.path.join(build, "bin", NAME + ".dll")

    @classmethod
    def rebuild(cls):
        done = run(["cmake", "--build", cls.build, "--target", "plugin", "shipped_files", "-j", "4"])
        if done.returncode != 0:
            raise AssertionError("rebuild failed:\n" + done.stdout + done.stderr)

    def lng_check(self):
        languages = os.path.join(os.path.dirname(self.dll), "languages")
        return workbench("lng-check", self.dll, languages).stdout

    def test_info_shows_the_new_name_and_mask(self):
        info = workbench("info", self.dll)
        self.assertEqual(info.returncode, 0, info.stdout + info.stderr)
        self.assertRegex(info.stdout, r'\nname +"' + re.escape(TITLE) + '"\n')
        self.assertRegex(info.stdout, r'\nfile mask +"' + re.escape(MASK) + '"\n')

    def test_probe_claims_the_derived_samples(self):
        found = samples(self.dll)
        self.assertTrue(found)
        for name, _ in found:
            self.assertEqual(probe(self.dll, os.path.join(os.path.dirname(self.dll), "samples", name)),
                             "-2", name)

    # The derived samples begin with the new signature; with this tree's instead, the probe
    # declines them.
    def test_probe_declines_the_template_signature(self):
        if not SIGNED:
            self.skipTest(UNSIGNED)
        old, new = TEMPLATE["CONVERTER_SIGNATURE"].encode(), SIGNATURE.encode()
        for name, data in samples(self.dll):
            self.assertTrue(data.startswith(new), f"{name} does not begin with {new!r}")
            document = os.path.join(self.scratch, "old signature " + name)
            with open(document, "wb") as f:
                f.write(old + data[len(new):])
            self.assertEqual(probe(self.dll, document), "-1", name)

    def test_check_passes_on_the_derived_samples(self):
        folder = os.path.join(os.path.dirname(self.dll), "samples")
        self.assertTrue(os.listdir(folder))
        check = workbench("check", self.dll, "--samples", folder)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertRegex(check.stdout, r"\n(\d+) checks: \1 passed, 0 failed\n")
        self.assertNotIn("passed over", check.stdout)

    def test_nothing_of_the_template_names_is_left_in_the_dll(self):
        with open(self.dll, "rb") as f:
            data = f.read().lower()
        for word, key in template_words(self.project):
            # Resource texts are stored in UTF-16.
            for form in (word.encode(), word.encode("utf-16-le")):
                self.assertNotIn(form, data, f"{word} from {key}")

    def translations(self):
        """The language files the derived project ships: as many as this tree's languages/ has."""
        folder = os.path.join(self.project, "languages")
        return sorted(n for n in os.listdir(folder) if n.lower().endswith(".lng"))

    def translation(self, name):
        with open(os.path.join(self.project, "languages", name), "rb") as f:
            return f.read()

    def test_shipped_translations_record_the_derived_texts(self):
        report = self.lng_check()
        self.assertNotIn("stale", report)
        # Texts that the template's translations do not have yet are not translated yet, which is
        # no fault; nothing else is found.
        self.assertRegex(report, rf"\n{len(self.translations())} files checked: 0 errors, "
                                 r"0 warnings\r?\n")
        # The profile's texts that the derivation changed wait for their translator, marked, and
        # lng-check counts every one of them as not translated yet.
        for name in self.translations():
            marks = self.translation(name).count(b"\r\n; TRANSLATE:")
            self.assertGreater(marks, 0, name)
            counted = re.search(rf"\\{re.escape(name)}: [^\r\n]*: (\d+) of (\d+) entries "
                                r"translated(?:; (\d+) not yet)?\r?\n", report)
            self.assertTrue(counted, report)
            self.assertEqual(int(counted.group(2)) - int(counted.group(1)), marks, report)

    # Named to run last: it renames the derived converter's menu in its profile.
    def test_zz_a_rename_by_hand_makes_the_translations_stale_until_golden_marks_them(self):
        profile = os.path.join(self.project, "converter.cmake")
        with open(profile, encoding="utf-8") as f:
            text = f.read()
        menu = new_converter.read_profile(profile)["CONVERTER_MENU"]
        renamed = "Renamed menu of " + NAME
        with open(profile, "w", encoding="utf-8") as f:
            f.write(text.replace(f'set(CONVERTER_MENU "{menu}")', f'set(CONVERTER_MENU "{renamed}")'))
        self.rebuild()
        report = self.lng_check()
        stale = (f'warning: stale: the entry for 1060 translates "{menu}", but the plug-in\'s '
                 f'English text is now "{renamed}"')
        # Stale in every translation that has an entry for the menu.
        translating = [n for n in self.translations() if b"\r\n1060=" in self.translation(n)]
        self.assertTrue(translating)
        self.assertEqual(report.count(stale), len(translating), report)
        self.assertEqual(report.count("stale"), len(translating), report)

        # The derivation copied the tables' golden values as they were. Made stale here, as a
        # change of the tables by hand leaves them, they are pinned again from what the project's
        # build writes of its tables, which are this tree's.
        tables = self.golden_tables()
        self.assertEqual(tables, golden_tables(os.path.join(ROOT, "tests", "golden", "golden_values.h")))
        path = os.path.join(self.project, "tests", "golden", "golden_values.h")
        with open(path, encoding="utf-8") as f:
            text = re.sub(r"(kGolden(?:OptionNames|DefaultFields)\[\] = )\{[^}]*\}", r'\1{"stale"}',
                          f.read())
        with open(path, "w", encoding="utf-8") as f:
            f.write(re.sub(r"(kGoldenCommandIds\[\] = )\{[^}]*\}", r"\g<1>{99}", text))
        self.assertNotEqual(self.golden_tables(), tables)
        # A text of the plug-in that a translation lacks, as a new option's label or a new
        # command's texts leave every file: not translated yet, and no fault, until golden puts
        # it in with the English text that the built DLL has (this tree's record of it, which
        # lng-check holds true), marked for the translator.
        profile_texts = new_converter.profile_english(new_converter.read_profile(profile))
        lacking = {}
        for name in translating:
            data = self.translation(name)
            keys = [k.decode() for k in re.findall(rb"\r\n(\d+)=", data) if k.decode() not in
                    profile_texts]
            key = keys[-1]
            lacking[name] = key
            with open(os.path.join(self.project, "languages", name), "wb") as f:
                f.write(re.sub(rb"(?<=\r\n)(?:; [^\r]*\r\n)*" + key.encode() + rb"=[^\r]*\r\n",
                               b"", data, count=1))
        self.rebuild()
        report = self.lng_check()
        self.assertEqual(report.count(": warning: "), len(translating), report)
        self.assertEqual(report.count("stale"), len(translating), report)
        for name, key in lacking.items():
            self.assertRegex(report, rf"\\{re.escape(name)}: not translated: no entry for {key} ")
        # The project's own build: the one that this tree's test command names is this tree's.
        golden = run([os.path.join(self.project, "make.sh"), "golden"],
                     env=dict(os.environ, BUILD_DIR=os.path.join(self.project, "build")))
        self.assertEqual(golden.returncode, 0, golden.stdout + golden.stderr)
        self.assertEqual(self.golden_tables(), tables)
        self.assertIn(f"const char kGoldenMenu[] = {new_converter.c_string(renamed)};",
                      self.read("tests", "golden", "golden_values.h"))
        self.rebuild()
        report = self.lng_check()
        self.assertNotIn("stale", report)
        for name in translating:
            shipped = self.translation(name).decode("latin-1")
            # This tree's translation, which the derivation marked for translating again, is
            # still there for the translator to see; where this tree's entry is itself marked for
            # translating (this tree was derived too), its own earlier translation is.
            with open(os.path.join(ROOT, "languages", name), "rb") as f:
                entry = re.search(rb"((?:; [^\r]*\r\n)*)1060=([^\r]*)\r\n", f.read())
            before = entry and entry.group(2).decode("latin-1")
            if entry and b"; TRANSLATE:" in entry.group(1):
                earlier = re.search(rb"; Translated before: ([^\r]*)\r\n", entry.group(1))
                before = earlier and earlier.group(1).decode("latin-1")
            if before and before != menu:
                self.assertIn(f"; Translated before: {before}\r\n", shipped)
            self.assertIn("; TRANSLATE: the English text of the new converter\r\n"
                          f"; English: {renamed}\r\n1060={renamed}\r\n", shipped)
            key = lacking[name]
            with open(os.path.join(ROOT, "languages", name), "rb") as f:
                english = re.search(rb"; English: ([^\r]*)\r\n" + key.encode() + b"=",
                                    f.read()).group(1).decode("latin-1")
            self.assertIn("; TRANSLATE: a new text of the converter, in English\r\n"
                          f"; English: {english}\r\n{key}={english}\r\n", shipped)
            self.assertNotRegex(report, rf"\\{re.escape(name)}: not translated: no entry ")


    def read(self, *path):
        with open(os.path.join(self.project, *path), encoding="utf-8") as f:
            return f.read()

    def golden_tables(self):
        return golden_tables(os.path.join(self.project, "tests", "golden", "golden_values.h"))

    def test_readme_speaks_of_the_new_converter_and_points_to_the_pages(self):
        readme = self.read("README.md")
        self.assertTrue(readme.startswith(f"# {NAME}: {TITLE}\n"), readme[:200])
        # The documents are named by their signature only where they begin with it.
        for text in (NAME + ".dll", MASK, *([SIGNATURE] if SIGNED else []), "./make.sh test",
                     "./make.sh dist", "reader.exe", "(docs/format.md)", "Tarnivel_Plugin_Entry"):
            self.assertIn(text, readme)
        for word, key in template_words(self.project):
            self.assertNotIn(word, readme.lower(), key)
        # The pages come along as the template has them, with every link of theirs and of the
        # README's pointing at a file, and a heading, of the new project.
        self.assertIn("./make.sh new", self.read("docs", "deriving.md"))
        self.assertFalse(os.path.exists(os.path.join(self.project, "docs", "AUTHORS-GUIDE.md")))
        self.assertIn("docs/format.md", doc_links.pages(self.project))
        self.assertEqual(doc_links.broken_links(self.project), [])

    def test_pictures_show_the_new_converter(self):
        if not all(os.path.isfile(p) for p in RENDERERS):
            self.skipTest("this tree's build has no rendering programs")
        # A project derived from a template that was not built has no pictures of that template.
        if not all(os.path.isfile(os.path.join(ROOT, "docs", "pictures", name + ".png"))
                   for name in PICTURES):
            self.skipTest("the template's pictures were left out: run ./make.sh pictures first")
        for name in PICTURES:
            with open(os.path.join(self.project, "docs", "pictures", name + ".png"), "rb") as f:
                picture = f.read()
            with open(os.path.join(ROOT, "docs", "pictures", name + ".png"), "rb") as f:
                template = f.read()
            # The reader's menu and the About dialog show the converter's title by the contract.
            if name.startswith(("reader-", "about-")):
                self.assertFalse(picture == template, f"{name}.png shows the template")
        self.assertIn("](docs/pictures/reader-en.png)", self.read("README.md"))

    def test_the_derivation_is_committed_whole(self):
        status = run(["git", "-C", self.project, "status", "--porcelain"])
        self.assertEqual(status.returncode, 0, status.stderr)
        self.assertEqual(status.stdout, "", "the derivation left files out of its commit")

    def test_forge_workflow_carries_the_new_name_and_lints_clean(self):
        workflow = os.path.join(self.project, ".github", "workflows", "build.yml")
        self.assertIn(f"\nname: {NAME}\n", self.read(".github", "workflows", "build.yml"))
        lint = run(["node", os.path.join(self.project, "kit", "scripts", "lint_workflows.cjs"), workflow],
                   env=dict(os.environ, NODE_PATH=os.path.join(TEMPLATE_BUILD, "npm", "node_modules")))
        self.assertEqual(lint.returncode, 0, lint.stdout + lint.stderr)

    def test_release_carries_the_new_names(self):
        out = os.path.join(self.scratch, "dist")
        done = run([sys.executable, os.path.join(self.project, "kit", "scripts", "dist.py"),
                    os.path.join(self.build, "generated", "profile.values"),
                    os.path.join(self.build, "bin"), out, self.project])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(os.path.join(self.build, "generated", "profile.values"), encoding="utf-8") as f:
            version = re.search(r"^CONVERTER_VERSION=(.*)$", f.read(), re.M).group(1)
        folder = f"{NAME}-{version}"
        with zipfile.ZipFile(os.path.join(out, folder + ".zip")) as z:
            names = z.namelist()
            self.assertIn(f"{folder}/{NAME}.dll", names)
            self.assertTrue(all(n.startswith(folder + "/") for n in names), names)
            read_me = z.read(folder + "/README.txt").decode("ascii")
            sums = z.read(folder + "/SHA256SUMS").decode("ascii").splitlines()
            self.assertEqual(len(sums), len(names) - 1)
            for line in sums:
                digest, name = line.split("  ", 1)
                self.assertEqual(hashlib.sha256(z.read(folder + "/" + name)).hexdigest(), digest)
        for text in (NAME + ".dll", TITLE, MASK, ADDRESS):
            self.assertIn(text, read_me)
        for word, key in template_words(self.project):
            self.assertNotIn(word, " ".join(names + [read_me]).lower(), key)


RECORD_FORMAT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "record_format")


class RecordFormat(unittest.TestCase):
    """The format folder is the one place a new format changes, also for a format of the shape
    real e-book formats have, which links a library. The derived project installs the packages
    its format names, builds its DLL and the programs that test the format and the converter
    around it (the unit and white-box tests of both builds, the black-box tests of the DLL and
    its check of imports and size, the format's fuzz seeds), and they pass. The rest of its test
    command (dialogs, languages, the workbench's and the reader window's own tests) does not
    depend on the format, and would double the test command's time."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = scratch_folder(cls, "derive-format-")
        cls.project = os.path.join(cls.scratch, NAME)
        # No pictures for this one: a build of this tree without the rendering programs.
        derive(cls.project, os.path.join(cls.scratch, "no-build"))
        format_dir = os.path.join(cls.project, "format")
        shutil.rmtree(format_dir)
        shutil.copytree(RECORD_FORMAT, format_dir)
        mingw = os.path.join(cls.project, "build", "mingw")
        native = os.path.join(cls.project, "build", "native")
        clang = dict(os.environ, CC="clang", CXX="clang++")
        jobs = str(len(os.sched_getaffinity(0)))  # the cores this test may use
        cls.steps = []
        for step, env in (
                ([os.path.join(cls.project, "kit", "scripts", "setup.sh"), "--packages"], None),
                (["cmake", "-S", cls.project, "-B", mingw, f"-DCMAKE_TOOLCHAIN_FILE={TOOLCHAIN}",
                  "-DCMAKE_BUILD_TYPE=Release", f"-DWINE_PREFIX={PREFIX}"], None),
                (["cmake", "--build", mingw, "-j", jobs, "--target", "plugin", "shipped_files",
                  "unit_tests", "plugin_tests"], None),
                ([WINE_SH, PREFIX, os.path.join(mingw, "bin", "unit_tests.exe")], None),
                ([WINE_SH, PREFIX, os.path.join(mingw, "bin", "plugin_tests.exe")], None),
                (["ctest", "--test-dir", mingw, "-R", "^dll_exports_and_imports$",
                  "--output-on-failure"], None),
                (["cmake", "-S", cls.project, "-B", native, "-DCMAKE_BUILD_TYPE=Debug"], clang),
                (["cmake", "--build", native, "-j", jobs, "--target", "native_tests",
                  "fuzz_format", "format_seeds"], clang),
                ([os.path.join(native, "tests", "native_tests")], None),
                ([os.path.join(native, "fuzz", "fuzz_format"), "-runs=0",
                  os.path.join(native, "fuzz", "seeds", "format")], None)):
            done = run(step, env=env)
            cls.steps.append((" ".join(step), done))
            if done.returncode != 0:
                break
        cls.dll = os.path.join(mingw, "bin", NAME + ".dll")
        cls.seeds = os.path.join(native, "fuzz", "seeds", "format")

    def convert(self, path):
        """The workbench's conversion of the document at `path`: its report, and the text, which
        it writes only for a document it converted (None otherwise)."""
        text = os.path.join(self.scratch, "text")
        if os.path.exists(text):
            os.remove(text)
        done = workbench("convert", self.dll, path, "--out", text)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        if not os.path.exists(text):
            return done.stdout, None
        with open(text, "rb") as f:
            return done.stdout, f.read()

    def test_the_derived_tests_of_the_format_pass(self):
        for command, done in self.steps:
            self.assertEqual(done.returncode, 0,
                             command + " failed:\n" + done.stdout[-6000:] + done.stderr[-3000:])
        self.assertEqual(len(self.steps), 10)
        for command, done in self.steps:
            if command.endswith((".exe", "native_tests")):
                self.assertRegex(done.stdout, r"\[  PASSED  \] [1-9][0-9]* tests?\.", command)
                self.assertNotIn("FAILED", done.stdout, command)

    def test_only_the_format_folder_differs_from_the_derivation(self):
        status = run(["git", "-C", self.project, "status", "--porcelain", "--untracked-files=all"])
        self.assertEqual(status.returncode, 0, status.stderr)
        # Nothing at all, where the derived project's format is the record format already.
        for path in [line[3:] for line in status.stdout.splitlines()]:
            self.assertTrue(path.startswith("format/"), path)

    def test_check_passes_on_the_derived_dll(self):
        folder = os.path.join(os.path.dirname(self.dll), "samples")
        check = workbench("check", self.dll, "--samples", folder)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertRegex(check.stdout, r"\n(\d+) checks: \1 passed, 0 failed\n")
        self.assertNotIn("passed over", check.stdout)

    # The samples were written by the format's own tool (make_samples.py), apart from the
    # converter's code: each gives the text it was written with.
    def test_the_samples_give_the_texts_they_were_written_with(self):
        writer = os.path.join(self.project, "format", "make_samples.py")
        module_plan = importlib.util.spec_from_file_location("make_samples", writer)
        make_samples = importlib.util.module_from_spec(module_plan)
        module_plan.loader.exec_module(make_samples)
        written = {name.split(".", 1)[0]: text for name, (_, text) in make_samples.TEXTS.items()}
        found = samples(self.dll)
        self.assertEqual(sorted(name.split(".", 1)[0] for name, _ in found), sorted(written))
        for name, _ in found:
            report, text = self.convert(os.path.join(os.path.dirname(self.dll), "samples", name))
            self.assertRegex(report, r"^result +0 ", name)
            self.assertEqual(text, written[name.split(".", 1)[0]].encode("ascii"), name)

    # Cut short, a sample's last record lacks its end (a zlib stream, or stored bytes fewer than
    # the header says): the converter refuses the document as the reader is told of a foreign one,
    # with the empty line (CR LF).
    def test_a_sample_cut_short_is_refused_as_damaged(self):
        for name, data in samples(self.dll):
            document = os.path.join(self.scratch, "cut " + name)
            with open(document, "wb") as f:
                f.write(data[:-5])
            self.assertEqual(probe(self.dll, document), "-2", name)
            report, text = self.convert(document)
            self.assertRegex(report, r"^result +1 \(not this format\)\nlength +2\n", name)
            self.assertIsNone(text, name)

    # A seed is the tab width's bytes, then a document. The build writes the seeds from the
    # format's examples: most must be documents that the DLL's probe claims, or the derived
    # fuzzing never gets past the format's own test of what a document is.
    def test_the_fuzz_seeds_are_documents_of_the_format(self):
        names = sorted(os.listdir(self.seeds))
        claimed = 0
        for name in names:
            with open(os.path.join(self.seeds, name), "rb") as f:
                seed = f.read()
            document = os.path.join(self.scratch, "seed document")
            with open(document, "wb") as f:
                f.write(seed[4:])
            claimed += probe(self.dll, document) == "-2"
        self.assertGreater(claimed, len(names) // 2, f"{claimed} of {len(names)} seeds claimed")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
