"""The relative links of the README and the pages in docs/, and those that point nowhere: a file
that is not there, or a heading that its page does not have. The forge workflow's test holds this
tree to it, the derivation test a derived project.

    doc_links.py ROOT   prints each broken link; exit 1 when there is one
"""
import glob
import os
import re
import sys

LINK = re.compile(r"\]\(([^)\s]+)\)")
FENCE = re.compile(r"^```.*?^```", re.M | re.S)


def pages(root):
    """README.md and docs/*.md, as paths relative to ROOT."""
    found = sorted(os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "docs", "*.md")))
    return (["README.md"] if os.path.isfile(os.path.join(root, "README.md")) else []) + found


def anchors(path):
    """The anchors that the forge's renderer gives the headings of a page."""
    with open(path, encoding="utf-8") as f:
        text = FENCE.sub("", f.read())
    return {re.sub(r"[^\w\- ]", "", h.strip().lower()).replace(" ", "-")
            for h in re.findall(r"^#+ (.*)$", text, re.M)}


def broken_links(root):
    """Every relative link of the pages that names a missing file or heading, as 'PAGE: TARGET'."""
    broken = []
    for page in pages(root):
        with open(os.path.join(root, page), encoding="utf-8") as f:
            text = FENCE.sub("", f.read())
        for target in LINK.findall(text):
            if re.match(r"[a-z]+:", target):
                continue
            path, _, heading = target.partition("#")
            where = os.path.normpath(os.path.join(root, os.path.dirname(page), path)) if path \
                else os.path.join(root, page)
            if not os.path.isfile(where) or (heading and where.endswith(".md")
                                              and heading not in anchors(where)):
                broken.append(f"{page}: {target}")
    return broken


if __name__ == "__main__":
    found = broken_links(sys.argv[1])
    print("\n".join(found) or "every link points at a file that exists")
    sys.exit(1 if found else 0)
