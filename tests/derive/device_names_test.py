#!/usr/bin/env python3
"""The derivation command refuses a converter name that Windows takes for a device, in any letter
case (a DLL named con.dll or Lpt1.dll cannot be made or loaded there), with exit 2 and nothing
written; names that only look like a device name go on to the next argument's test. Only the
command's validation runs: no project is built, and were a name let through, the project would
have no build of this tree to render its pictures with, and its folder goes whatever happens.

    device_names_test.py ROOT
"""
import os
import sys
import unittest

sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scratch  # noqa: E402  (folders that go, and what ran in them stopped, on every path)

ROOT = sys.argv[1]
COMMAND = os.path.join(ROOT, "tools", "new_converter.py")

# Device names as Windows reads them: the letter case does not matter.
DEVICE_NAMES = ["CON", "con", "Con", "cON", "prn", "Aux", "nul", "NuL", "com1", "Com9", "lpt1",
                "LPT9", "lPt5"]
# Names that begin like a device name, or hold one, but are none.
NOT_DEVICE_NAMES = ["console", "con-conv", "nul_reader", "com10", "lpt", "auxconv", "prn2x"]


class DeviceNames(unittest.TestCase):
    def setUp(self):
        self.scratch = scratch.Scratch("device-names-")
        self.addCleanup(self.scratch.remove)
        self.project = self.scratch.at("project")

    def new_project(self, name, signature):
        # The build folder that would render the pictures is one that does not exist.
        env = dict(os.environ, BUILD_DIR=self.scratch.at("no build"))
        return scratch.run([sys.executable, COMMAND, self.project, "--name", name, "--signature",
                            signature], env=env, text=True, errors="replace")

    def assertNothingWritten(self, what):
        self.assertEqual(os.listdir(self.scratch.path), [], what)

    def test_a_device_name_in_any_letter_case_is_refused(self):
        for name in DEVICE_NAMES:
            with self.subTest(name=name):
                made = self.new_project(name, "<<DEV>>")
                self.assertEqual(made.returncode, 2, made.stdout + made.stderr)
                self.assertIn(name, made.stderr)
                self.assertNothingWritten(name)

    # The signature is empty, so a name that passes leaves the refusal to the signature.
    def test_a_name_that_only_looks_like_one_passes(self):
        for name in NOT_DEVICE_NAMES:
            with self.subTest(name=name):
                made = self.new_project(name, "")
                self.assertEqual(made.returncode, 2, made.stdout + made.stderr)
                self.assertIn("signature", made.stderr)
                self.assertNotIn(name, made.stderr)
                self.assertNothingWritten(name)


if __name__ == "__main__":
    scratch.main()
