#!/usr/bin/env python3
"""./make.sh kit-update in a derived project: a change to the kit of a template checkout (a file
changed, one added, one removed, a new version) arrives in the project with the report naming each
file and kit/ORIGIN the new version, while every file outside kit/ stays byte for byte as it was; a
kit changed in the project since it came is refused with nothing changed, unless --force; a
folder that is no template, and the template itself, are refused. Nothing is built: the template
is a snapshot of this tree's files, and the projects are derived from it without pictures.

    kit_update_test.py ROOT
"""
import hashlib
import os
import shutil
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scratch  # noqa: E402  (folders that go, and what ran in them stopped, on every path)

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "kit", "scripts"))
import kit_update  # noqa: E402  (the names of the kit's folder and of its ORIGIN)
import new_converter  # noqa: E402  (the files a project is made of)


def git(directory, *args):
    subprocess.run(["git", "-C", directory, *args], check=True, capture_output=True)


def committed(directory, message):
    git(directory, "add", "-A")
    git(directory, "-c", "user.name=kit test", "-c", "user.email=kit@localhost", "commit", "-q",
        "-m", message)


def tree_digests(directory, outside_kit):
    """{path: sha256} of every file under `directory` but .git and build/, only those outside kit/
    or only those in it."""
    found = {}
    for top, dirs, names in os.walk(directory):
        dirs[:] = [d for d in dirs if d not in (".git", "build")]
        for name in names:
            path = os.path.relpath(os.path.join(top, name), directory)
            if path.startswith(kit_update.KIT + os.sep) != outside_kit:
                with open(os.path.join(directory, path), "rb") as f:
                    found[path] = hashlib.sha256(f.read()).hexdigest()
    return found


def read(*path):
    with open(os.path.join(*path), "rb") as f:
        return f.read()


class KitUpdate(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = scratch.Scratch("kit-update-")
        cls.addClassCleanup(cls.scratch.remove)
        # The template: this tree's files as a checkout of their own.
        cls.template = cls.scratch.at("template")
        for relative in new_converter.template_files():
            target = os.path.join(cls.template, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, relative), target)
        # A template has no ORIGIN: its kit came from nowhere else (this tree may be derived).
        origin = os.path.join(cls.template, kit_update.KIT, kit_update.ORIGIN)
        if os.path.exists(origin):
            os.remove(origin)
        git(cls.template, "init", "-q")
        committed(cls.template, "the template")

    def derive(self, name):
        project = self.scratch.at(name)
        env = dict(os.environ, BUILD_DIR=self.scratch.at("no build"))
        made = scratch.run([os.path.join(self.template, "make.sh"), "new", project, "--name", name],
                           env=env, text=True, errors="replace")
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        self.addCleanup(shutil.rmtree, project, True)
        return project

    def update(self, project, *args):
        return scratch.run([os.path.join(project, "make.sh"), "kit-update", *args], text=True,
                           errors="replace")

    def newer_kit(self):
        """The template's kit, changed: a new version, a file changed, one added, one removed.
        Gives (changed, added, removed) as paths in the kit; the template is put back after the
        test."""
        kit = os.path.join(self.template, kit_update.KIT)
        original = kit_update.kit_files(self.template)
        changed = os.path.join("workbench", "main.cpp")
        added = os.path.join("docs", "a-page-of-the-newer-kit.md")
        removed = sorted(n for n in original if n.startswith("docs" + os.sep))[0]
        with open(os.path.join(kit, "VERSION"), "w") as f:
            f.write("9.9.9\n")
        with open(os.path.join(kit, changed), "ab") as f:
            f.write(b"// A line of the newer kit.\n")
        with open(os.path.join(kit, added), "w") as f:
            f.write("# A page of the newer kit\n")
        os.remove(os.path.join(kit, removed))
        committed(self.template, "a newer kit")

        self.addCleanup(git, self.template, "reset", "-q", "--hard", "HEAD~1")
        return changed, added, removed

    def test_a_newer_kit_arrives_and_the_converter_is_unchanged(self):
        project = self.derive("updated")
        self.assertIn("version ", read(project, "kit", "ORIGIN").decode())
        converter = tree_digests(project, outside_kit=True)
        changed, added, removed = self.newer_kit()
        done = self.update(project, self.template)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn(" -> 9.9.9", done.stdout)
        for what, name in (("changed", changed), ("added", added), ("removed", removed)):
            self.assertRegex(done.stdout, rf"\n  {what} +kit/{name}\n")
        self.assertEqual(tree_digests(project, outside_kit=False),
                         {**tree_digests(self.template, outside_kit=False),
                          os.path.join("kit", "ORIGIN"):
                              tree_digests(project, outside_kit=False)["kit/ORIGIN"]})
        self.assertIn("version 9.9.9\n", read(project, "kit", "ORIGIN").decode())
        self.assertEqual(tree_digests(project, outside_kit=True), converter)
        # Nothing is left beside the kit, and the same kit again changes nothing.
        self.assertEqual(sorted(n for n in os.listdir(project) if n.startswith(".kit")), [])
        again = self.update(project, self.template)
        self.assertEqual(again.returncode, 0, again.stdout + again.stderr)
        self.assertIn(": 0 file(s) changed", again.stdout)

    def test_a_kit_changed_here_is_refused_unless_forced(self):
        project = self.derive("changed")
        local = os.path.join(project, "kit", "shared", "files.cpp")
        with open(local, "ab") as f:
            f.write(b"// A change made in the project.\n")
        before = tree_digests(project, outside_kit=False)
        self.newer_kit()
        refused = self.update(project, self.template)
        self.assertEqual(refused.returncode, 1, refused.stdout + refused.stderr)
        self.assertIn("kit/shared/files.cpp", refused.stderr)
        self.assertIn("nothing was changed", refused.stderr)
        self.assertEqual(tree_digests(project, outside_kit=False), before)
        forced = self.update(project, self.template, "--force")
        self.assertEqual(forced.returncode, 0, forced.stdout + forced.stderr)
        self.assertEqual(read(local), read(self.template, "kit", "shared", "files.cpp"))

    def test_what_is_no_template_or_no_project_is_refused(self):
        project = self.derive("refusing")
        before = tree_digests(project, outside_kit=False)
        no_template = self.scratch.at("no template")
        os.makedirs(no_template)
        for args, code, said in (
                ([no_template], 1, "no template checkout"),
                ([project], 1, "the template is this project itself"),
                ([self.scratch.at("nowhere")], 1, "no template checkout"),
                ([], 2, "usage"),
                ([self.template, "--bogus"], 2, "usage")):
            with self.subTest(args=args):
                done = self.update(project, *args)
                self.assertEqual(done.returncode, code, done.stdout + done.stderr)
                self.assertIn(said, done.stderr)
                self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
                self.assertEqual(tree_digests(project, outside_kit=False), before)
        # The template itself has no ORIGIN: it has no kit that came from elsewhere.
        own = self.update(self.template, project)
        self.assertEqual(own.returncode, 1, own.stdout + own.stderr)
        self.assertIn("ORIGIN is missing", own.stderr)


if __name__ == "__main__":
    scratch.main()
