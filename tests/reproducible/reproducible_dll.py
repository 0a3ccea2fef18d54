#!/usr/bin/env python3
"""Builds the DLL twice from one snapshot of the sources, at two different paths, in two fresh
build trees, and compares the two byte for byte: a published DLL can then be checked against the
published sources, wherever they are unpacked.

    reproducible_dll.py ROOT TOOLCHAIN_FILE DLL

The snapshot is taken once, at the start, so that an edit made in ROOT while the test runs cannot
make the two builds differ. DLL names the file that the builds make.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

ROOT, TOOLCHAIN, DLL = sys.argv[1:4]
# Without git: build trees (by name, or by the cache that CMake leaves in one), the release folder
# and git's own files are not sources.
NOT_SOURCES = {"build", "dist", ".git", "__pycache__"}


def run(args):
    done = subprocess.run(args, capture_output=True, text=True, errors="replace")
    if done.returncode != 0:
        sys.exit(" ".join(args) + " failed:\n" + done.stdout + done.stderr)
    return done.stdout


def source_files():
    """The tree's sources: what git tracks and what it would track, as they stand in the work tree,
    or everything but the build trees where this is no git checkout."""
    try:
        listed = subprocess.run(["git", "-C", ROOT, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], check=True, capture_output=True).stdout
        names = os.fsdecode(listed).split("\0")
        # Files only: a tracked file deleted in the work tree, or a nested repository, is none.
        return [n for n in names if n and os.path.isfile(os.path.join(ROOT, n))]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for top, dirs, names in os.walk(ROOT):
            dirs[:] = [d for d in dirs if d not in NOT_SOURCES and not d.startswith("build-")
                       and not os.path.exists(os.path.join(top, d, "CMakeCache.txt"))]
            files += [os.path.relpath(os.path.join(top, n), ROOT) for n in names]
        return files


def snapshot(files, target):
    for relative in files:
        os.makedirs(os.path.join(target, os.path.dirname(relative)), exist_ok=True)
        shutil.copy2(os.path.join(ROOT, relative), os.path.join(target, relative),
                     follow_symlinks=False)


def differences(a, b, limit=8):
    offsets = [i for i in range(min(len(a), len(b))) if a[i] != b[i]]
    text = ", ".join(f"0x{i:x}: {a[i]:02x} / {b[i]:02x}" for i in offsets[:limit])
    return f"{len(offsets)} bytes differ ({text}{', ...' if len(offsets) > limit else ''})"


def main():
    # A termination ends the run through the clean-up below, as a failure does.
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(f"terminated by signal {signum}"))
    scratch = tempfile.mkdtemp(prefix="reproducible-")
    try:
        first = os.path.join(scratch, "one", "src")
        second = os.path.join(scratch, "another", "place", "src")
        snapshot(source_files(), first)
        shutil.copytree(first, second, symlinks=True)
        dlls = []
        for source, tree in ((first, os.path.join(scratch, "one", "tree")),
                             (second, os.path.join(scratch, "another", "tree"))):
            run(["cmake", "-S", source, "-B", tree, f"-DCMAKE_TOOLCHAIN_FILE={TOOLCHAIN}",
                 "-DCMAKE_BUILD_TYPE=Release"])
            run(["cmake", "--build", tree, "--target", "plugin", "-j", str(os.cpu_count() or 2)])
            with open(os.path.join(tree, "bin", os.path.basename(DLL)), "rb") as f:
                dlls.append(f.read())
        if dlls[0] != dlls[1]:
            sizes = f"{len(dlls[0])} and {len(dlls[1])} bytes"
            sys.exit(f"the DLL built from {first} and from {second} differs: {sizes}; "
                     f"{differences(*dlls)}")
        print(f"{os.path.basename(DLL)}: {len(dlls[0])} bytes, the same from {first} and {second}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
