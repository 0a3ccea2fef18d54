#!/usr/bin/env python3
"""The forge's workflow (.github/workflows/build.yml) read as the forge reads its steps, and run
here in the same order in a fresh clone, so that a workflow that would fail on the forge fails here
first:

    forge_steps.py ROOT                the test job's steps, in a fresh clone of ROOT's HEAD
    forge_steps.py --list ROOT [JOB]   JOB's steps (default: test), printed only

A step that uses one of the forge's actions is the checkout (done by the clone) or an upload of
logs, which here stay where the build wrote them. Commands that need root get sudo where the user is
not root, as the forge's container runs them as root; git's global settings go to a file of the
run's own, not the user's. The release job is only listed: run here, it would publish."""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def job_steps(workflow, job):
    """The steps of `job`: ("run", command) or ("uses", action), in order. The workflow is this
    project's own, written with one `run:` line per step."""
    steps, in_job, in_steps = [], False, False
    with open(workflow, encoding="utf-8") as f:
        for line in f:
            if re.match(r"^  \S", line):
                in_job, in_steps = line.strip() == job + ":", False
            elif in_job and line.strip() == "steps:":
                in_steps = True
            elif in_job and in_steps:
                step = re.match(r"^\s+(?:- )?(run|uses): (.*)$", line)
                if step:
                    value = step.group(2).split("  #")[0].strip()
                    steps.append((step.group(1), value))
    return steps


def main(argv):
    listing = argv[:1] == ["--list"]
    args = argv[1:] if listing else argv
    if not args:
        sys.exit(__doc__)
    root, job = args[0], args[1] if listing and len(args) > 1 else "test"
    steps = job_steps(os.path.join(root, ".github", "workflows", "build.yml"), job)
    if not steps:
        sys.exit(f"forge_steps.py: the workflow has no job {job!r} with steps")
    if listing:
        for kind, value in steps:
            print(f"{kind}: {value}")
        return
    scratch = tempfile.mkdtemp(prefix="forge-steps-")
    clone = os.path.join(scratch, "clone")
    try:
        subprocess.run(["git", "clone", "--quiet", root, clone], check=True)
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        for kind, value in steps:
            if kind == "uses":
                print(f"== {value}: {'the clone' if 'checkout' in value else 'passed over here'}")
                continue
            print(f"== {value}", flush=True)
            command = re.sub(r"(^|&& )apt-get", lambda m: m.group(1) + " ".join(sudo + ["apt-get"]),
                             value) if sudo else value
            # The clone builds in its own folder, as on the forge, whatever build this was run from.
            env = {k: v for k, v in os.environ.items() if k != "BUILD_DIR"}
            env.update(GITHUB_WORKSPACE=clone, GIT_CONFIG_GLOBAL=os.path.join(scratch, "gitconfig"))
            done = subprocess.run(["bash", "-euo", "pipefail", "-c", command], cwd=clone, env=env)
            if done.returncode != 0:
                sys.exit(f"forge_steps.py: the step '{value}' failed (exit {done.returncode})")
        print(f"{len(steps)} steps of the job {job!r} ran in a fresh clone")
    finally:
        # The clone's build made a Wine prefix of its own: its server is stopped before the clone
        # goes.
        prefix = os.path.join(clone, "build", "wineprefix")
        if os.path.isdir(prefix) and shutil.which("wineserver"):
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                           capture_output=True)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1:])
