#!/usr/bin/env python3
"""Checks that every include of the project's sources is one its folder may make.

    tools/check_layers.py [--root DIR]

Each folder of the map (ARCHITECTURE.md, "The folders") has a row in LAYERS
below: the project folders, single headers and libraries it may include. A
project header belongs to the row of the longest folder that holds it; a
folder always includes its own headers. An entry "a/b/" allows the headers
of a/b/ and of its subfolders that have no row of their own, so `console/`
is the machine's public headers and not console/render/. System headers are
known by the library they come from (LIBRARIES); every folder may include the
standard library.

The check also compares the table with the map's "may include" column, so
the two say the same thing. It prints one line per fault and exits 1 if there
is any.
"""

import argparse
import os
import re
import subprocess
import sys

EVERYTHING = "everything"

# Libraries as the map names them, and how their headers are known.
STD = "the standard library"
POSIX = "POSIX"
LIBRARIES = {
    STD: lambda h: "." not in h and "/" not in h,
    POSIX: lambda h: h.startswith(("sys/", "arpa/", "netinet/"))
    or h in {
        "dirent.h", "dlfcn.h", "errno.h", "fcntl.h", "fnmatch.h", "glob.h", "grp.h",
        "langinfo.h", "limits.h", "locale.h", "netdb.h", "poll.h", "pthread.h", "pty.h",
        "pwd.h", "sched.h", "semaphore.h", "signal.h", "spawn.h", "stdio.h", "stdlib.h",
        "string.h", "strings.h", "syslog.h", "termios.h", "time.h", "unistd.h", "wchar.h",
    },
    "SDL2": lambda h: re.fullmatch(r"SDL(_\w+)?\.h", h) is not None,
    "Xlib": lambda h: h.startswith("X11/"),
    "ncursesw": lambda h: h in {"curses.h", "ncurses.h", "term.h"},
    "libchafa": lambda h: h in {"chafa.h", "glib.h"},
    "libpng": lambda h: h == "png.h",
    "Emscripten": lambda h: h == "emscripten.h" or h.startswith("emscripten/"),
    "GoogleTest": lambda h: h.startswith(("gtest/", "gmock/")),
}

# The map's table: each folder and what it may include besides its own headers.
LAYERS = {
    "console/": ["console/internal/", "console/files/"],
    "console/internal/": ["console/"],
    "console/files/": [POSIX, "console/program_end.h", "console/screen.h"],
    "console/render/": ["libpng", "console/"],
    "console/journal/": ["console/", "language/"],
    "console/system/": [POSIX, "console/", "language/"],
    "console/audio/": ["SDL2"],
    "console/entry/": ["console/", "console/system/", "console/terminal/", "console/window/",
                       "console/journal/", "language/"],
    "console/terminal/": [POSIX, "ncursesw", "libchafa", "console/", "console/audio/",
                          "console/system/", "console/render/", "language/"],
    "console/window/": [POSIX, "console/", "console/system/", "language/"],
    "console/window/host/": [POSIX, "SDL2", "Xlib", "console/", "console/window/",
                             "console/system/", "console/audio/", "console/render/", "language/"],
    "console/web/": ["Emscripten", "console/", "console/render/"],
    "web/": ["console/", "console/web/", "console/journal/", "content/", "game/", "launcher/",
             "tools/play/", "language/"],
    "language/": ["console/cp437.h"],
    "po/": [],
    "content/": ["console/", "language/"],
    "game/": ["console/", "console/entry/", "content/", "language/"],
    "launcher/": ["console/", "console/entry/", "content/", "language/"],
    "tools/": ["console/", "console/entry/", "console/render/", "content/", "game/", "language/"],
    "tests/": [EVERYTHING],
    "bench/": [EVERYTHING],
}

SOURCE = re.compile(r".*\.(c|cc|cpp|h|hpp)$")
INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')


def row_of(path):
    """The folder of the map that holds `path`, or None."""
    rows = [r for r in LAYERS if path.startswith(r)]
    return max(rows, key=len) if rows else None


def library_of(header):
    for name, matches in LIBRARIES.items():
        if matches(header):
            return name
    return None


def allows(row, header, is_system):
    entries = LAYERS[row]
    if is_system:
        library = library_of(header)
        return library == STD or (library is not None and EVERYTHING in entries) or \
            library in entries
    own = row_of(header)
    if own is None:
        return False
    if own == row or EVERYTHING in entries:
        return True
    for entry in entries:
        if entry.endswith("/"):
            if header.startswith(entry) and len(own) <= len(entry):
                return True
        elif header == entry:
            return True
    return False


def fault(path, number, header, is_system, row):
    shown = f"<{header}>" if is_system else f'"{header}"'
    if is_system and library_of(header) is None:
        why = "a header of no library the check knows: add it to LIBRARIES"
    elif not is_system and row_of(header) is None:
        why = "not named from the source root, or from a folder the map does not show"
    else:
        why = f"{row} may not include it"
    return f"{path}:{number}: {shown}: {why}"


def check_sources(root, files):
    faults = []
    for path in files:
        row = row_of(path)
        if row is None:
            faults.append(f"{path}: its folder is not on the map (LAYERS, ARCHITECTURE.md)")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                header, is_system = m.group(2), m.group(1) == "<"
                if not allows(row, header, is_system):
                    faults.append(fault(path, number, header, is_system, row))
    return faults


def map_rows(text):
    """The map's folders and what their "may include" column names."""
    rows = {}
    for line in text.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 3:
            continue
        m = re.fullmatch(r"`([\w/]+/)`", cells[0])
        if not m:
            continue
        column = cells[2]
        named = set(re.findall(r"`([\w./]+/|[\w./]+\.h)`", column))
        named |= {lib for lib in LIBRARIES if re.search(r"(^|\W)" + re.escape(lib) + r"($|\W)",
                                                         column)}
        if re.search(r"\beverything\b", column):
            named.add(EVERYTHING)
        rows[m.group(1)] = named
    return rows


def check_map(path):
    if not os.path.exists(path):
        return [f"{path}: missing"]
    with open(path, encoding="utf-8") as f:
        rows = map_rows(f.read())
    faults = []
    for folder in sorted(set(LAYERS) | set(rows)):
        if folder not in rows:
            faults.append(f"{path}: no row for {folder}")
        elif folder not in LAYERS:
            faults.append(f"{path}: {folder} is on the map but not in the check's table")
        elif rows[folder] - {STD} != set(LAYERS[folder]) - {STD}:
            missing = sorted(set(LAYERS[folder]) - rows[folder] - {STD})
            extra = sorted(rows[folder] - set(LAYERS[folder]) - {STD})
            faults.append(f"{path}: the row of {folder} differs from the check's table"
                          f" (not on the map: {missing}; only on the map: {extra})")
    return faults


def source_files(root):
    """The files of a work tree that git tracks or would track (new files that
    no .gitignore leaves out, but not those deleted since), else every file
    below `root`."""
    def git(*args):
        return subprocess.run(["git", "-C", root, *args], check=True, capture_output=True,
                              text=True).stdout
    try:
        top = git("rev-parse", "--show-toplevel").strip()
        if os.path.realpath(top) != os.path.realpath(root):
            raise OSError("not the top of a work tree")
        listed = git("ls-files", "-z", "--cached", "--others", "--exclude-standard").split("\0")
        listed = [p for p in listed if os.path.isfile(os.path.join(root, p))]
    except (OSError, subprocess.CalledProcessError):
        listed = []
        for folder, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith((".", "build")) and d != "node_modules"]
            listed += [os.path.relpath(os.path.join(folder, n), root) for n in names]
    return sorted(p for p in listed if SOURCE.match(p))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    root = os.path.relpath(parser.parse_args().root)
    faults = check_map(os.path.join(root, "ARCHITECTURE.md"))
    faults += check_sources(root, source_files(root))
    for line in faults:
        print(line, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
