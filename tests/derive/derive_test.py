#!/usr/bin/env python3
"""Derives a converter from this tree with ./make.sh new, builds its DLL, and checks it with this
tree's workbench: the new name and mask in the descriptor, the new signature claimed and this
tree's refused, `check` passing on the derived samples, nothing of this tree's format left in
the DLL's bytes, and translations that know their source: current after the derivation, stale
after a rename by hand in the profile, and marked for the translator by ./make.sh golden.

    derive_test.py ROOT WINE_SH PREFIX WORKBENCH TOOLCHAIN_FILE
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT, WINE_SH, PREFIX, WORKBENCH, TOOLCHAIN = sys.argv[1:6]
sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.join(ROOT, "tools"))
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


NAME = different(["qxzconv", "vyvconv"], TEMPLATE["CONVERTER_NAME"])
SIGNATURE = different(["<<QXZ-doc>>", "<<VYV-doc>>"], TEMPLATE["CONVERTER_SIGNATURE"])
MASK = "*." + NAME[:3]
TITLE = NAME[:3].upper() + " test converter"


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, errors="replace", **kwargs)


def workbench(*args):
    return run([WINE_SH, PREFIX, WORKBENCH, *args])


class Derivation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="derive-")
        cls.project = os.path.join(cls.scratch, NAME)
        made = run([os.path.join(ROOT, "make.sh"), "new", cls.project, "--name", NAME,
                    "--signature", SIGNATURE, "--mask", MASK, "--title", TITLE])
        if made.returncode != 0:
            raise AssertionError("make.sh new failed:\n" + made.stdout + made.stderr)
        build = os.path.join(cls.project, "build", "dll")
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

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_info_shows_the_new_name_and_mask(self):
        info = workbench("info", self.dll)
        self.assertEqual(info.returncode, 0, info.stdout + info.stderr)
        self.assertRegex(info.stdout, r'\nname +"' + re.escape(TITLE) + '"\n')
        self.assertRegex(info.stdout, r'\nfile mask +"' + re.escape(MASK) + '"\n')

    def test_probe_claims_the_new_signature_only(self):
        for signature, result in ((SIGNATURE, "-2"), (TEMPLATE["CONVERTER_SIGNATURE"], "-1")):
            document = os.path.join(self.scratch, "probe" + result)
            with open(document, "wb") as f:
                f.write(signature.encode() + b" a body long enough for any signature")
            probe = workbench("probe", self.dll, document)
            self.assertEqual(probe.returncode, 0, probe.stdout + probe.stderr)
            self.assertRegex(probe.stdout, r"^result +" + result + " ", signature)

    def test_check_passes_on_the_derived_samples(self):
        samples = os.path.join(os.path.dirname(self.dll), "samples")
        self.assertTrue(os.listdir(samples))
        check = workbench("check", self.dll, "--samples", samples)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertRegex(check.stdout, r"\n7 checks: 7 passed, 0 failed\n")
        self.assertNotIn("passed over", check.stdout)

    def test_nothing_of_the_template_format_is_left_in_the_dll(self):
        with open(self.dll, "rb") as f:
            data = f.read().lower()
        for key in ("CONVERTER_NAME", "CONVERTER_SIGNATURE", "CONVERTER_FILE_MASK"):
            for word in words(TEMPLATE[key]):
                word = word.lower().encode()
                # Resource texts are stored in UTF-16.
                for form in (word, word.decode().encode("utf-16-le")):
                    self.assertNotIn(form, data, f"{word.decode()} from {key}")

    def test_shipped_translations_record_the_derived_texts(self):
        report = self.lng_check()
        self.assertNotIn("stale", report)
        self.assertRegex(report, r"\n2 files checked: 0 errors, ")
        # Texts that the template's translations do not have yet stay in English; nothing else.
        for warning in re.findall(r": warning: .*", report):
            self.assertRegex(warning, r"^: warning: no entry for \d+ ", report)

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
        self.assertEqual(report.count(stale), 2, report)
        self.assertEqual(report.count("stale"), 2, report)

        golden = run([os.path.join(self.project, "make.sh"), "golden"])
        self.assertEqual(golden.returncode, 0, golden.stdout + golden.stderr)
        self.rebuild()
        report = self.lng_check()
        self.assertNotIn("stale", report)
        for name in ("german.lng", "russian.lng"):
            with open(os.path.join(self.project, "languages", name), "rb") as f:
                shipped = f.read().decode("latin-1")
            self.assertIn("; TRANSLATE: the English text of the new converter\r\n"
                          f"; English: {renamed}\r\n1060={renamed}\r\n", shipped)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
