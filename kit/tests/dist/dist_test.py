#!/usr/bin/env python3
"""The release's packer (kit/scripts/dist.py) on a small stand-in for the build's bin folder and a source
tree of one commit that holds the language files: every entry of the zip is dated SOURCE_DATE_EPOCH when it is set, or else the time of the source tree's last
commit, with the same permissions; SHA256SUMS lists every other file of the zip with its digest;
and without an authors' address nothing is written. Quick: nothing is built. Then with the DLL and
the workbench's lng-check, on language files translated in full, in half, not at all, with an
entry missing and with the English texts left in: each ships, and dist and README.txt say how far
it is translated as lng-check counts it, never calling a file in part a translation of the
plug-in's texts.

    dist_test.py ROOT PROFILE_VALUES WINE_SH PREFIX WORKBENCH DLL
"""
import hashlib
import itertools
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

ROOT, VALUES, WINE_SH, PREFIX, WORKBENCH, PLUGIN = sys.argv[1:7]
DIST = os.path.join(ROOT, "kit", "scripts", "dist.py")
sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.join(ROOT, "kit", "scripts"))
from place_files import read_values  # noqa: E402  (the build's profile values, as dist.py reads them)

# The earliest time a zip entry can hold: its date field counts the years from 1980.
EARLIEST_ZIP_DATE = (1980, 1, 1, 0, 0, 0)
COMMIT_TIME = 1614834368  # 2021-03-04 05:06:08 UTC
DLL_BYTES = b"MZ" + bytes(range(256)) * 16
EPOCH = 1700000001  # 2023-11-14 22:13:21 UTC; a zip keeps the seconds in steps of two


def zip_date(seconds):
    date = time.gmtime(seconds)[:6]
    return date[:5] + (date[5] - date[5] % 2,)


def sha256(data):
    return hashlib.sha256(data).hexdigest()


class Release(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="dist-test-")
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)
        self.values = {k: v.decode("utf-8") for k, v in read_values(VALUES).items()}
        # A converter without an address gets no release; that refusal has a test of its own.
        if not self.values.get("CONVERTER_AUTHOR_ADDRESS"):
            self.values["CONVERTER_AUTHOR_ADDRESS"] = "authors@example.invalid"
        self.name = f"{self.values['CONVERTER_NAME']}-{self.values['CONVERTER_VERSION']}"
        self.bin = self.make_bin(os.path.join(self.scratch, "bin"))
        # A source tree whose one commit has a known time and holds two language files, with the
        # profile's identity line as the build places them, and a file that is none.
        self.source = os.path.join(self.scratch, "source")
        os.makedirs(os.path.join(self.source, "languages"))
        identity = self.values["CONVERTER_IDENTITY_LINE"].encode("ascii")
        languages = {
            "languages/german.lng": identity + b"\r\nGerman\r\n1060=Mein Plugin\r\n",
            "languages/russian.lng": identity + b"\r\nRussian\r\n1060=\xcc\xee\xe9\r\n",
            "languages/notes.txt": b"not a language file\n",
        }
        for name, data in languages.items():
            with open(os.path.join(self.source, name), "wb") as f:
                f.write(data)
        self.shipped = {self.values["CONVERTER_NAME"] + ".dll": DLL_BYTES}
        self.shipped.update((name, data) for name, data in languages.items()
                            if name.endswith(".lng"))
        commit_env = dict(os.environ, GIT_AUTHOR_DATE=f"@{COMMIT_TIME} +0000",
                          GIT_COMMITTER_DATE=f"@{COMMIT_TIME} +0000")
        for args in (["init", "-q"], ["add", "-A"],
                     ["-c", "user.name=t", "-c", "user.email=t@localhost", "commit", "-q", "-m",
                      "the only commit"]):
            subprocess.run(["git", "-C", self.source, *args], check=True, capture_output=True,
                           env=commit_env)

    def make_bin(self, folder):
        """The DLL, as the build places it."""
        os.makedirs(folder)
        with open(os.path.join(folder, self.values["CONVERTER_NAME"] + ".dll"), "wb") as f:
            f.write(DLL_BYTES)
        return folder

    def write_values(self, values):
        path = os.path.join(self.scratch, "profile.values")
        with open(path, "wb") as f:
            f.write(b"".join(f"{k}={v}\n".encode("utf-8") for k, v in values.items()))
        return path

    def pack(self, epoch=None, source=None, out="dist", values=None, bin_dir=None):
        """Runs dist.py; gives its run and the zip's path."""
        env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
        if epoch is not None:
            env["SOURCE_DATE_EPOCH"] = str(epoch)
        out = os.path.join(self.scratch, out)
        run = subprocess.run([sys.executable, DIST, self.write_values(values or self.values),
                              bin_dir or self.bin, out, source or self.source],
                             capture_output=True, text=True, env=env)
        return run, os.path.join(out, self.name + ".zip")

    def test_every_entry_has_the_release_time_and_the_same_permissions(self):
        not_a_checkout = os.path.join(self.scratch, "no checkout")
        os.mkdir(not_a_checkout)
        cases = [
            ("SOURCE_DATE_EPOCH, not the last commit's time", EPOCH, None, zip_date(EPOCH)),
            ("the last commit's time", None, None, zip_date(COMMIT_TIME)),
            ("SOURCE_DATE_EPOCH before 1980", 86400, None, EARLIEST_ZIP_DATE),
            ("no SOURCE_DATE_EPOCH and no commit", None, not_a_checkout, EARLIEST_ZIP_DATE),
        ]
        for what, epoch, source, date in cases:
            with self.subTest(what):
                run, path = self.pack(epoch, source, out=what)
                self.assertEqual(run.returncode, 0, run.stderr)
                with zipfile.ZipFile(path) as z:
                    entries = z.infolist()
                self.assertGreater(len(entries), 1)
                for entry in entries:
                    self.assertEqual(entry.date_time, date, entry.filename)
                    self.assertEqual(entry.create_system, 3, entry.filename)
                    self.assertEqual(entry.external_attr >> 16, 0o100644, entry.filename)

    def test_the_same_files_give_the_same_bytes_from_another_folder(self):
        run, first = self.pack(EPOCH)
        self.assertEqual(run.returncode, 0, run.stderr)
        other_bin = self.make_bin(os.path.join(self.scratch, "another", "bin"))
        run, second = self.pack(EPOCH, out="another dist", bin_dir=other_bin)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(first, "rb") as a, open(second, "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_the_checksums_list_every_other_file_with_its_digest(self):
        run, path = self.pack(EPOCH)
        self.assertEqual(run.returncode, 0, run.stderr)
        with zipfile.ZipFile(path) as z:
            names = z.namelist()
            for name in names:
                self.assertTrue(name.startswith(self.name + "/"), name)
            files = {name[len(self.name) + 1:]: z.read(name) for name in names}
            extracted = os.path.join(self.scratch, "extracted")
            z.extractall(extracted)
        self.assertEqual(len(files), len(names), "a file twice")
        self.assertEqual(sorted(files), sorted([*self.shipped, "README.txt", "SHA256SUMS"]))
        for name, data in self.shipped.items():
            self.assertEqual(files[name], data, name)

        lines = files["SHA256SUMS"].decode("ascii").splitlines()
        listed = {}
        for line in lines:
            digest, _, name = line.partition("  ")  # the form sha256sum -c reads
            self.assertNotIn(name, listed, "listed twice")
            listed[name] = digest
        self.assertEqual(sorted(listed), sorted(set(files) - {"SHA256SUMS"}))
        for name, digest in listed.items():
            self.assertEqual(digest, sha256(files[name]), name)
        if shutil.which("sha256sum"):
            check = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], capture_output=True,
                                   text=True, cwd=os.path.join(extracted, self.name))
            self.assertEqual(check.returncode, 0, check.stdout + check.stderr)

    def test_without_an_authors_address_nothing_is_written(self):
        values = dict(self.values, CONVERTER_AUTHOR_ADDRESS="")
        run, path = self.pack(EPOCH, values=values)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("CONVERTER_AUTHOR_ADDRESS", run.stderr)
        out = os.path.dirname(path)
        self.assertEqual(os.listdir(out) if os.path.isdir(out) else [], [], "something was written")


def lng_template(language):
    """The file that the workbench's lng-template writes of the DLL for `language`."""
    folder = tempfile.mkdtemp(prefix="dist-template-")
    try:
        path = os.path.join(folder, "t.lng")
        done = subprocess.run([WINE_SH, PREFIX, WORKBENCH, "lng-template", PLUGIN, language, "--out",
                               path], capture_output=True)
        if done.returncode != 0:
            raise AssertionError("lng-template failed:\n" + done.stdout.decode("utf-8", "replace")
                                 + done.stderr.decode("utf-8", "replace"))
        with open(path, "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def blocks(template):
    """The template's header and its entries: [(comment lines, identifier, English text)]."""
    lines = template.split(b"\r\n")
    entries, comments = [], []
    for line in lines[2:]:
        if line.startswith(b";"):
            comments.append(line)
        elif b"=" in line:
            key, _, text = line.partition(b"=")
            entries.append((comments, key, text))
            comments = []
    return lines[:2], entries


def language_file(template, language, translate, keep=lambda key: True, unmark=None):
    """The template for `language`, with the entries that `translate(index)` says translated
    (another text), those that `unmark(index)` says without their mark (by default the translated
    ones) and only those that `keep(identifier)` says."""
    unmark = unmark or translate
    header, entries = blocks(template)
    lines = [header[0], language.encode("ascii")]
    for index, (comments, key, text) in enumerate(entries):
        if not keep(key):
            continue
        if unmark(index):
            comments = [c for c in comments if not c.startswith(b"; TRANSLATE:")]
        lines += comments + [key + b"=" + (b"Trans " + text if translate(index) else text)]
    return b"\r\n".join(lines) + b"\r\n"


def has_letter(text):
    """Whether a translator has anything to do with an English text (lng-check's rule)."""
    return any(65 <= b <= 90 or 97 <= b <= 122 or b >= 0x80 for b in text)


class ReleaseSaysHowFarEachLanguageIs(unittest.TestCase):
    """The DLL and the workbench as make.sh dist uses them, under Wine."""

    @classmethod
    def setUpClass(cls):
        cls.template = lng_template("Templatish")
        _, entries = blocks(cls.template)
        cls.entries = len(entries)
        half = cls.entries // 2
        missing = entries[-1][1]
        nothing_to_do = sum(1 for _, _, text in entries if not has_letter(text))
        # (file, language, its bytes, texts it translates)
        cls.cases = [
            ("full.lng", "Fullish", language_file(cls.template, "Fullish", lambda i: True),
             cls.entries),
            ("half.lng", "Halfish", language_file(cls.template, "Halfish", lambda i: i < half),
             half),
            ("marked.lng", "Markedish", cls.template.replace(b"\r\nTemplatish\r\n",
                                                              b"\r\nMarkedish\r\n", 1), 0),
            ("missing.lng", "Missingish",
             language_file(cls.template, "Missingish", lambda i: True, lambda k: k != missing),
             cls.entries - 1),
            ("english.lng", "Englishish", language_file(cls.template, "Englishish",
                                                        lambda i: False, unmark=lambda i: True),
             nothing_to_do),
        ]

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="dist-progress-")
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)
        values = read_values(VALUES)
        self.values = os.path.join(self.scratch, "profile.values")
        if not values.get("CONVERTER_AUTHOR_ADDRESS"):
            values["CONVERTER_AUTHOR_ADDRESS"] = b"authors@example.invalid"
        with open(self.values, "wb") as f:
            f.write(b"".join(k.encode() + b"=" + v + b"\n" for k, v in values.items()))
        self.name = (values["CONVERTER_NAME"] + b"-" + values["CONVERTER_VERSION"]).decode()
        self.bin = os.path.join(self.scratch, "bin")
        os.makedirs(self.bin)
        shutil.copy(PLUGIN, self.bin)
        self.source = os.path.join(self.scratch, "source")
        os.makedirs(os.path.join(self.source, "languages"))
        for name, _, data, _ in self.cases:
            with open(os.path.join(self.source, "languages", name), "wb") as f:
                f.write(data)
        for args in (["init", "-q"], ["add", "-A"],
                     ["-c", "user.name=t", "-c", "user.email=t@localhost", "commit", "-q", "-m",
                      "languages"]):
            subprocess.run(["git", "-C", self.source, *args], check=True, capture_output=True)

    def test_each_file_ships_with_how_far_it_is_translated(self):
        out = os.path.join(self.scratch, "dist")
        run = subprocess.run([sys.executable, DIST, self.values, self.bin, out, self.source,
                              "--lng-check", WINE_SH, PREFIX, WORKBENCH],
                             capture_output=True, text=True, errors="replace")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        with zipfile.ZipFile(os.path.join(out, self.name + ".zip")) as z:
            read_me = z.read(self.name + "/README.txt").decode("cp1252")
            shipped = [n for n in z.namelist() if n.endswith(".lng")]
        self.assertEqual(len(shipped), len(self.cases))
        n = self.entries
        for name, language, _, translated in self.cases:
            with self.subTest(name):
                said = f"languages/{name}: {language}, {translated} of {n} entries translated"
                if translated < n:
                    said += f"; {n - translated} not yet"
                self.assertIn(said + "\n", run.stdout)
                # Its paragraph of README.txt: the lines indented below its name.
                lines = read_me.split(f"  languages\\{name}\r\n", 1)[1].split("\r\n")
                paragraph = " ".join(" ".join(line.split()) for line in
                                     itertools.takewhile(lambda l: l.startswith("      "), lines))
                if translated == n:
                    self.assertIn(f"The plug-in's texts in {language}, all {n} of them "
                                  "translated.", paragraph)
                else:
                    self.assertNotIn("The plug-in's texts in", paragraph)
                    self.assertIn(f"{n - translated} show in English" if translated else
                                  f"translates none of the plug-in's {n} texts yet", paragraph)
                if 0 < translated < n:
                    self.assertIn(f"{translated} of the plug-in's {n} texts are translated",
                                  paragraph)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
