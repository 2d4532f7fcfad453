#!/usr/bin/env python3
"""The translations' files: the template has the texts the sources mark (what
each text is, its comments and flags; the files it names may lag behind a
move of code, which the target `pot` catches up with), every
language of po/LINGUAS passes msgfmt's checks, translates every text of the
template (nothing fuzzy, nothing empty, nothing the sources no longer have),
and keeps each text's layout: the blanks before and after it, a closing
question mark, and its "%s".

    tests/tools/catalogue_test.py SOURCE_DIR
"""

import importlib.util
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def load(root, name):
    found = importlib.util.spec_from_file_location(name, root / "language" / f"{name}.py")
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def blanks(text):
    return len(text) - len(text.lstrip(" ")), len(text) - len(text.rstrip(" "))


def layout_faults(msgid, msgstr):
    faults = []
    if blanks(msgid) != blanks(msgstr):
        faults.append("other blanks before or after it")
    if msgid.endswith("?") != msgstr.endswith("?"):
        faults.append("the closing question mark")
    if msgid.count("%s") != msgstr.count("%s"):
        faults.append('the number of "%s"')
    return faults


def main(argv):
    root = Path(argv[1]).resolve()
    catalogues = load(root, "make_catalogues")
    update_pot = load(root, "update_pot")
    po_dir = root / "po"
    pot = po_dir / "ossin-grillikoju.pot"
    faults = []

    with tempfile.TemporaryDirectory() as tmp:
        fresh = Path(tmp, "fresh.pot")
        shutil.copyfile(pot, fresh)
        if update_pot.main(["update_pot.py", str(root), str(fresh)]) != 0:
            faults.append("update_pot.py failed")
        elif update_pot.texts_of(fresh.read_text(encoding="utf-8")) != update_pot.texts_of(
                pot.read_text(encoding="utf-8")):
            faults.append(f"{pot} is not what the sources mark: build the target `pot`")

    template = {(e["msgctxt"], e["msgid"]) for e in catalogues.parse(pot) if e["msgid"]}
    codes = catalogues.languages(po_dir)
    if not codes:
        faults.append("po/LINGUAS names no language")
    for code in codes:
        po = po_dir / f"{code}.po"
        check = subprocess.run(["msgfmt", "--check", "--output-file=/dev/null", str(po)],
                               capture_output=True, text=True)
        if check.returncode != 0:
            faults.append(f"msgfmt --check {po}: {check.stderr.strip()}")
        seen = set()
        for e in catalogues.parse(po):
            if not e["msgid"]:
                continue
            key = (e["msgctxt"], e["msgid"])
            seen.add(key)
            if key not in template:
                faults.append(f"{po}: {e['msgid']!r} is in no source any more: build `update-po`")
            elif e["fuzzy"] or not e["msgstr"]:
                faults.append(f"{po}: {e['msgid']!r} is not translated (fuzzy or empty)")
            else:
                for fault in layout_faults(e["msgid"], e["msgstr"]):
                    faults.append(f"{po}: {e['msgstr']!r} for {e['msgid']!r}: {fault}")
        for key in sorted(template - seen, key=lambda k: k[1]):
            faults.append(f"{po}: no translation of {key[1]!r}")
    for fault in faults:
        print(fault)
    print(f"{len(template)} texts, languages: {', '.join(codes)}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
