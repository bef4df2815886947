#!/usr/bin/env python3
"""Checks docs/architecture.md and README.md's layout against the tree.

    check_architecture.py SOURCE_DIR               the documents as they stand
    check_architecture.py SOURCE_DIR --drift       each drift of the table of cases below,
                                                   made to a copy in memory, must be found

The screens table: every form class of ui/*.h and every tab of the main window has a row,
the row of a form names the unit that declares it, every grid that a form builds from its
column table is named in the row of the file that builds it, every named unit, tab, grid
and class is in ui/, and every named test program is registered and drives something the
row names. The layers table: each folder's target is declared there and builds on exactly
the project's targets the row names, and every library of the tree has a row. README's
layout names existing folders, every top-level folder, and every folder of the layers
table. Paths, links and test names elsewhere in the document exist.
"""
import fnmatch
import os
import re
import sys

TICKS = re.compile(r"`([^`]+)`")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def table(text, first_header):
    """The rows (lists of cells) of the markdown table whose header starts so."""
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if line.startswith("| " + first_header + " |"):
            rows = []
            for row in lines[i + 2:]:
                if not row.startswith("|"):
                    break
                rows.append([c.strip() for c in row.strip().strip("|").split("|")])
            return rows
    return None


def words(text):
    return set(re.findall(r"\w+", text))


class Tree:
    def __init__(self, root):
        self.root = root
        self.ui = {}  # file name -> text
        for name in sorted(os.listdir(os.path.join(root, "ui"))):
            if name.endswith((".h", ".cpp", ".ui")):
                self.ui[name] = read(os.path.join(root, "ui", name))
        self.ui_words = words("\n".join(self.ui.values()))
        self.tests = {}   # registered test name -> the words of its source (none without one)
        sources = {}
        self.cmake_lists = {}  # folder (relative, "/"-ended) -> CMakeLists.txt text
        for d, dirs, files in os.walk(root):
            dirs[:] = [x for x in dirs if not x.startswith(".") and not self.ignored(d, x)]
            rel = os.path.relpath(d, root).replace(os.sep, "/")
            for f in files:
                p = os.path.join(d, f)
                if rel.split("/")[0] == "tests" and f.endswith(".cpp"):
                    sources[f[:-4]] = read(p)
                if f == "CMakeLists.txt":
                    self.cmake_lists["" if rel == "." else rel + "/"] = read(p)
        for d, _, files in os.walk(os.path.join(root, "tests")):
            for f in files:
                if f.endswith(".cmake"):
                    t = read(os.path.join(d, f))
                    for n in re.findall(r"zelvo_test\(\s*([\w-]+)", t) + re.findall(r"add_test\(NAME ([\w-]+)", t):
                        self.tests[n] = words(sources.get(n, ""))
        # The project's targets: libraries with their LIBS, programs with what they link.
        self.libs = {}      # target -> (folder, [libs])
        self.bodies = {}    # library -> the text of its zelvo_library call
        for folder, t in self.cmake_lists.items():
            for m in re.finditer(r"zelvo_library\(\s*([\w-]+)", t):
                body = self.call_body(t, m.start())
                libs = re.search(r"\bLIBS\b(.*?)(?:\bELSEWHERE\b|$)", body, re.S)
                self.libs[m.group(1)] = (folder, libs.group(1).split() if libs else [])
                self.bodies[m.group(1)] = body
            for m in re.finditer(r"add_executable\(\s*([\w-]+)", t):
                name = m.group(1)
                linked = re.search(r"target_link_libraries\(\s*" + re.escape(name) + r"\s+PRIVATE\s+([^)]*)\)", t)
                self.libs[name] = (folder, linked.group(1).split() if linked else [])

    def ignored(self, parent, name):
        if os.path.abspath(parent) != os.path.abspath(self.root):
            return False
        if not hasattr(self, "_ignore"):
            self._ignore = []
            gi = os.path.join(self.root, ".gitignore")
            if os.path.exists(gi):
                for line in read(gi).splitlines():
                    line = line.strip()
                    if line.startswith("/") and line.endswith("/"):
                        self._ignore.append(line.strip("/"))
        return any(fnmatch.fnmatch(name, p) for p in self._ignore)

    @staticmethod
    def call_body(text, start):
        depth = 0
        for i in range(text.index("(", start), len(text)):
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            if depth == 0:
                return text[text.index("(", start) + 1:i]
        return text[start:]

    def top_folders(self):
        return sorted(x + "/" for x in os.listdir(self.root)
                      if os.path.isdir(os.path.join(self.root, x)) and not x.startswith(".")
                      and not self.ignored(self.root, x))


def unit_files(tree, unit):
    """The ui/ files a unit name of the table stands for."""
    if "." in unit and unit.rsplit(".", 1)[1] in ("h", "cpp", "ui"):
        return [unit] if unit in tree.ui else []
    return [unit + e for e in (".h", ".cpp", ".ui") if unit + e in tree.ui]


def check_screens(tree, doc, errors):
    rows = table(doc, "Screen")
    if rows is None:
        errors.append("architecture.md: no screens table (header \"| Screen | ...\")")
        return
    names_of = []  # per row: (names, grids, files)
    for row in rows:
        if len(row) != 4:
            errors.append("screens table: row with %d cells: %s" % (len(row), " | ".join(row)))
            continue
        screen, what, units, tests = row
        names = TICKS.findall(what)
        split = re.split(r"\bgrids?\b", what, maxsplit=1)
        grids = TICKS.findall(split[1]) if len(split) > 1 else []
        files = []
        for u in TICKS.findall(units):
            found = unit_files(tree, u)
            if not found:
                errors.append("screens table, %s: ui/ has no unit %s" % (screen, u))
            files += found
        for n in names:
            if n not in tree.ui_words:
                errors.append("screens table, %s: %s is named nowhere in ui/" % (screen, n))
        for g in grids:
            if not any(re.search(r"KolonTablosuUygula\(\s*" + g + r"\s*,", tree.ui.get(f, "")) for f in files):
                errors.append("screens table, %s: grid %s is built in none of its files" % (screen, g))
        for t in TICKS.findall(tests):
            if t not in tree.tests:
                errors.append("screens table, %s: %s is not a registered test" % (screen, t))
            elif not any(n in tree.tests[t] for n in names):
                errors.append("screens table, %s: %s mentions none of %s" % (screen, t, ", ".join(names)))
        names_of.append((names, grids, files))

    for name, text in tree.ui.items():
        if not name.endswith(".h"):
            continue
        for cls in re.findall(r"^class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:QDialog|QWidget|QMainWindow)\b", text, re.M):
            mine = [r for r in names_of if cls in r[0]]
            if not mine:
                errors.append("screens table: the form %s (ui/%s) has no row" % (cls, name))
            elif not any(name in r[2] for r in mine):
                errors.append("screens table: the row of %s does not name its unit %s" % (cls, name[:-2]))
    main = tree.ui.get("Unit1.h", "")
    for tab in re.findall(r"TTabSheet\*\s+(\w+)\s*=", main):
        if not any(tab in r[0] for r in names_of):
            errors.append("screens table: the main window's tab %s has no row" % tab)
    for name, text in tree.ui.items():
        for g in re.findall(r"KolonTablosuUygula\(\s*(\w+)\s*,", text):
            if not any(g in r[1] and name in r[2] for r in names_of):
                errors.append("screens table: the grid %s built in ui/%s is in no row naming that file" % (g, name))


def check_layers(tree, doc, errors):
    rows = table(doc, "Folder")
    if rows is None:
        errors.append("architecture.md: no layers table (header \"| Folder | ...\")")
        return []
    targets = set(tree.libs)
    named = set()
    for row in rows:
        if len(row) != 3:
            errors.append("layers table: row with %d cells: %s" % (len(row), " | ".join(row)))
            continue
        folder = TICKS.findall(row[0])
        target = TICKS.findall(row[1])
        if len(folder) != 1 or len(target) != 1:
            errors.append("layers table: a row names one folder and one target: %s" % " | ".join(row))
            continue
        folder, target = folder[0], target[0]
        named.add(target)
        if not os.path.isdir(os.path.join(tree.root, folder)):
            errors.append("layers table: no folder %s" % folder)
        if target not in tree.libs:
            errors.append("layers table: %s is no target of the tree" % target)
            continue
        where, libs = tree.libs[target]
        # A library may be declared a folder up, its sources listed with their subfolder.
        below = folder[len(where):] if folder.startswith(where) else None
        if below is None or (below and below not in tree.bodies.get(target, "")):
            errors.append("layers table: %s is declared in %sCMakeLists.txt, not in %s" % (target, where, folder))
        said = set(TICKS.findall(row[2]))
        real = set(libs) & targets
        if said != real:
            errors.append("layers table: %s builds on %s, the table says %s"
                          % (target, ", ".join(sorted(real)) or "none of ours", ", ".join(sorted(said)) or "none"))
    for t, (folder, _) in sorted(tree.libs.items()):
        if t not in named and not folder.startswith(("tests/", "bench/", "fuzz/")):
            errors.append("layers table: the target %s (%sCMakeLists.txt) has no row" % (t, folder))
    return [TICKS.findall(r[0])[0] for r in rows if len(r) == 3 and TICKS.findall(r[0])]


def readme_layout(readme):
    """The folders README.md's layout block lists, as paths from the top ("platform/rtl/")."""
    m = re.search(r"^## Layout\n(.*?)(?=^## |\Z)", readme, re.S | re.M)
    if not m:
        return None
    folders, stack = [], []
    for line in m.group(1).splitlines():
        if not line.startswith("    ") or not line.strip():
            continue
        indent = len(line) - len(line.lstrip(" "))
        first = line.split()[0]
        if not first.endswith("/"):
            continue
        while stack and stack[-1][0] >= indent:
            stack.pop()
        path = (stack[-1][1] if stack else "") + first
        stack.append((indent, path))
        folders.append(path)
    return folders


def check_readme(tree, readme, layer_folders, errors):
    if "docs/architecture.md" not in readme:
        errors.append("README.md does not point to docs/architecture.md")
    folders = readme_layout(readme)
    if folders is None:
        errors.append("README.md: no \"## Layout\" section")
        return
    for f in folders:
        if not os.path.isdir(os.path.join(tree.root, f)):
            errors.append("README.md's layout lists %s, which is not in the tree" % f)
    for f in tree.top_folders():
        if f not in folders:
            errors.append("README.md's layout does not list %s" % f)
    for f in layer_folders:
        if f not in folders:
            errors.append("README.md's layout does not list %s, a folder of the layers table" % f)


def check_mentions(tree, doc, errors):
    for path in sorted(set(re.findall(r"(?<![\w/.<-])((?:[\w.-]+/)+[\w.-]+\.\w+)(?![\w/])", doc))):
        if not os.path.exists(os.path.join(tree.root, path)):
            errors.append("architecture.md names %s, which is not in the tree" % path)
    for link in re.findall(r"\]\(([^)#]+)\)", doc):
        if not os.path.exists(os.path.join(tree.root, "docs", link)):
            errors.append("architecture.md links to %s, which is not in docs/" % link)
    for t in sorted(set(re.findall(r"(?<![\w-])(tst_\w+)", doc))):
        if not t.endswith("_") and t not in tree.tests:
            errors.append("architecture.md names the test %s, which is not registered" % t)


def check(tree, doc, readme):
    errors = []
    check_screens(tree, doc, errors)
    layer_folders = check_layers(tree, doc, errors)
    check_readme(tree, readme, layer_folders, errors)
    check_mentions(tree, doc, errors)
    return errors


def drop_line(text, containing):
    lines = text.splitlines(keepends=True)
    hits = [i for i, l in enumerate(lines) if containing in l]
    assert len(hits) == 1, "drift case: %r is on %d lines" % (containing, len(hits))
    del lines[hits[0]]
    return "".join(lines)


def in_line(text, containing, old, new):
    lines = text.splitlines(keepends=True)
    hits = [i for i, l in enumerate(lines) if containing in l and old in l]
    assert len(hits) == 1, "drift case: %r with %r is on %d lines" % (containing, old, len(hits))
    lines[hits[0]] = lines[hits[0]].replace(old, new, 1)
    return "".join(lines)


# Drifts of the documents, each as the change made to a copy and a part of the message that
# must name it. The tree is read as it stands.
DRIFTS = [
    ("a form without its row", "doc", lambda d: drop_line(d, "| `TONAYSIP` |"),
     "the form TONAYSIP (ui/ONAYSIPU.h) has no row"),
    ("a form's row without its unit", "doc", lambda d: in_line(d, "`Ttarihsec`", "`tarihsecu`", "`seccariu`"),
     "the row of Ttarihsec does not name its unit tarihsecu"),
    ("a tab without its row", "doc", lambda d: drop_line(d, "`tab_iletisim`"),
     "the main window's tab tab_iletisim has no row"),
    ("a grid left out", "doc", lambda d: in_line(d, "`sccariekstre`", ", grid `cxGrid5`", ""),
     "the grid cxGrid5 built in ui/Unit1_ekstre.cpp is in no row"),
    ("a grid claimed by the wrong file", "doc", lambda d: in_line(d, "`sonceki`", "`Unit1_onceki.cpp`", "`Unit1_stok.cpp`"),
     "grid cxGrid3 is built in none of its files"),
    ("a unit that is not there", "doc", lambda d: in_line(d, "`Tmailform`", "`mailformu`", "`mailform`"),
     "ui/ has no unit mailform"),
    ("a renamed grid", "doc", lambda d: in_line(d, "`sTabSheetduyuru`", "`cxGridduyuru`", "`cxGridDuyurular`"),
     "cxGridDuyurular is named nowhere in ui/"),
    ("a test that is not registered", "doc", lambda d: in_line(d, "`Tdosyaindir`", "`tst_dosyaindir`", "`tst_dosyaindirme`"),
     "tst_dosyaindirme is not a registered test"),
    ("a test that does not drive the row", "doc", lambda d: in_line(d, "`Ttarihsec`", "`tst_seccari`", "`tst_dosyaindir`"),
     "tst_dosyaindir mentions none of Ttarihsec"),
    ("a layer's dependencies changed", "doc", lambda d: in_line(d, "| `platform/data/` |", "| `zdbx` |", "| `zrtl` |"),
     "zdata builds on zdbx, the table says zrtl"),
    ("a library without its row", "doc", lambda d: drop_line(d, "| `zgrid` |"),
     "the target zgrid (platform/widgets/grid/CMakeLists.txt) has no row"),
    ("a target in the wrong folder", "doc", lambda d: in_line(d, "| `zos` |", "`platform/os/`", "`platform/gui/`"),
     "zos is declared in platform/os/CMakeLists.txt, not in platform/gui/"),
    ("a path that is not there", "doc", lambda d: d.replace("`server/beklesinu.h`", "`server/beklesin.h`", 1),
     "names server/beklesin.h, which is not in the tree"),
    ("a test name that is not registered", "doc", lambda d: d.replace("`tst_standinbelgeler`", "`tst_standinbelge`", 1),
     "names the test tst_standinbelge, which is not registered"),
    ("a top-level folder left out of the README", "readme", lambda r: drop_line(r, "    fuzz/"),
     "README.md's layout does not list fuzz/"),
    ("a layer's folder left out of the README", "readme", lambda r: drop_line(r, "      grid/"),
     "does not list platform/widgets/grid/, a folder of the layers table"),
    ("the README names a folder the tree lacks", "readme",
     lambda r: r.replace("    cmake/", "    tools/      helpers\n    cmake/", 1),
     "README.md's layout lists tools/, which is not in the tree"),
    ("the README without its link", "readme", lambda r: r.replace("docs/architecture.md", "docs/"),
     "README.md does not point to docs/architecture.md"),
]


def main():
    root = sys.argv[1]
    tree = Tree(root)
    doc = read(os.path.join(root, "docs", "architecture.md"))
    readme = read(os.path.join(root, "README.md"))
    errors = check(tree, doc, readme)
    if "--drift" not in sys.argv[2:]:
        for e in errors:
            print("FAIL:", e)
        if errors:
            return 1
        print("docs/architecture.md and README.md agree with the tree")
        return 0
    if errors:
        print("FAIL: the documents as they stand do not agree with the tree; the drift cases prove nothing:")
        for e in errors:
            print("   ", e)
        return 1
    failures = 0
    for what, which, change, expected in DRIFTS:
        try:
            d, r = (change(doc), readme) if which == "doc" else (doc, change(readme))
        except AssertionError as e:
            print("FAIL: %s: %s" % (what, e))
            failures += 1
            continue
        found = check(tree, d, r)
        if not any(expected in e for e in found):
            print("FAIL: %s: not found (expected \"%s\"), found: %s" % (what, expected, found or "nothing"))
            failures += 1
    if failures:
        return 1
    print("%d drifts of the documents found" % len(DRIFTS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
