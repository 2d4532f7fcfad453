#!/usr/bin/env python3
"""Writes the compiled-in catalogues of the game's translations.

    language/make_catalogues.py PO_DIR OUTPUT.cpp
    language/make_catalogues.py --shell SOURCE PO_DIR OUTPUT.sh
    language/make_catalogues.py --js PO_DIR OUTPUT.js

Reads PO_DIR/LINGUAS (one language code a line, # comments) and each
PO_DIR/<code>.po, and writes a C++ source with one sorted table per language
for language/catalogue_table.h. Every text stays a UTF-8 literal, which the
compiler turns into code page 437 as it turns the source's own texts, so a
translation with a character that the code page lacks stops the build.

With --js it writes instead an ES module for the web page, `catalogues`, the
texts of the page's scripts in each language (UTF-8, keyed as in the .po,
"context\u0004text" for a text with a context).

With --shell it writes instead the body of two shell functions for the
script SOURCE (its path in the sources, as the .po files' references name
it): `knownLanguage CODE`, true for every language the build has, and
`translation CODE TEXT`, which sets `text` to TEXT in that language, or to
TEXT itself; only the texts of SOURCE go in.

As msgfmt does, the header, fuzzy entries, obsolete entries and entries
without a translation are left out: such a text shows in Finnish.
"""

import json
import sys
from pathlib import Path

CONTEXT_SEPARATOR = "\x04"
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v",
           '"': '"', "\\": "\\", "?": "?", "'": "'"}


class PoError(Exception):
    pass


def unquote(text, where):
    """The value of one PO string literal, "..." with C escapes."""
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise PoError(f"{where}: not a quoted string: {text}")
    body, out, i = text[1:-1], [], 0
    while i < len(body):
        c = body[i]
        if c == '"':
            raise PoError(f"{where}: an unescaped quote")
        if c != "\\":
            out.append(c)
            i += 1
            continue
        i += 1
        if i >= len(body):
            raise PoError(f"{where}: a backslash at the end")
        e = body[i]
        if e in ESCAPES:
            out.append(ESCAPES[e])
            i += 1
        elif e in "01234567":
            j = i
            while j < len(body) and j < i + 3 and body[j] in "01234567":
                j += 1
            out.append(chr(int(body[i:j], 8)))
            i = j
        elif e == "x":
            j = i + 1
            while j < len(body) and body[j] in "0123456789abcdefABCDEF":
                j += 1
            if j == i + 1:
                raise PoError(f"{where}: \\x without digits")
            out.append(chr(int(body[i + 1:j], 16)))
            i = j
        else:
            raise PoError(f"{where}: unknown escape \\{e}")
    return "".join(out)


def parse(path):
    """Every entry of a .po or .pot file but the obsolete ones, in order: dicts
    with msgctxt (or None), msgid, msgstr and fuzzy."""
    result, current, field, fuzzy, references = [], {}, None, False, []

    def finish():
        nonlocal current, field, fuzzy, references
        if current:
            if "msgid_plural" in current:
                raise PoError(f"{path}: plural forms are not used by the game")
            if "msgid" not in current or "msgstr" not in current:
                raise PoError(f"{path}: an entry without msgid or msgstr")
            result.append({"msgctxt": current.get("msgctxt"), "msgid": current["msgid"],
                           "msgstr": current["msgstr"], "fuzzy": fuzzy,
                           "references": references})
        current, field, fuzzy, references = {}, None, False, []

    lines = path.read_text(encoding="utf-8").splitlines()
    for number, raw in enumerate(lines, 1):
        line = raw.strip()
        where = f"{path}:{number}"
        if not line:
            finish()
        elif line.startswith("#~"):
            continue  # obsolete
        elif line.startswith("#"):
            # A comment opens the next entry.
            if "msgstr" in current:
                finish()
            if line.startswith("#,"):
                fuzzy = fuzzy or "fuzzy" in [f.strip() for f in line[2:].split(",")]
            elif line.startswith("#:"):
                references = references + [r.rsplit(":", 1)[0] if r[-1:].isdigit() else r
                                           for r in line[2:].split()]
        elif line.startswith('"'):
            if field is None:
                raise PoError(f"{where}: a string outside an entry")
            current[field] += unquote(line, where)
        else:
            keyword, _, rest = line.partition(" ")
            if keyword.startswith("msgstr["):
                keyword = "msgstr" if keyword == "msgstr[0]" else "msgstr_other"
            if keyword not in ("msgctxt", "msgid", "msgid_plural", "msgstr", "msgstr_other"):
                raise PoError(f"{where}: unknown keyword {keyword}")
            if keyword in ("msgctxt", "msgid") and "msgstr" in current:
                finish()
            if keyword in current:
                raise PoError(f"{where}: {keyword} twice in one entry")
            field = keyword
            current[field] = unquote(rest.strip(), where)
    finish()
    return result


def entries(path):
    """(context, msgid, msgstr) of every entry that has a translation."""
    return [(e["msgctxt"], e["msgid"], e["msgstr"]) for e in parse(path)
            if e["msgid"] != "" and e["msgstr"] != "" and not e["fuzzy"]]


def literal(text):
    """A C++ string literal of the UTF-8 text."""
    out = []
    for c in text:
        if c == '"':
            out.append('\\"')
        elif c == "\\":
            out.append("\\\\")
        elif c == "\n":
            out.append("\\n")
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            out.append("\\%03o" % ord(c))
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def languages(po_dir):
    """The codes of po_dir/LINGUAS."""
    codes = []
    for line in (po_dir / "LINGUAS").read_text(encoding="utf-8").splitlines():
        line = line.split("#", 1)[0]
        codes.extend(line.split())
    return codes


def shell_quoted(text):
    return "'" + text.replace("'", "'\\''") + "'"


def shell_functions(source, po_dir):
    codes = languages(po_dir)
    out = ["knownLanguage() {", "  case $1 in",
           "    " + "|".join(["fi", *codes]) + ") return 0 ;;", "  esac", "  return 1", "}", "",
           "translation() {", "  text=$2", "  case $1 in"]
    for code in codes:
        out.append(f"    {code})")
        out.append("      case $2 in")
        for e in parse(po_dir / f"{code}.po"):
            if (e["msgid"] and e["msgstr"] and not e["fuzzy"] and e["msgctxt"] is None
                    and source in e["references"]):
                out.append(f"        {shell_quoted(e['msgid'])})")
                out.append(f"          text={shell_quoted(e['msgstr'])} ;;")
        out.append("      esac ;;")
    out += ["  esac", "}"]
    return "\n".join(out) + "\n"


def js_module(po_dir):
    """The page's texts: those that a script of the page (.js) marks."""
    catalogues = {}
    for code in languages(po_dir):
        texts = {}
        for e in parse(po_dir / f"{code}.po"):
            if (e["msgid"] and e["msgstr"] and not e["fuzzy"]
                    and any(r.endswith(".js") for r in e["references"])):
                key = e["msgid"] if e["msgctxt"] is None else (
                    e["msgctxt"] + CONTEXT_SEPARATOR + e["msgid"])
                texts[key] = e["msgstr"]
        catalogues[code] = texts
    return ("// Written by language/make_catalogues.py from the .po files: not to be edited.\n"
            "export const catalogues = " + json.dumps(catalogues, ensure_ascii=False, indent=1,
                                                      sort_keys=True) + ";\n")


def write_if_changed(output, text):
    if not output.exists() or output.read_text(encoding="utf-8") != text:
        output.write_text(text, encoding="utf-8")


def main(argv):
    if len(argv) == 4 and argv[1] == "--js":
        try:
            write_if_changed(Path(argv[3]), js_module(Path(argv[2])))
        except (PoError, OSError) as e:
            print(f"make_catalogues.py: {e}", file=sys.stderr)
            return 1
        return 0
    if len(argv) == 5 and argv[1] == "--shell":
        try:
            write_if_changed(Path(argv[4]), shell_functions(argv[2], Path(argv[3])))
        except (PoError, OSError) as e:
            print(f"make_catalogues.py: {e}", file=sys.stderr)
            return 1
        return 0
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    po_dir, output = Path(argv[1]), Path(argv[2])
    out = [
        "// Written by language/make_catalogues.py from the .po files: not to be edited.",
        '#include "console/cp437.h"',
        '#include "language/catalogue_table.h"',
        "",
        "namespace language {",
        "",
        "namespace {",
        "",
    ]
    tables = []
    try:
        for code in languages(po_dir):
            found = entries(po_dir / f"{code}.po")
            name = "k" + "".join(part.capitalize() for part in code.replace("-", "_").split("_"))
            out.append(f"// {code}.po")
            out.append(f"constexpr auto {name} = sortedEntries(std::array<Entry, {len(found)}>{{{{")
            for context, msgid, msgstr in found:
                key = msgid if context is None else context + CONTEXT_SEPARATOR + msgid
                out.append(f"    {{::cp437::Encoded<{literal(key)}>::value,")
                out.append(f"     ::cp437::Encoded<{literal(msgstr)}>::value}},")
            out.append("}});")
            out.append("")
            tables.append((code, name))
    except (PoError, OSError) as e:
        print(f"make_catalogues.py: {e}", file=sys.stderr)
        return 1
    out.append(f"constexpr std::array<Catalogue, {len(tables)}> kCatalogues = {{{{")
    for code, name in tables:
        out.append(f'    {{"{code}", {name}}},')
    out += ["}};", "", "}  // namespace", "",
            "std::span<const Catalogue> compiledCatalogues() { return kCatalogues; }", "",
            "}  // namespace language", ""]
    write_if_changed(output, "\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
