#!/usr/bin/env python3
"""./make.sh new refuses what would make a project whose tests fail, with exit 2, a message and
nothing written, on both sides of each limit that it sets; and a good derivation into a path with
spaces works, gets the user's usual mode, and its own scripts work there. The refusals are quick:
they are given no build of this tree to render a project's pictures with, so one let through by
mistake builds nothing either. Every folder made goes, and the Wine server of any prefix made in
it is stopped, on every path.

    bad_arguments_test.py ROOT
"""
import os
import sys
import unittest

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))
sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.join(ROOT, "tools"))
import new_converter  # noqa: E402  (its own limits and names, not copies)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scratch  # noqa: E402  (folders that go, and what ran in them stopped, on every path)


def make_new(make_sh, *args, cwd=None, build_dir=None):
    """./make.sh new; `build_dir` stands for the build of this tree that renders the project's
    pictures (by default the one make.sh finds)."""
    env = dict(os.environ, BUILD_DIR=build_dir) if build_dir else None
    return scratch.run([make_sh, "new", *args], cwd=cwd, env=env)


GOOD = ["--name", "qxzconv", "--signature", "<<QXZ>>"]
LONG_TITLE = " ".join(["word"] * 13)  # 64 characters
assert len(LONG_TITLE) == new_converter.LONGEST_TITLE


class BadArguments(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = scratch.Scratch("bad arguments ")
        cls.scratch = cls.folder.path
        cls.make_sh = os.path.join(ROOT, "make.sh")
        os.mkdir(os.path.join(cls.scratch, "empty"))
        os.mkdir(os.path.join(cls.scratch, "full"))
        open(os.path.join(cls.scratch, "full", "file"), "w").close()
        open(os.path.join(cls.scratch, "a file"), "w").close()
        os.symlink(os.path.join(cls.scratch, "empty"), os.path.join(cls.scratch, "link"))
        os.symlink(os.path.join(cls.scratch, "gone"), os.path.join(cls.scratch, "dangling"))
        os.mkdir(os.path.join(cls.scratch.encode(), b"caf\xe9"))
        open(os.path.join(cls.scratch.encode(), b"caf\xe9", b"file"), "w").close()

    @classmethod
    def tearDownClass(cls):
        cls.folder.remove()

    def at(self, name):
        return os.path.join(self.scratch, name)

    def refuse(self, *args):
        """./make.sh new with no build to render pictures with: a folder that does not exist."""
        return make_new(self.make_sh, *args, cwd=self.at("empty"), build_dir=self.at("no build"))

    def cases(self):
        new = self.at("new")
        taken = sorted(new_converter.tree_program_names())
        return [
            # The command line.
            ([], "usage: ./make.sh new"),
            ([new, "--signature", "A"], "--name is missing"),
            ([new, "--name", "qxzconv", "--signature"], "--signature needs a value"),
            ([new, *GOOD, "--colour", "red"], "unknown option --colour"),
            ([new, *GOOD, "--name", "other"], "--name is given twice"),
            ([new, *GOOD, "--mask", "*.a", "--mask", "*.b"], "--mask is given twice"),
            ([new, *GOOD, "--title"], "--title needs a value"),
            ([new, new + "2", *GOOD], "give one directory"),
            # The name: a file name, not a device's, a system DLL's or one of the tree's own.
            ([new, "--name", "qxz conv", "--signature", "A"], "is not a valid file name"),
            ([new, "--name", "CoM1", "--signature", "A"], "not a device name"),
            ([new, "--name", "aux", "--signature", "A"], "not a device name"),
            ([new, "--name", "kernel32", "--signature", "A"], "is a Windows system DLL's"),
            ([new, "--name", "USER32", "--signature", "A"], "is a Windows system DLL's"),
            ([new, "--name", "msvcrt", "--signature", "A"], "is a Windows system DLL's"),
            ([new, "--name", "api-ms-win-core-file-l1-1-0", "--signature", "A"],
             "is a Windows system DLL's"),
        ] + [([new, "--name", name.upper(), "--signature", "A"], "taken by one of the project's own")
             for name in taken] + [
            # The signature.
            ([new, "--name", "qxzconv", "--signature", ""], "must be 1 to 64 printable ASCII"),
            ([new, "--name", "qxzconv", "--signature", "x" * 65], "must be 1 to 64 printable ASCII"),
            ([new, "--name", "qxzconv", "--signature", "<<\u00e9>>"], "must be 1 to 64 printable"),
            # The mask: a pattern, never a device.
            ([new, *GOOD, "--mask", ""], "must be one file-name pattern"),
            ([new, *GOOD, "--mask", "dir/*.qxz"], "must be one file-name pattern"),
            ([new, *GOOD, "--mask", "CON"], "names a device (CON)"),
            ([new, *GOOD, "--mask", "nul.txt"], "names a device (NUL)"),
            ([new, *GOOD, "--mask", "Aux.*"], "names a device (AUX)"),
            ([new, *GOOD, "--mask", "lpt9.qxz"], "names a device (LPT9)"),
            # The title: it must fit the About dialog and the language files' header.
            ([new, *GOOD, "--title", LONG_TITLE + "s"], "at most 64 characters"),
            ([new, *GOOD, "--title", "a" * 21], "has 21 characters"),
            ([new, *GOOD, "--title", 'say "hi"'], "without quotes"),
            ([new, "--name", "q" * 30, "--signature", "A"], "the title made from the name"),
            # The directory.
            (["", *GOOD], "the directory is empty"),
            ([".", *GOOD], "is no new directory"),
            (["..", *GOOD], "is no new directory"),
            ([self.at("link"), *GOOD], "is a symbolic link"),
            ([self.at("link") + "/", *GOOD], "is a symbolic link"),
            ([self.at("dangling"), *GOOD], "is a dangling symbolic link"),
            ([self.at("full"), *GOOD], "exists and is not an empty directory"),
            ([self.at("a file"), *GOOD], "exists and is not an empty directory"),
            ([self.at("missing/new"), *GOOD], "does not exist"),
            ([os.path.join(ROOT, "derived"), *GOOD], "lies inside the template's tree"),
            ([os.path.join(ROOT, "build", "derived"), *GOOD], "lies inside the template's tree"),
            ([ROOT, *GOOD], "exists and is not an empty directory"),
        ]

    def listing(self):
        return sorted(os.listdir(self.scratch)), sorted(os.listdir(ROOT))

    def test_each_bad_argument_is_refused_with_exit_2_and_a_message(self):
        before = self.listing()
        for args, told in self.cases():
            with self.subTest(args=args):
                run = self.refuse(*args)
                err = run.stderr.decode("utf-8", "replace")
                self.assertEqual(run.returncode, 2, err)
                self.assertIn(told, err)
                self.assertNotIn("Traceback", err)
                self.assertEqual(self.listing(), before, "something was written")
                self.assertEqual(os.listdir(self.at("empty")), [])

    # Each limit, on both sides. The arguments are checked in this order, then the directory; a
    # value that passes leaves the refusal to the argument after it, given a bad value here, and
    # the title, the last, to the directory, which is full.
    CHECK_ORDER = ["--name", "--signature", "--mask", "--title"]
    NEXT_REFUSAL = {
        "--name": ("", "the signature '' must be 1 to 64 printable ASCII bytes"),
        "--signature": ("", "the mask '' must be one file-name pattern"),
        "--mask": ('say "hi"', "without quotes or backslashes"),
        "--title": (None, "exists and is not an empty directory"),
    }
    LIMITS = [
        # option, value, and the refusal it gets (None: it passes)
        ("--name", "q", None),
        ("--name", "q" * 64, None),
        ("--name", "q" * 65, "is not a valid file name"),
        ("--name", "7conv", None),
        ("--name", "q_x-z", None),
        ("--name", "_conv", "is not a valid file name"),
        ("--name", "-conv", "is not a valid file name"),
        ("--name", "q.conv", "is not a valid file name"),
        ("--signature", "S", None),
        ("--signature", "S" * 64, None),
        ("--signature", "S" * 65, "must be 1 to 64 printable ASCII bytes"),
        ("--signature", "", "must be 1 to 64 printable ASCII bytes"),
        ("--signature", " ~", None),
        ("--signature", "<\x1f>", "must be 1 to 64 printable ASCII bytes"),
        ("--signature", "<\x7f>", "must be 1 to 64 printable ASCII bytes"),
        ("--mask", "*", None),
        ("--mask", "*.q?z", None),
        ("--mask", "", "must be one file-name pattern"),
        ("--mask", "*.q\x7f", "must be one file-name pattern"),
        ("--mask", "cons.txt", None),
        ("--mask", "con.txt", "names a device (CON)"),
        ("--mask", "com10.*", None),
        ("--mask", "COM9.*", "names a device (COM9)"),
        ("--title", LONG_TITLE, None),
        ("--title", LONG_TITLE + "s", f"at most {new_converter.LONGEST_TITLE} characters"),
        ("--title", "w" * new_converter.LONGEST_TITLE_WORD, None),
        ("--title", "a " + "w" * new_converter.LONGEST_TITLE_WORD + " b", None),
        ("--title", "w" * (new_converter.LONGEST_TITLE_WORD + 1),
         f"has {new_converter.LONGEST_TITLE_WORD + 1} characters"),
        ("--title", "a " + "w" * (new_converter.LONGEST_TITLE_WORD + 1) + " b",
         f"has {new_converter.LONGEST_TITLE_WORD + 1} characters"),
        ("--title", "~ !", None),
        ("--title", "   ", "must be printable ASCII"),
        ("--title", "a\\b", "without quotes or backslashes"),
        ("--title", "a\x7fb", "must be printable ASCII"),
    ] + [("--mask", f"*.q{c}z", "must be one file-name pattern") for c in '"\\/|<>:;']

    def test_each_limit_is_taken_on_both_sides(self):
        before = self.listing()
        for option, value, refusal in self.LIMITS:
            with self.subTest(option=option, value=value):
                given = {"--name": "qxzconv", "--signature": "<<QXZ>>", option: value}
                later = self.CHECK_ORDER[self.CHECK_ORDER.index(option) + 1:]
                next_value, next_refusal = self.NEXT_REFUSAL[option]
                if later:
                    given[later[0]] = next_value
                args = [a for pair in given.items() for a in pair]
                run = self.refuse(self.at("full"), *args)
                err = run.stderr.decode("utf-8", "replace")
                self.assertEqual(run.returncode, 2, err)
                self.assertNotIn("Traceback", err)
                if refusal is None:
                    self.assertIn(next_refusal, err, "refused, though within the limit")
                else:
                    self.assertIn(refusal, err)
                self.assertEqual(self.listing(), before, "something was written")

    def test_a_name_that_is_no_text_is_told_without_a_traceback(self):
        run = self.refuse(os.path.join(self.scratch.encode(), b"caf\xe9").decode(
            "utf-8", "surrogateescape"), *GOOD)
        self.assertEqual(run.returncode, 2, run.stderr)
        self.assertIn(b"caf\xe9 exists and is not an empty directory", run.stderr)
        self.assertNotIn(b"Traceback", run.stderr)

    def test_the_tree_knows_its_programs_and_test_dlls(self):
        taken = new_converter.tree_program_names()
        for name in ("workbench", "reader", "unit_tests", "no_entry", "broken_crash",
                     "hostile_plugin"):
            self.assertIn(name, taken)
        self.assertNotIn("plugin", taken)  # its file is the profile's name


class GoodDerivation(unittest.TestCase):
    def test_a_path_with_spaces_gets_the_usual_mode_and_its_scripts_work_there(self):
        # Each derivation renders its pictures where this tree's build can: it builds the project
        # and boots its prefix, whose server the folder's removal stops.
        folder = scratch.Scratch("good derivation ")
        self.addCleanup(folder.remove)
        project = folder.at("my new converter")
        old_umask = os.umask(0o027)
        try:
            run = make_new(os.path.join(ROOT, "make.sh"), project, *GOOD, "--title", LONG_TITLE)
        finally:
            os.umask(old_umask)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(os.stat(project).st_mode & 0o777, 0o750)
        profile = new_converter.read_profile(os.path.join(project, "converter.cmake"))
        self.assertEqual(profile["CONVERTER_NAME"], "qxzconv")
        self.assertEqual(profile["CONVERTER_TITLE"], LONG_TITLE)
        # The derived project's own command, from its path with spaces: it refuses as this
        # one does, and derives again.
        derived_make = os.path.join(project, "make.sh")
        run = make_new(derived_make, os.path.join(project, "inner"), *GOOD)
        self.assertEqual(run.returncode, 2, run.stderr)
        self.assertIn(b"lies inside the template's tree", run.stderr)
        again = folder.at("and another")
        run = make_new(derived_make, again, "--name", "vyvconv", "--signature", "<<VYV>>")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(new_converter.read_profile(
            os.path.join(again, "converter.cmake"))["CONVERTER_NAME"], "vyvconv")


if __name__ == "__main__":
    scratch.main()
