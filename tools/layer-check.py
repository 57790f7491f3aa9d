#!/usr/bin/env python3
"""Checks every #include under src/ against the layer tables in docs/architecture.md.

A folder may include its own headers and those of the folders its row names (or the one header of
another layer a front-end row names by its path), and what those name in turn. Every folder under src/ and src/app/ must have a row. The layers below app/ may include only the
outside libraries their row names (of SDL2, OpenAL, Emscripten, GL ES 3 and stb), and no scene's name
appears in the engine. Prints one line per fault and exits 1; exits 2 if the tables cannot be read.

  tools/layer-check.py [ROOT]     # ROOT defaults to the repository this script is in
"""
import os
import re
import sys

# Outside libraries a layer's row names, and how their headers start.
WATCHED = {
    "SDL2": ("SDL",),
    "OpenAL": ("AL/",),
    "Emscripten": ("emscripten",),
    "GL ES 3": ("GLES", "EGL/"),
    "stb": ("stb_",),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


class TableError(Exception):
    pass


def table_rows(text, header):
    """The cells of each row of the table whose header line starts with `header`."""
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if line.startswith(header):
            rows = []
            for row in lines[i + 2:]:
                if not row.startswith("|"):
                    break
                rows.append([c.strip() for c in row.strip().strip("|").split("|")])
            return rows
    raise TableError("no table starting '%s'" % header)


def folders_in(cell):
    return [f.rstrip("/") for f in re.findall(r"`([a-z0-9_]+)/`", cell)]


def read_tables(doc):
    """{folder: set of names it may use} for src/ folders ('scenes') and app folders ('app/sim')."""
    layers = []  # (folders, may-include cell), top row first
    game = []
    for cells in table_rows(doc, "| layer |"):
        if len(cells) < 4:
            raise TableError("layer row '%s' has fewer than four cells" % "|".join(cells))
        names = folders_in(cells[0])
        if not names:
            raise TableError("layer row '%s' names no folder" % cells[0])
        if cells[0].startswith("game components"):
            game = names
        layers.append((names, cells[1]))
    if not game:
        raise TableError("the layer table has no 'game components' row")

    uses = {}
    externals = {}
    for i, (names, cell) in enumerate(layers):
        allowed = set(folders_in(cell))
        if "game components" in cell or "other game folders" in cell:
            allowed.update(game)
        if "everything below" in cell:
            for below, _ in layers[i + 1:]:
                allowed.update(below)
        for name in names:
            uses[name] = set(allowed) | ({name} if name not in game else set(game))
            externals[name] = {lib for lib in WATCHED if lib in cell}

    headers = {}
    app_rows = table_rows(doc, "| folder |")
    app_names = {folders_in(cells[0])[0] for cells in app_rows if folders_in(cells[0])}
    for cells in app_rows:
        if len(cells) < 4 or not folders_in(cells[0]):
            raise TableError("front-end row '%s' names no folder" % "|".join(cells))
        allowed = set()
        name = "app/" + folders_in(cells[0])[0]
        # A single header of another layer (names, constants) is named by its path.
        headers[name] = set(re.findall(r"`([a-z0-9_]+/[A-Za-z0-9_/]+\.h)`", cells[3]))
        for word in (w.strip() for w in re.sub(r"`[^`]*\.h`", "", cells[3]).split(",")):
            key = word.split(" ")[0]
            if key in app_names:
                allowed.add("app/" + key)
            elif key == "game":
                allowed.update(game)
            elif key in uses:
                allowed.add(key)
        uses[name] = allowed | {name}
    if "app" not in uses:
        raise TableError("the layer table has no `app/` row")
    del uses["app"]
    return uses, externals, headers


def closure(uses, name):
    seen, todo = set(), [name]
    while todo:
        n = todo.pop()
        if n in seen:
            continue
        seen.add(n)
        todo.extend(uses.get(n, ()))
    return seen


def folder_of(path):
    """'app/sim' for src/app/sim/X.cpp, 'scenes' for src/scenes/a/X.h; None for files directly in src/."""
    parts = path.split("/")
    if parts[0] == "app":
        return "app/" + parts[1] if len(parts) > 2 else None
    return parts[0] if len(parts) > 1 else None


def check(root):
    doc = open(os.path.join(root, "docs", "architecture.md"), encoding="utf-8").read()
    uses, externals, headers = read_tables(doc)
    scenes_line = next((l for l in doc.splitlines() if l.startswith("src/scenes/")), "")
    scene_names = re.findall(r'"([^"]+)"', scenes_line)
    src = os.path.join(root, "src")
    faults = []

    on_disk = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)) and d != "app"}
    on_disk |= {"app/" + d for d in os.listdir(os.path.join(src, "app")) if os.path.isdir(os.path.join(src, "app", d))}
    for d in sorted(on_disk - set(uses)):
        faults.append("src/%s/: no row in docs/architecture.md's layer tables" % d)

    for dirpath, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith((".cpp", ".h", ".in")):
                continue
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            me = folder_of(rel)
            if me is None or me not in uses:
                continue
            allowed = closure(uses, me)
            allowed_headers = set().union(*(headers.get(n, set()) for n in allowed))
            text = open(path, encoding="utf-8", errors="replace").read()
            for m in INCLUDE.finditer(text):
                kind, header = m.group(1), m.group(2)
                line = text.count("\n", 0, m.start()) + 1
                if kind == '"':
                    target = folder_of(header)
                    if target is None or not os.path.exists(os.path.join(src, header)):
                        continue  # a header beside the file, or a generated one
                    if target not in allowed and header not in allowed_headers:
                        faults.append("src/%s:%d includes \"%s\": %s/ may not use %s/" %
                                      (rel, line, header, me, target))
                elif not me.startswith("app/"):
                    for lib, prefixes in WATCHED.items():
                        if header.startswith(prefixes) and lib not in externals.get(me, ()):
                            faults.append("src/%s:%d includes <%s>: %s/'s row does not name %s" %
                                          (rel, line, header, me, lib))
            if me == "platform":
                for name in scene_names:
                    if '"%s"' % name in text:
                        faults.append("src/%s: names the scene \"%s\"; the engine knows no scene" % (rel, name))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    try:
        faults = check(root)
    except (TableError, OSError) as e:
        print("layer-check: docs/architecture.md: %s" % e, file=sys.stderr)
        return 2
    for f in faults:
        print("layer-check: " + f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
