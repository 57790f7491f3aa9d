#!/usr/bin/env python3
"""Checks that no static library of a built tree needs one it does not link.

For every static library target, each symbol it leaves undefined that another of the tree's libraries
defines must be defined in a library it links (directly or through what those link). The link graph is
CMake's own (--graphviz); the symbols are nm's. A symbol no library of ours defines (the C++ library,
SDL, GL ...) is not ours to check. Prints one line per missing link and exits 1.

  tools/link-check.py BUILD_DIR
"""
import os
import re
import subprocess
import sys
import tempfile

NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)",\s*shape\s*=\s*(\w+)')
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')
STRONG = set("TDBRC")  # weak (W, V) and unique (u) definitions are copies any object may carry


def link_graph(build):
    """{static library: set of the libraries it links directly}."""
    with tempfile.TemporaryDirectory(prefix="link-check-") as tmp:
        dot = os.path.join(tmp, "targets.dot")
        subprocess.run(["cmake", "--graphviz=" + dot, build], check=True, stdout=subprocess.DEVNULL)
        names, shapes, edges = {}, {}, []
        with open(dot, encoding="utf-8") as f:
            for line in f:
                m = NODE.match(line)
                if m and not m.group(1).startswith("legend"):
                    names[m.group(1)] = m.group(2)
                    shapes[m.group(1)] = m.group(3)
                    continue
                m = EDGE.match(line)
                if m:
                    edges.append((m.group(1), m.group(2)))
    graph = {names[n]: set() for n in names if shapes[n] in ("octagon", "pentagon")}
    for a, b in edges:
        if a in names and b in names and names[a] in graph:
            graph[names[a]].add(names[b])
    return graph


def archives(build, libs):
    found = {}
    for dirpath, _, files in os.walk(build):
        for f in files:
            if f.startswith("lib") and f.endswith(".a") and f[3:-2] in libs:
                found.setdefault(f[3:-2], os.path.join(dirpath, f))
    return found


def symbols(archive):
    """(strongly defined, undefined) external symbols of an archive."""
    out = subprocess.run(["nm", "-g", "-P", archive], check=True, capture_output=True, text=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(":"):
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            undefined.add(name)
        elif kind in STRONG:
            defined.add(name)
    return defined, undefined - defined


def closure(graph, lib):
    seen, todo = set(), [lib]
    while todo:
        n = todo.pop()
        if n not in seen:
            seen.add(n)
            todo.extend(graph.get(n, ()))
    return seen


def demangle(name):
    try:
        return subprocess.run(["c++filt", name], capture_output=True, text=True).stdout.strip() or name
    except OSError:
        return name


def check(build):
    graph = link_graph(build)
    paths = archives(build, graph)
    syms = {lib: symbols(path) for lib, path in paths.items()}
    definers = {}
    for lib, (defined, _) in syms.items():
        for s in defined:
            definers.setdefault(s, set()).add(lib)
    faults = []
    for lib in sorted(syms):
        links = closure(graph, lib)
        missing = {}
        for s in sorted(syms[lib][1]):
            owners = definers.get(s)
            if owners and not owners & links:
                missing.setdefault(min(owners), s)
        for owner, example in sorted(missing.items()):
            faults.append("%s needs %s (%s) but does not link it" % (lib, owner, demangle(example)))
    return faults, len(syms)


def main():
    if len(sys.argv) != 2 or not os.path.isfile(os.path.join(sys.argv[1], "CMakeCache.txt")):
        print("usage: tools/link-check.py BUILD_DIR (a configured and built CMake tree)", file=sys.stderr)
        return 2
    faults, count = check(sys.argv[1])
    if count == 0:
        print("link-check: no static library found in %s; build it first" % sys.argv[1], file=sys.stderr)
        return 2
    for f in faults:
        print("link-check: " + f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
