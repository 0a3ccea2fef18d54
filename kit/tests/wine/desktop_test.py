#!/usr/bin/env python3
"""Nothing that a test starts under Wine holds the test's output once the test has ended. Wine
starts its desktop process for the first window a process makes, with that process's standard
error, and keeps it while any process uses the desktop; ctest reads a test's output to its end, so
a test whose window started the desktop would be reported as timed out long after it passed.
kit/scripts/wine.sh --start makes the desktop first, held by the build's desktop keeper.

Here a program makes a window with its output to pipes, a second one stays on the desktop, and the
first is ended: its pipes must then be closed.

    desktop_test.py WINE_SH PREFIX KEEPER
"""
import os
import select
import subprocess
import sys
import tempfile
import time
import unittest

WINE_SH, PREFIX, KEEPER = sys.argv[1:4]
# Generous: a closed pipe reads as closed at once, and a held one stays open for as long as the
# desktop lives, which here is as long as the second program.
LIMIT = 60


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


class Desktop(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="desktop-test-")
        self.started = []
        self.addCleanup(self.end_all)

    def end_all(self):
        for process in self.started:
            if process.poll() is None:
                process.kill()
            process.wait()
            for stream in (process.stdout, process.stderr):
                if stream is not None:
                    stream.close()
        for name in os.listdir(self.scratch):
            os.unlink(os.path.join(self.scratch, name))
        os.rmdir(self.scratch)

    def start_window(self, name, output):
        """A program of the prefix with a window of its own, once that window is there."""
        ready = os.path.join(self.scratch, name)
        process = subprocess.Popen([WINE_SH, PREFIX, KEEPER, windows_path(ready)],
                                   stdin=subprocess.DEVNULL, stdout=output, stderr=output)
        self.started.append(process)
        for _ in range(LIMIT * 10):
            if os.path.exists(ready) or process.poll() is not None:
                break
            time.sleep(0.1)
        self.assertTrue(os.path.exists(ready), f"{KEEPER} made no window (exit {process.poll()})")
        return process

    def test_a_program_that_made_a_window_leaves_its_output_closed(self):
        program = self.start_window("program", subprocess.PIPE)
        self.start_window("holder", subprocess.DEVNULL)
        program.kill()
        program.wait()
        for stream in (program.stdout, program.stderr):
            readable, _, _ = select.select([stream], [], [], LIMIT)
            self.assertTrue(readable and os.read(stream.fileno(), 1) == b"",
                            "the output of a program that has ended stays open: a process it "
                            "started holds it (the desktop, when kit/scripts/wine.sh --start did not "
                            "make it first with the build's desktop keeper)")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
