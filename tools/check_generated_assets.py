#!/usr/bin/env python3
"""Checks that the checked-in assets that an asset generator of tools/ writes are what it writes
now: runs it into a temporary folder and compares file by file. Exits 1 naming each file that
differs, is missing or is stale, and how to bring the assets up to date.

    check_generated_assets.py [GENERATOR]   (player_model, the default, boss_model or combat_assets)

A generator names what it owns: OWNED_FOLDERS (every file below them) and OWNED_PATTERNS
(paths with "*" inside one folder, for folders it shares with hand-made files). An owned file
the generator no longer writes is stale; a file it writes but does not own could go stale
unnoticed, so both are reported."""

import difflib
import fnmatch
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
ASSETS = os.path.join(ROOT, "assets")
GENERATORS = ("player_model", "boss_model", "combat_assets")

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, TOOLS)


def relative_files(folder):
    found = set()
    for directory, _, names in os.walk(folder):
        for name in names:
            found.add(os.path.relpath(os.path.join(directory, name), folder).replace(os.sep, "/"))
    return found


def owner_test(generator):
    """A function telling whether a path below assets/ is one that `generator` owns."""
    folders = tuple(getattr(generator, "OWNED_FOLDERS", ()))
    patterns = tuple(getattr(generator, "OWNED_PATTERNS", ()))

    def owns(relative):
        if any(relative.startswith(folder + "/") for folder in folders):
            return True
        folder, name = os.path.split(relative)
        return any(os.path.dirname(p) == folder and fnmatch.fnmatchcase(name, os.path.basename(p)) for p in patterns)

    return owns


def owned_files(owns):
    return {relative for relative in relative_files(ASSETS) if owns(relative)}


def first_difference(expected_path, actual_path):
    """A short unified diff of the checked-in file against the generated one."""
    with open(expected_path, encoding="utf-8") as f:
        expected = f.read().splitlines()
    with open(actual_path, encoding="utf-8") as f:
        actual = f.read().splitlines()
    diff = list(difflib.unified_diff(expected, actual, "checked in", "generated", n=0, lineterm=""))
    shown = diff[:8]
    if len(diff) > len(shown):
        shown.append("    ... (%d more diff lines)" % (len(diff) - len(shown)))
    return "\n".join("    " + line for line in shown)


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "player_model"
    if name not in GENERATORS:
        print("check_generated_assets: unknown generator %r (known: %s)" % (name, ", ".join(GENERATORS)))
        return 2
    generator = __import__(name)  # for what it owns; importing writes nothing
    owns = owner_test(generator)
    script = os.path.join(TOOLS, name + ".py")
    problems = []
    with tempfile.TemporaryDirectory(prefix="signrunner-assets-") as out:
        subprocess.run([sys.executable, script, "--out", out], check=True)
        written = relative_files(out)
        for relative in sorted(written):
            checked_in = os.path.join(ASSETS, relative)
            generated = os.path.join(out, relative)
            if not os.path.exists(checked_in):
                problems.append("assets/%s: written by the script but not checked in" % relative)
                continue
            with open(checked_in, "rb") as a, open(generated, "rb") as b:
                if a.read() != b.read():
                    problems.append("assets/%s: differs from what the script writes\n%s" %
                                    (relative, first_difference(checked_in, generated)))
        for relative in sorted(written):
            if not owns(relative):
                problems.append("assets/%s: written by the script but not among the files it owns "
                                "(add it to its OWNED_FOLDERS or OWNED_PATTERNS)" % relative)
        for relative in sorted(owned_files(owns) - written):
            problems.append("assets/%s: stale, the script no longer writes it (delete it)" % relative)
    if not problems:
        print("generated assets: the %d files of tools/%s.py match" % (len(written), name))
        return 0
    for p in problems:
        print(p)
    print("generated assets: run python3 tools/%s.py and commit what it writes "
          "(or change the script, if a file was edited by hand)" % name)
    return 1


if __name__ == "__main__":
    sys.exit(main())
