#!/usr/bin/env python3
"""The forge's workflow: actionlint finds nothing in it, its test job runs the README's two
commands in the README's order, its release job makes the release with ./make.sh dist, every
action it uses is pinned to a commit, and it reads no secret. And what the forge shows of the
project holds together: every relative link of the README and of the pages in docs/ points at a
file, and a heading, that exists.

    workflow_test.py ROOT NODE_MODULES
"""
import os
import re
import subprocess
import sys
import unittest

ROOT, NODE_MODULES = sys.argv[1:3]
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tools"))
import doc_links  # noqa: E402  (the links' rule, which the derivation test applies too)
import forge_steps  # noqa: E402  (the workflow read as the step-by-step run reads it)

WORKFLOW = os.path.join(ROOT, ".github", "workflows", "build.yml")


def readme_commands():
    """The commands of the README's block under "The two commands", in order."""
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    block = re.search(r"## The two commands\n.*?```sh\n(.*?)```", readme, re.S)
    return [line.split("#")[0].strip() for line in block.group(1).splitlines() if line.strip()]


class Workflow(unittest.TestCase):
    def test_actionlint_finds_nothing(self):
        done = subprocess.run(["node", os.path.join(ROOT, "tools", "lint_workflows.cjs"), WORKFLOW],
                              capture_output=True, text=True,
                              env=dict(os.environ, NODE_PATH=NODE_MODULES))
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("1 workflow files linted: 0 findings", done.stdout)

    def test_jobs_run_the_project_commands_in_order(self):
        for job, expected in (("test", readme_commands()), ("release", ["./make.sh dist"])):
            commands = [v for kind, v in forge_steps.job_steps(WORKFLOW, job) if kind == "run"]
            made = [c for c in commands if c.startswith("./make.sh")]
            self.assertEqual(made, expected, job)

    def test_actions_are_pinned_and_no_secret_is_read(self):
        with open(WORKFLOW, encoding="utf-8") as f:
            text = f.read()
        uses = re.findall(r"uses: (\S+)", text)
        self.assertTrue(uses)
        for action in uses:
            self.assertRegex(action, r"^actions/(checkout|upload-artifact)@[0-9a-f]{40}$")
        self.assertNotIn("secrets.", text)


class Pages(unittest.TestCase):
    def test_every_relative_link_points_at_what_exists(self):
        self.assertIn("docs/format.md", doc_links.pages(ROOT))
        self.assertEqual(doc_links.broken_links(ROOT), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
