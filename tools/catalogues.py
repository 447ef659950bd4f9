#!/usr/bin/env python3
"""Keeps the translation catalogues (assets/lang/*.po) in step with the English template
(assets/lang/crosstown.pot), the way gettext's msgmerge does, and starts new languages.

  python3 tools/catalogues.py update            every .po follows the template: new entries come in
                                                untranslated, entries whose English changed are marked
                                                fuzzy (the old translation kept, the old English as #|),
                                                entries the template dropped are kept as obsolete (#~)
  python3 tools/catalogues.py add CODE NAME     starts CODE.po (e.g. "it" "Italiano") from the template
  python3 tools/catalogues.py status            per language: translated, fuzzy, untranslated

Translators may just as well use their own tools (Poedit, msgmerge, Weblate): the files are plain
gettext PO with the key of each text in msgctxt. Run from the project root.
"""
import argparse
import os
import re
import sys

LANG = os.path.join(os.path.dirname(__file__), "..", "assets", "lang")
TEMPLATE = os.path.join(LANG, "crosstown.pot")
WIDTH = 76


class Entry:
    def __init__(self):
        self.comments, self.notes, self.refs, self.flags, self.previous = [], [], [], [], []
        self.ctxt = self.id = self.plural = None
        self.strs = []

    @property
    def key(self):
        return self.ctxt if self.ctxt is not None else self.id


def unquote(s, where):
    s = s.strip()
    if len(s) < 2 or s[0] != '"' or s[-1] != '"':
        sys.exit(f"{where}: expected a quoted string")
    out, i = [], 1
    escapes = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\"}
    while i < len(s) - 1:
        c = s[i]
        if c == "\\":
            i += 1
            if s[i] not in escapes:
                sys.exit(f"{where}: unknown escape \\{s[i]}")
            out.append(escapes[s[i]])
        else:
            out.append(c)
        i += 1
    return "".join(out)


def read(path):
    """The header entry and the entries, in file order (obsolete ones are left out)."""
    entries, e, field = [], Entry(), None
    name = os.path.relpath(path)

    def finish():
        nonlocal e, field
        if e.id is not None:
            entries.append(e)
        e, field = Entry(), None

    with open(path, encoding="utf-8") as f:
        lines = f.read().lstrip("\ufeff").splitlines()
    for n, line in enumerate(lines, 1):
        line = line.rstrip()
        where = f"{name}:{n}"
        if not line:
            finish()
        elif line.startswith("#~"):
            continue
        elif line.startswith("#"):
            if e.strs:
                finish()
            body = line[2:].strip() if len(line) > 1 else ""
            kind = line[:2]
            if kind == "#.":
                e.notes.append(body)
            elif kind == "#:":
                e.refs.append(body)
            elif kind == "#,":
                e.flags += [x.strip() for x in body.split(",") if x.strip()]
            elif kind == "#|":
                e.previous.append(line[2:].strip())
            else:
                e.comments.append(line[1:].strip())
        elif line.startswith('"'):
            if field is None:
                sys.exit(f"{where}: a string continues nothing")
            value = unquote(line, where)
            if field == "strs":
                e.strs[-1] += value
            else:
                setattr(e, field, getattr(e, field) + value)
        else:
            keyword, _, rest = line.partition(" ")
            if e.strs and keyword in ("msgctxt", "msgid"):
                finish()
            if keyword == "msgctxt":
                e.ctxt, field = unquote(rest, where), "ctxt"
            elif keyword == "msgid":
                e.id, field = unquote(rest, where), "id"
            elif keyword == "msgid_plural":
                e.plural, field = unquote(rest, where), "plural"
            elif re.fullmatch(r"msgstr(\[\d+\])?", keyword):
                e.strs.append(unquote(rest, where))
                field = "strs"
            else:
                sys.exit(f"{where}: unknown keyword {keyword!r}")
    finish()
    if not entries or entries[0].id != "" or entries[0].ctxt is not None:
        sys.exit(f"{name}: the file must start with its header")
    return entries[0], entries[1:]


def obsolete_of(path):
    """The obsolete entries' lines, kept as they are."""
    with open(path, encoding="utf-8") as f:
        blocks = f.read().split("\n\n")
    return [b.strip("\n") for b in blocks if b.strip().startswith("#~")]


def escape(s):
    return s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n")


def field(keyword, value):
    """keyword "value", wrapped the way gettext wraps: after newlines and at spaces."""
    pieces = []
    for part in re.split(r"(?<=\n)", value):
        if not part:
            continue
        e = escape(part)
        while len(e) > WIDTH:
            cut = e.rfind(" ", 0, WIDTH)
            if cut <= 0:
                break
            pieces.append(e[:cut + 1])
            e = e[cut + 1:]
        pieces.append(e)
    if len(pieces) <= 1 and len(keyword) + len(escape(value)) + 3 <= 79:
        return f'{keyword} "{escape(value)}"\n'
    return f'{keyword} ""\n' + "".join(f'"{p}"\n' for p in pieces)


def write_entry(e):
    out = "".join(f"# {c}\n" if c else "#\n" for c in e.comments)
    out += "".join(f"#. {n}\n" for n in e.notes)
    out += "".join(f"#: {r}\n" for r in e.refs)
    if e.flags:
        out += "#, " + ", ".join(e.flags) + "\n"
    out += "".join(f"#| {p}\n" for p in e.previous)
    if e.ctxt is not None:
        out += field("msgctxt", e.ctxt)
    out += field("msgid", e.id)
    if e.plural is not None:
        out += field("msgid_plural", e.plural)
        out += "".join(field(f"msgstr[{i}]", s) for i, s in enumerate(e.strs))
    else:
        out += field("msgstr", e.strs[0] if e.strs else "")
    return out


def write(path, header, entries, obsolete=()):
    with open(path, "w", encoding="utf-8") as f:
        f.write(write_entry(header))
        for e in entries:
            f.write("\n" + write_entry(e))
        for block in obsolete:
            f.write("\n" + block + "\n")


def header_field(header, name):
    found = re.search(rf"^{re.escape(name)}: (.*)$", header.strs[0] if header.strs else "", re.M)
    return found.group(1) if found else ""


def plural_count(header):
    found = re.search(r"nplurals\s*=\s*(\d+)", header_field(header, "Plural-Forms"))
    return int(found.group(1)) if found else 2


def merged(template_entries, po_header, po_entries):
    forms = plural_count(po_header)
    old = {e.key: e for e in po_entries}
    out = []
    for t in template_entries:
        e = Entry()
        e.notes, e.refs, e.ctxt, e.id, e.plural = t.notes, t.refs, t.ctxt, t.id, t.plural
        e.flags = [f for f in t.flags if f != "fuzzy"]
        before = old.pop(t.key, None)
        empty = [""] * (forms if t.plural is not None else 1)
        if before is None:
            e.strs = empty
        else:
            e.comments = before.comments
            same_shape = (before.plural is None) == (t.plural is None) and len(before.strs) == len(empty)
            e.strs = before.strs if same_shape else empty
            if before.id != t.id or before.plural != t.plural:
                # The English changed: the translation waits for a look (gettext's fuzzy).
                e.flags = ["fuzzy"] + e.flags
                e.previous = before.previous or [field("msgid", before.id).rstrip("\n").replace("\n", " ")]
            else:
                if "fuzzy" in before.flags:
                    e.flags = ["fuzzy"] + e.flags
                e.previous = before.previous if "fuzzy" in before.flags else []
        out.append(e)
    # What the template no longer has stays in the file, switched off, for the translator.
    gone = []
    for e in old.values():
        gone.append("\n".join("#~ " + line for line in write_entry(e).rstrip("\n").split("\n")))
    return out, gone


def translations():
    return sorted(f for f in os.listdir(LANG) if f.endswith(".po"))


def update():
    _, template = read(TEMPLATE)
    for name in translations():
        path = os.path.join(LANG, name)
        header, entries = read(path)
        new, gone = merged(template, header, entries)
        write(path, header, new, obsolete_of(path) + gone)
        print(f"{name}: {len(new)} entries, {len(gone)} made obsolete")


def add(code, name):
    if not re.fullmatch(r"[a-z]{2,3}(_[A-Z]{2})?", code):
        sys.exit(f"{code!r}: expected a language code such as it or pt_BR")
    path = os.path.join(LANG, code + ".po")
    if os.path.exists(path):
        sys.exit(f"assets/lang/{code}.po exists already")
    header, template = read(TEMPLATE)
    header.comments = [f"Crosstown in {name}: the translation of crosstown.pot."]
    text = header.strs[0]
    for k, v in (("Language", code), ("X-Language-Name", name), ("Language-Team", name)):
        text = re.sub(rf"^{k}: .*$", f"{k}: {v}", text, flags=re.M)
    header.strs = [text]
    new, _ = merged(template, header, [])
    write(path, header, new)
    print(f"assets/lang/{code}.po: {len(new)} entries to translate. Set Plural-Forms and the number fields in "
          "its header, translate, then run tools/make_menu_ui.py for the language's toggle.")


def status():
    _, template = read(TEMPLATE)
    for name in translations():
        _, entries = read(os.path.join(LANG, name))
        keys = {e.key for e in entries}
        fuzzy = sum("fuzzy" in e.flags for e in entries)
        empty = sum(not all(e.strs) for e in entries)
        missing = sum(t.key not in keys for t in template)
        done = len(entries) - empty - fuzzy + sum("fuzzy" in e.flags and not all(e.strs) for e in entries)
        print(f"{name}: {done} of {len(template)} translated, {fuzzy} fuzzy, {empty} empty, {missing} missing")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("update")
    a = sub.add_parser("add")
    a.add_argument("code")
    a.add_argument("name", help="the language's name in that language: the settings toggle shows it")
    sub.add_parser("status")
    args = parser.parse_args()
    if args.command == "update":
        update()
    elif args.command == "add":
        add(args.code, args.name)
    else:
        status()


if __name__ == "__main__":
    main()
