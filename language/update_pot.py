#!/usr/bin/env python3
"""Collects the marked texts of the sources into the translations' template.

    language/update_pot.py SOURCE_DIR OUTPUT.pot

Runs xgettext over the sources of the folders that hold player-visible texts,
one language at a time (the sources' marks are language/message.h's MSG and
MSG_CTX), and writes the template. Locations name only the file, so that the
template changes when a text does, not when a line moves. The build's target
`pot` writes po/ossin-grillikoju.pot with it; a test compares a fresh run with
that file.
"""

import os
import subprocess
import sys
import tempfile
from pathlib import Path

FOLDERS = ["content", "game", "language", "launcher", "console", "tools", "web"]
# Per xgettext language: the file endings, and the marks it is told about.
LANGUAGES = [
    ("C++", (".cpp", ".h"), ["--keyword=MSG", "--keyword=MSG_CTX:1c,2"]),
    ("JavaScript", (".js",), ["--keyword=MSG", "--keyword=MSG_CTX:1c,2"]),
    ("Shell", (".sh.in",), ["--keyword=msg"]),
]
TITLE = "The texts of Ossin Grillikoju that a player sees, for translation."
COPYRIGHT = "Grillitiimi"


def sources(root, endings):
    found = []
    for folder in FOLDERS:
        for dirpath, dirnames, filenames in os.walk(root / folder):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(endings):
                    found.append(Path(dirpath, name).relative_to(root).as_posix())
    return found


def without_date(pot_text):
    """The template without its creation date, which every run of xgettext renews."""
    return "".join(line for line in pot_text.splitlines(keepends=True)
                   if not line.startswith('"POT-Creation-Date:'))


def texts_of(pot_text):
    """The template without its date and without the files each text is in:
    the texts, their comments and flags."""
    return "".join(line for line in without_date(pot_text).splitlines(keepends=True)
                   if not line.startswith("#:"))


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    root, output = Path(argv[1]).resolve(), Path(argv[2]).resolve()
    with tempfile.TemporaryDirectory() as tmp:
        pot = Path(tmp, "texts.pot")
        for i, (language, endings, keywords) in enumerate(LANGUAGES):
            files = Path(tmp, "files")
            files.write_text("\n".join(sources(root, endings)) + "\n", encoding="utf-8")
            command = [
                "xgettext", f"--language={language}", "--from-code=UTF-8", "--keyword",
                *keywords, "--add-comments=TRANSLATORS:", "--add-location=file",
                "--package-name=ossin-grillikoju", "--package-version=1.5",
                f"--copyright-holder={COPYRIGHT}", "--msgid-bugs-address=palaute@example.org",
                f"--force-po", f"--files-from={files}", f"--output={pot}",
            ]
            if i > 0:
                command.append("--join-existing")
            subprocess.run(command, cwd=root, check=True)
        text = pot.read_text(encoding="utf-8").replace("SOME DESCRIPTIVE TITLE.", TITLE, 1)
    # The date of a template whose texts have not changed stays as it was.
    if output.exists():
        old = output.read_text(encoding="utf-8")
        if without_date(old) == without_date(text):
            return 0
    output.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
