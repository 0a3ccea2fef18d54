#!/usr/bin/env python3
"""Says which tests a ctest run skipped, and why, from its JUnit report (ctest --output-junit):

    ctest_skips.py REPORT.xml

Tests skipped for one reason share a line: "6 tests skipped: REASON (GoldenTest.Texts, ...)". The
reason is the message of GoogleTest's GTEST_SKIP(), or else what ctest recorded."""
import sys
import xml.etree.ElementTree as ElementTree


def skip_reason(case):
    """The text behind GoogleTest's "file:line: Skipped" line, up to its "[  SKIPPED ]" line."""
    out = case.findtext("system-out") or ""
    lines = out.splitlines()
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            reason = []
            for text in lines[i + 1:]:
                if text.startswith("[  SKIPPED ]"):
                    break
                reason.append(text.strip())
            if any(reason):
                return " ".join(r for r in reason if r)
    skipped = case.find("skipped")
    message = skipped.get("message") if skipped is not None else None
    return message or "not run"


def main():
    reasons = {}
    for case in ElementTree.parse(sys.argv[1]).getroot().iter("testcase"):
        if case.get("status") in ("notrun", "disabled") or case.find("skipped") is not None:
            reasons.setdefault(skip_reason(case), []).append(case.get("name"))
    for reason, names in reasons.items():
        shown = ", ".join(names[:3]) + (", ..." if len(names) > 3 else "")
        count = f"{len(names)} test{'s' if len(names) > 1 else ''}"
        print(f"{count} skipped: {reason} ({shown})")


if __name__ == "__main__":
    main()
