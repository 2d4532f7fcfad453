#!/usr/bin/env python3
"""The include check on small trees: the real map with one source each, which
it must pass or refuse, a map whose row no longer matches the check, and a
work tree whose new files it must read."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(SOURCE_ROOT, "tools", "check_layers.py")

# A source, its includes, and the include the check must name (None: it passes).
CASES = [
    ("console/core.cpp", ["<vector>", '"console/internal/text_screen.h"',
                          '"console/files/data_file.h"'], None),
    ("console/core.cpp", ["<unistd.h>"], "<unistd.h>"),
    ("console/core.cpp", ['"console/system/clock.h"'], '"console/system/clock.h"'),
    ("console/core.cpp", ['"screen.h"'], '"screen.h"'),
    ("console/files/reader.cpp", ["<fcntl.h>", '"console/screen.h"',
                                  '"console/program_end.h"'], None),
    ("console/files/reader.cpp", ['"console/console.h"'], '"console/console.h"'),
    ("console/render/draw.cpp", ['"console/screen.h"', "<png.h>"], None),
    ("console/render/draw.cpp", ['"console/internal/text_screen.h"'],
     '"console/internal/text_screen.h"'),
    ("console/render/draw.cpp", ["<SDL.h>"], "<SDL.h>"),
    ("console/terminal/view.cpp", ['"console/window/channel.h"'], '"console/window/channel.h"'),
    ("console/window/host/main.cpp", ['"console/window/protocol.h"', "<X11/Xlib.h>", "<SDL.h>",
                                      '"console/render/render.h"'], None),
    ("console/window/window_platform.cpp", ['"console/window/channel.h"', "<poll.h>",
                                            '"console/system/clock.h"'], None),
    ("console/window/window_platform.cpp", ["<SDL.h>"], "<SDL.h>"),
    ("console/window/window_platform.cpp", ["<X11/Xlib.h>"], "<X11/Xlib.h>"),
    ("console/window/protocol.cpp", ['"console/window/host/window_host.h"'],
     '"console/window/host/window_host.h"'),
    ("game/main.cpp", ['"console/entry/program_entry.h"', '"content/title_banner.h"'], None),
    ("game/main.cpp", ['"console/terminal/terminal_platform.h"'],
     '"console/terminal/terminal_platform.h"'),
    ("tools/play/play.cpp", ['"tools/play/maker/anm_writer.h"'], None),
    ("web/main.cpp", ['"tools/play/play.h"'], None),
    ("web/main.cpp", ['"tools/picture/canvas.h"'], '"tools/picture/canvas.h"'),
    ("tests/unit/t.cpp", ['"console/internal/timing.h"', "<gtest/gtest.h>", "<pty.h>"], None),
    ("tests/unit/t.cpp", ["<some/unknown.h>"], "<some/unknown.h>"),
    ("elsewhere/x.cpp", ["<vector>"], "elsewhere/x.cpp"),
]


def git(root, *args):
    subprocess.run(["git", "-C", root, "-c", "user.name=t", "-c", "user.email=t@t", *args],
                   check=True, capture_output=True)


def run_check(root):
    return subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True,
                          text=True)


def make_tree(test, sources):
    """A fresh tree with the real map and the given sources; removed after the test."""
    root = tempfile.mkdtemp(prefix="check_layers_")
    test.addCleanup(shutil.rmtree, root)
    shutil.copy(os.path.join(SOURCE_ROOT, "ARCHITECTURE.md"), root)
    for path, text in sources.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    return root


class CheckLayers(unittest.TestCase):
    def test_each_include_against_its_row(self):
        for path, includes, refused in CASES:
            with self.subTest(path=path, includes=includes):
                root = make_tree(self, {path: "".join(f"#include {i}\n" for i in includes)})
                result = run_check(root)
                if refused is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn(refused, result.stderr)
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)

    def test_a_map_that_differs_from_the_table_fails(self):
        root = make_tree(self, {})
        path = os.path.join(root, "ARCHITECTURE.md")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        row = next(line for line in text.splitlines() if line.startswith("| `game/` |"))
        self.assertIn("`console/entry/`", row)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(row, row.replace("`console/entry/`", "`console/web/`")))
        result = run_check(root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("game/", result.stderr)
        self.assertIn("console/entry/", result.stderr)
        self.assertIn("console/web/", result.stderr)

    def test_a_work_tree_is_read_with_its_new_files_but_not_its_ignored_ones(self):
        good = "#include <vector>\n"
        bad = '#include "console/system/clock.h"\n'
        root = make_tree(self, {"console/core.cpp": good, ".gitignore": "/scratch/\n"})
        git(root, "init", "-q")
        git(root, "add", "-A")
        git(root, "commit", "-q", "-m", "start")
        cases = [  # an untracked file, its path, and the fault the check names (None: passes)
            ("console/new_part.cpp", "console/new_part.cpp"),
            ("console/new_folder/part.cpp", "console/new_folder/part.cpp"),
            ("scratch/console/part.cpp", None),
        ]
        for path, named in cases:
            with self.subTest(path=path):
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as f:
                    f.write(bad)
                result = run_check(root)
                os.remove(full)
                if named is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn(named + ":1:", result.stderr)
        # A tracked file deleted from the work tree is no fault of its own.
        os.remove(os.path.join(root, "console/core.cpp"))
        result = run_check(root)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
