#!/usr/bin/env python3
"""Builds the DLL a second time, from a copy of the sources at another path, in a fresh build tree,
and compares it byte for byte with the DLL of the main build tree: a published DLL can then be
checked against the published sources.

    reproducible_dll.py ROOT TOOLCHAIN_FILE DLL
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

ROOT, TOOLCHAIN, DLL = sys.argv[1:4]
# Build trees, the release folder and git's own files are not sources.
NOT_SOURCES = shutil.ignore_patterns("build", "build-*", "dist", ".git", "__pycache__")


def run(args):
    done = subprocess.run(args, capture_output=True, text=True, errors="replace")
    if done.returncode != 0:
        sys.exit(" ".join(args) + " failed:\n" + done.stdout + done.stderr)


def differences(a, b, limit=8):
    offsets = [i for i in range(min(len(a), len(b))) if a[i] != b[i]]
    text = ", ".join(f"0x{i:x}: {a[i]:02x} / {b[i]:02x}" for i in offsets[:limit])
    return f"{len(offsets)} bytes differ ({text}{', ...' if len(offsets) > limit else ''})"


def main():
    # A termination ends the run through the clean-up below, as a failure does.
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(f"terminated by signal {signum}"))
    scratch = tempfile.mkdtemp(prefix="reproducible-")
    try:
        source = os.path.join(scratch, "another", "place", "src")
        shutil.copytree(ROOT, source, ignore=NOT_SOURCES, symlinks=True)
        build = os.path.join(scratch, "tree")
        run(["cmake", "-S", source, "-B", build, f"-DCMAKE_TOOLCHAIN_FILE={TOOLCHAIN}",
             "-DCMAKE_BUILD_TYPE=Release"])
        run(["cmake", "--build", build, "--target", "plugin", "-j", "2"])
        again = os.path.join(build, "bin", os.path.basename(DLL))
        with open(DLL, "rb") as f:
            first = f.read()
        with open(again, "rb") as f:
            second = f.read()
        if first != second:
            sizes = f"{len(first)} and {len(second)} bytes"
            sys.exit(f"{DLL} and {again} differ: {sizes}; {differences(first, second)}")
        print(f"{os.path.basename(DLL)}: {len(first)} bytes, the same from {ROOT} and {source}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
