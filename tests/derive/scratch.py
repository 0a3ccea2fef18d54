"""Scratch folders for the tests that run ./make.sh new, which may make a project in one, build it
and boot its Wine prefix there (to render its pictures): a folder goes on every path, the Wine
server of each prefix under it stopped first, and a command run there that outlives its guard is
ended with everything it started. So a test that fails, or a run that is interrupted or
terminated, leaves no server running and nothing on the disk. (ctest's own time limit ends a test
with SIGKILL, which leaves no way to clean up: the guard ends a command well before that.)
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

# A command that has not ended after this long is taken for stuck; a derivation that renders its
# pictures takes about half a minute here.
GUARD_SECONDS = 240

_live = set()  # the scratch folders not removed yet, for main() to remove however the run ends


def wine_prefixes(folder):
    """The Wine prefixes under `folder`: the folders that hold Wine's registry, or are named as a
    project names its own (build/wineprefix), also one whose boot was cut short."""
    for top, dirs, names in os.walk(folder):
        if "system.reg" in names or os.path.basename(top) == "wineprefix":
            dirs[:] = []
            yield top


def stop_wine_servers(folder):
    for prefix in wine_prefixes(folder):
        try:
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        except (OSError, subprocess.TimeoutExpired):
            pass  # no Wine here, or no server to answer: nothing runs for this prefix


class Scratch:
    """A fresh folder; remove() stops the Wine servers of the prefixes under it, then deletes it.
    The server must go first: it is found by the prefix's folder, and would outlive it."""

    def __init__(self, prefix):
        self.path = tempfile.mkdtemp(prefix=prefix)
        _live.add(self)

    def at(self, *names):
        return os.path.join(self.path, *names)

    def remove(self):
        if self not in _live:
            return
        stop_wine_servers(self.path)
        shutil.rmtree(self.path, ignore_errors=True)
        _live.discard(self)


def run(args, timeout=GUARD_SECONDS, **kwargs):
    """subprocess.run of `args` with their output captured, in a session of its own, so that when
    it outlives `timeout`, or the test is interrupted, it is ended with all that it started (a
    build's compilers, Wine's processes)."""
    with subprocess.Popen(args, start_new_session=True, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs) as child:
        try:
            out, err = child.communicate(timeout=timeout)
        except BaseException:
            try:
                os.killpg(child.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            child.communicate()
            raise
    return subprocess.CompletedProcess(args, child.returncode, out, err)


def _terminated(signum, frame):
    # As an interrupt, which unittest lets through to main(); an exception of another kind would
    # count as one test's error, and the run would go on.
    raise KeyboardInterrupt(f"terminated by signal {signum}")


def main():
    """unittest's main, with every scratch folder still there removed however the run ends."""
    signal.signal(signal.SIGTERM, _terminated)
    try:
        unittest.main(argv=sys.argv[:1], verbosity=2)
    finally:
        for scratch in list(_live):
            scratch.remove()
