#!/usr/bin/env python3
"""Brings a newer kit into a project made with ./make.sh new: the folder kit/ is replaced, as one
unit, by the kit of a template checkout, and nothing outside kit/ is touched. What changed is
said file by file. A file of the project's kit that was changed here since its kit came (kit/ORIGIN
lists what came) would be lost, so the update is refused until it is put back or carried into
the template; --force replaces it all the same.

    kit_update.py PROJECT TEMPLATE [--force]    (./make.sh kit-update TEMPLATE [--force])

Exit 0 once the new kit is in place (also when nothing changed), 1 when it is refused or fails,
2 on bad arguments. A failure leaves the project's kit as it was.
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

KIT = "kit"
ORIGIN = "ORIGIN"  # kit/ORIGIN, written here and by ./make.sh new
ORIGIN_HEAD = ("# Where this project's kit came from, and what came: ./make.sh kit-update reads it"
               " to tell\n# the kit's own files from changes made here, and writes it anew.\n")


class Refused(Exception):
    """The update is not made; the message says why, in one line."""


def kit_files(root):
    """The files of root's kit, relative to kit/: what git tracks and would track there, or every
    file below kit/ where root is no git checkout. ORIGIN belongs to the project, not to a kit."""
    folder = os.path.join(root, KIT)
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard", "--", KIT], check=True,
                                capture_output=True).stdout.decode("utf-8", "surrogateescape")
        names = [os.path.relpath(f, KIT) for f in listed.split("\0") if f]
    except (OSError, subprocess.CalledProcessError):
        names = []
        for top, dirs, files in os.walk(folder):
            dirs[:] = [d for d in dirs if d != "__pycache__"]
            names += [os.path.relpath(os.path.join(top, n), folder) for n in files]
    return sorted(n for n in names if n != ORIGIN and os.path.isfile(os.path.join(folder, n)))


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def kit_version(root):
    try:
        with open(os.path.join(root, KIT, "VERSION"), encoding="utf-8") as f:
            return f.readline().strip() or "?"
    except OSError:
        return None


def commit_of(root):
    done = subprocess.run(["git", "-C", root, "rev-parse", "HEAD"], capture_output=True, text=True)
    return done.stdout.strip() if done.returncode == 0 else "none"


def origin_text(template, version, files, folder):
    """kit/ORIGIN for the kit of `template` whose files are `files` in `folder`."""
    lines = [ORIGIN_HEAD, f"version {version}\n", f"from {os.path.abspath(template)}\n",
             f"commit {commit_of(template)}\n"]
    lines += [f"{digest(os.path.join(folder, n))}  {n}\n" for n in files]
    return "".join(lines)


def read_origin(project):
    """The version and {file: digest} that kit/ORIGIN records."""
    path = os.path.join(project, KIT, ORIGIN)
    if not os.path.isfile(path):
        raise Refused(f"{path} is missing: this is the template itself, or a project made before "
                      "its kit came as one unit")
    version, files = "?", {}
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("version "):
                version = line[len("version "):]
            elif len(line) > 66 and line[64:66] == "  ":
                files[line[66:]] = line[:64]
    return version, files


def changed_here(project, came):
    """The project's kit files that differ from what came with its kit: changed, added or
    removed here."""
    folder = os.path.join(project, KIT)
    now = set(kit_files(project))
    changed = [n for n in sorted(now & set(came)) if digest(os.path.join(folder, n)) != came[n]]
    return changed + sorted(now - set(came)) + sorted(set(came) - now)


def update(project, template, force):
    project, template = os.path.abspath(project), os.path.abspath(template)
    new_version = kit_version(template)
    if new_version is None:
        raise Refused(f"{template} is no template checkout: it has no {KIT}/VERSION")
    if os.path.samefile(project, template):
        raise Refused("the template is this project itself")
    old_version, came = read_origin(project)
    local = changed_here(project, came)
    if local and not force:
        shown = ", ".join(f"{KIT}/{n}" for n in local[:5]) + (" ..." if len(local) > 5 else "")
        raise Refused(f"{len(local)} file(s) of the kit changed here since it came ({shown}): "
                      "put them back, or carry them into the template; --force replaces them")
    files = kit_files(template)
    source = os.path.join(template, KIT)
    target = os.path.join(project, KIT)
    old = {n: digest(os.path.join(target, n)) for n in kit_files(project)}
    # The new kit is made beside the old one and takes its place once complete.
    staging = tempfile.mkdtemp(prefix=".kit-update-", dir=project)
    retired = staging + "-old"
    try:
        made = os.path.join(staging, KIT)
        for name in files:
            os.makedirs(os.path.dirname(os.path.join(made, name)), exist_ok=True)
            shutil.copy2(os.path.join(source, name), os.path.join(made, name))
        with open(os.path.join(made, ORIGIN), "w", encoding="utf-8", errors="surrogateescape",
                  newline="\n") as f:
            f.write(origin_text(template, new_version, files, made))
        os.rename(target, retired)
        os.rename(made, target)
    except BaseException:
        if os.path.isdir(retired) and not os.path.exists(target):
            os.rename(retired, target)
        shutil.rmtree(staging, ignore_errors=True)
        raise
    shutil.rmtree(retired, ignore_errors=True)
    shutil.rmtree(staging, ignore_errors=True)

    new = {n: digest(os.path.join(target, n)) for n in files}
    report = ([("changed", n) for n in sorted(set(old) & set(new)) if old[n] != new[n]] +
              [("added", n) for n in sorted(set(new) - set(old))] +
              [("removed", n) for n in sorted(set(old) - set(new))])
    print(f"kit {old_version} -> {new_version}, from {template} at {commit_of(template)[:12]}: "
          f"{len(report)} file(s) changed")
    for what, name in report:
        print(f"  {what:8} {KIT}/{name}")
    print("nothing outside kit/ was touched; kit/CHANGES.md says what each version asks of a "
          "project, and ./make.sh test runs the project's tests with it")


def main(argv):
    args = [a for a in argv if a != "--force"]
    if len(args) != 2 or any(a.startswith("-") for a in args):
        print("usage: ./make.sh kit-update TEMPLATE_DIR [--force]", file=sys.stderr)
        return 2
    try:
        update(args[0], args[1], "--force" in argv)
    except Refused as refusal:
        print(f"make.sh kit-update: {refusal}; nothing was changed", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"make.sh kit-update: {error.strerror or error}"
              f"{' ' + error.filename if error.filename else ''}; the kit is as it was",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
