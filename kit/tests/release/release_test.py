#!/usr/bin/env python3
"""The release step (kit/scripts/dist.py) on scratch commits: it ships exactly what the commit holds,
never what a build folder has left over; it refuses, in one line with exit 1 and with nothing left
behind, names the reader's system cannot hold, profile texts the DLL cannot carry, odd time stamps,
an output folder it cannot write and language files that lng-check faults; it says of each
language file how far lng-check counts it translated, and claims nothing where none counted it;
and it carries the profile's non-ASCII letters into README.txt in the DLL's code page.

    release_test.py SOURCE_ROOT
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

ROOT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "..")
DIST = os.path.join(ROOT, "kit", "scripts", "dist.py")

PROFILE = {
    "CONVERTER_NAME": "qxzconv", "CONVERTER_VERSION": "2.0.0.0", "CONVERTER_VERSION_TEXT": "2.0",
    "CONVERTER_DESCRIPTOR_NAME": "QXZ", "CONVERTER_FILE_MASK": "*.qxz",
    "CONVERTER_SIGNATURE": "<<QXZ>>", "CONVERTER_TITLE": "QXZ converter",
    "CONVERTER_DESCRIPTION": "Reads QXZ documents.", "CONVERTER_COPYRIGHT": "Copyright the authors",
    "CONVERTER_FILE_TYPE": "QXZ documents", "CONVERTER_MENU": "QXZ",
    "CONVERTER_ABOUT_COMMAND": "About QXZ", "CONVERTER_GOTO_COMMAND": "Go to in QXZ",
    "CONVERTER_IDENTITY_LINE": "QXZ converter", "CONVERTER_FILE_DESCRIPTION": "QXZ plugin",
    "CONVERTER_COMMENTS": "", "CONVERTER_AUTHOR_ADDRESS": "qxz@example.org",
}


def language_file(language):
    return f"old identity\r\n{language}\r\n1011=x\r\n".encode("ascii")


class Release(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="release-test-")
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)
        self.source = os.path.join(self.scratch, "source")
        self.bin = os.path.join(self.scratch, "bin")
        self.out = os.path.join(self.scratch, "dist")
        os.makedirs(os.path.join(self.source, "languages"))
        os.makedirs(os.path.join(self.bin, "languages"))
        with open(os.path.join(self.bin, "qxzconv.dll"), "wb") as f:
            f.write(b"MZ the DLL")
        self.git("init", "-q")
        self.commit({"languages/german.lng": language_file("German"), "README.md": b"x\n"})

    def git(self, *args):
        subprocess.run(["git", "-C", self.source, "-c", "user.name=t", "-c", "user.email=t@t",
                        *args], check=True, capture_output=True)

    def commit(self, files, removed=()):
        for name, data in files.items():
            with open(os.path.join(self.source, name), "wb") as f:
                f.write(data)
        for name in removed:
            self.git("rm", "-q", name)
        self.git("add", "-A")
        self.git("commit", "-q", "-m", "files")

    def release(self, profile=None, env=None, extra=(), out=None):
        values = os.path.join(self.scratch, "profile.values")
        with open(values, "wb") as f:
            for key, value in dict(PROFILE, **(profile or {})).items():
                f.write(f"{key}={value}\n".encode("utf-8"))
        environment = dict(os.environ)
        environment.pop("SOURCE_DATE_EPOCH", None)
        environment.update(env or {})
        self.before = sorted(os.listdir(self.out)) if os.path.isdir(self.out) else []
        return subprocess.run([sys.executable, DIST, values, self.bin, out or self.out,
                               self.source, *extra], capture_output=True, text=True,
                              env=environment)

    def entries(self):
        with zipfile.ZipFile(os.path.join(self.out, "qxzconv-2.0.0.0.zip")) as z:
            return {name.split("/", 1)[1]: z.read(name) for name in z.namelist()}

    def assertRefused(self, done, words):
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        lines = done.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, done.stderr)
        self.assertIn(words, lines[0])
        self.assertTrue(lines[0].startswith("make.sh dist: "), lines[0])
        after = sorted(os.listdir(self.out)) if os.path.isdir(self.out) else []
        self.assertEqual(after, self.before, "a refused release left files behind")

    def test_ships_what_the_commit_holds_and_nothing_left_over(self):
        self.commit({"languages/dutch.lng": language_file("Dutch")})
        self.commit({}, removed=["languages/german.lng"])
        # What an earlier build placed, and a translation not committed, stay out.
        with open(os.path.join(self.bin, "languages", "german.lng"), "wb") as f:
            f.write(language_file("German"))
        done = self.release()
        self.assertEqual(done.returncode, 0, done.stderr)
        entries = self.entries()
        self.assertEqual(sorted(entries), ["README.txt", "SHA256SUMS", "languages/dutch.lng",
                                           "qxzconv.dll"])
        self.assertTrue(entries["languages/dutch.lng"].startswith(b"QXZ converter\r\nDutch\r\n"))
        first = open(os.path.join(self.out, "qxzconv-2.0.0.0.zip"), "rb").read()
        # A second build folder of the same commit, with other leftovers: the same bytes.
        shutil.rmtree(self.bin)
        os.makedirs(os.path.join(self.bin, "languages"))
        with open(os.path.join(self.bin, "qxzconv.dll"), "wb") as f:
            f.write(b"MZ the DLL")
        with open(os.path.join(self.bin, "languages", "extra.lng"), "wb") as f:
            f.write(language_file("Extra"))
        self.assertEqual(self.release().returncode, 0)
        self.assertEqual(open(os.path.join(self.out, "qxzconv-2.0.0.0.zip"), "rb").read(), first)

    def test_a_tree_that_differs_from_its_commit_is_refused(self):
        for change in ("languages/new.lng", "README.md"):
            with self.subTest(change):
                with open(os.path.join(self.source, change), "wb") as f:
                    f.write(language_file("New"))
                self.assertRefused(self.release(), f"the tree differs from its last commit "
                                                   f"({change})")
                self.git("checkout", "-q", "--", ".")
                self.git("clean", "-qfd")

    def test_names_the_readers_system_cannot_hold_are_refused(self):
        for name, why in (("aux.lng", "reads it as the name of a device"),
                          ("Com1.de.lng", "reads it as the name of a device"),
                          ("\u00fcber.lng", "other than printable ASCII"),
                          ("new .lng", None), ("a:b.lng", "allows none of")):
            with self.subTest(name):
                self.commit({f"languages/{name}": language_file("X")})
                done = self.release()
                if why is None:
                    self.assertEqual(done.returncode, 0, done.stderr)
                else:
                    self.assertRefused(done, f"languages/{name} cannot ship: ")
                    self.assertIn(why, done.stderr)
                self.commit({}, removed=[f"languages/{name}"])

    def test_profile_texts_the_dll_cannot_carry_are_refused(self):
        for key, value, words in (
                ("CONVERTER_TITLE", "QXZ \u00e9crit", "only ASCII goes there"),
                ("CONVERTER_IDENTITY_LINE", "QXZ \u00e9crit", "only ASCII goes there"),
                ("CONVERTER_COPYRIGHT", "\u03a9 the authors", "code page 1252"),
                ("CONVERTER_AUTHOR_ADDRESS", "", "gives no CONVERTER_AUTHOR_ADDRESS")):
            with self.subTest(key):
                self.assertRefused(self.release({key: value}), words)

    def test_non_ascii_texts_reach_the_read_me_in_the_dlls_code_page(self):
        done = self.release({"CONVERTER_COPYRIGHT": "Copyright \u00a9 2026 J\u00fcrgen",
                             "CONVERTER_MENU": "B\u00fccher \u20ac"})
        self.assertEqual(done.returncode, 0, done.stderr)
        read_me = self.entries()["README.txt"]
        self.assertIn("Copyright \u00a9 2026 J\u00fcrgen\r\n".encode("cp1252"), read_me)
        self.assertIn("\"B\u00fccher \u20ac\"".encode("cp1252"), read_me)
        self.assertNotIn(b"?", read_me.replace(b"Questions", b""))

    def test_odd_time_stamps_are_refused_and_early_ones_are_1980(self):
        for stamp in ("abc", "-5", "1.5", "99999999999"):
            with self.subTest(stamp):
                self.assertRefused(self.release(env={"SOURCE_DATE_EPOCH": stamp}),
                                   "SOURCE_DATE_EPOCH")
        self.assertEqual(self.release(env={"SOURCE_DATE_EPOCH": "100"}).returncode, 0)
        with zipfile.ZipFile(os.path.join(self.out, "qxzconv-2.0.0.0.zip")) as z:
            self.assertEqual(z.infolist()[0].date_time, (1980, 1, 1, 0, 0, 0))

    def test_an_output_folder_it_cannot_write_is_refused(self):
        blocker = os.path.join(self.scratch, "a-file")
        with open(blocker, "wb") as f:
            f.write(b"x")
        for out in (blocker, os.path.join(blocker, "dist")):
            with self.subTest(out):
                done = self.release(out=out)
                self.assertEqual(done.returncode, 1, done.stderr)
                if out == blocker:
                    self.assertIn("is not a directory", done.stderr)
                self.assertEqual(len(done.stderr.strip().splitlines()), 1, done.stderr)
                self.assertNotIn("Traceback", done.stderr)
        self.assertEqual(sorted(os.listdir(self.scratch)),
                         ["a-file", "bin", "profile.values", "source"])

    def test_the_language_files_it_ships_go_through_lng_check_first(self):
        seen = os.path.join(self.scratch, "seen.txt")
        checker = os.path.join(self.scratch, "checker.py")
        # A stand-in that counts as lng-check does, for the file it is given: CHECK_COUNT.
        with open(checker, "w") as f:
            f.write("import os, sys\n"
                    f"open({seen!r}, 'w').write(' '.join(sys.argv[1:3]) + ' ' +\n"
                    "    ' '.join(sorted(os.listdir(sys.argv[3]))))\n"
                    "if os.environ.get('CHECK_COUNT'):\n"
                    "    print(os.path.join(sys.argv[3], 'german.lng') + ': German: ' +\n"
                    "          os.environ['CHECK_COUNT'])\n"
                    "sys.exit(int(os.environ.get('CHECK_EXIT', '0')))\n")
        extra = ("--lng-check", sys.executable, checker)
        self.assertEqual(self.release(extra=extra).returncode, 0)
        self.assertEqual(open(seen).read(),
                         f"lng-check {os.path.join(self.bin, 'qxzconv.dll')} german.lng")
        self.assertRefused(self.release(env={"CHECK_EXIT": "1"}, extra=extra),
                           "lng-check finds the language files out of order (exit 1)")

        # What it counts is what the release says of the file, on its output and in README.txt.
        for count, said, read_me in (
                ("7 of 7 entries translated", "German, 7 of 7 entries translated\n",
                 "The plug-in's texts in German, all 7 of them translated."),
                ("3 of 7 entries translated; 4 not yet",
                 "German, 3 of 7 entries translated; 4 not yet\n",
                 "A translation into German in progress: 3 of the plug-in's 7 texts\r\n"
                 "      are translated, the other 4 show in English."),
                ("0 of 7 entries translated; 7 not yet",
                 "German, 0 of 7 entries translated; 7 not yet\n",
                 "A file for German that translates none of the plug-in's 7 texts yet:")):
            with self.subTest(count):
                done = self.release(env={"CHECK_COUNT": count}, extra=extra)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn("languages/german.lng: " + said, done.stdout)
                self.assertIn("  languages\\german.lng\r\n      " + read_me,
                              self.entries()["README.txt"].decode("cp1252"))

    def test_without_lng_check_the_read_me_claims_no_translation(self):
        done = self.release()
        self.assertEqual(done.returncode, 0, done.stderr)
        read_me = self.entries()["README.txt"].decode("cp1252")
        self.assertIn("  languages\\german.lng\r\n      A language file for German; how far it is "
                      "translated was not checked.", read_me)
        self.assertNotIn("The plug-in's texts in", read_me)
        self.assertNotIn("entries translated", done.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
