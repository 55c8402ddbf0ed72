#!/usr/bin/env python3
"""Holds the order of the code's layers.

Reads every `#include "..."` of src/ and fails when
- a folder includes one that its layer may not reach: only layers further down the table
  are reachable, and folders that share a layer are strangers unless the table lets one
  lean on the other;
- the folders include each other in a ring;
- the units (a header and its source, foo.h with foo.cpp) include each other in a ring.

Usage: check_layers.py [SRC_DIR]   (default: the src/ beside this script's folder)
Exit code 0 when the order holds, 1 with one line per fault otherwise.
"""
import os
import re
import sys

# The layers, lowest first. A folder may include its own files and those of any folder on
# a lower line. Folders on one line are side by side: they may not include each other,
# except where LEANS_ON says so. A folder inside a listed one belongs to it.
LAYERS = [
    ["engine/base"],
    ["engine/platform"],
    ["engine/audio", "engine/net", "engine/render"],
    ["engine/scene"],
    ["engine/core"],
    ["engine/ui"],
    ["engine/automation"],
    ["engine/desktop"],
    ["game"],
    ["game/levels"],
    ["game/storage"],
    ["game/kit"],
    ["game/promotion"],
    ["game/demos", "game/overlays"],
    ["game/menus", "game/hints", "game/play"],
    ["game/endless"],
    ["game/keys"],
    ["game/app"],
    ["game/replay"],
    ["game/process"],
    ["main.cpp"],
]

# Side-by-side folders that may include the other one: (who, whom).
LEANS_ON = set()

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")


def layer_table(layers):
    level_of = {}
    for level, folders in enumerate(layers):
        for folder in folders:
            level_of[folder] = level
    return level_of


def folder_of(path, level_of):
    """The listed folder a file belongs to: the longest listed prefix of its path."""
    parts = path.split("/")
    for cut in range(len(parts), 0, -1):
        candidate = "/".join(parts[:cut])
        if candidate in level_of:
            return candidate
    return None


def read_includes(src):
    """Every file of src (relative, with '/') and the files of src it includes."""
    includes = {}
    for directory, _, names in os.walk(src):
        for name in names:
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as handle:
                text = handle.read()
            found = []
            for target in INCLUDE.findall(text):
                beside = os.path.normpath(os.path.join(os.path.dirname(relative), target)).replace(os.sep, "/")
                if os.path.isfile(os.path.join(src, target)):
                    found.append(target)
                elif os.path.isfile(os.path.join(src, beside)):
                    found.append(beside)
            includes[relative] = found
    return includes


def rings(graph):
    """The strongly connected parts of more than one node (Tarjan), each sorted."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(node):
        # Iterative, so a long chain cannot reach Python's recursion limit.
        work = [(node, iter(sorted(graph.get(node, ()))))]
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        while work:
            current, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[current] = min(low[current], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[current])
            if low[current] == index[current]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == current:
                        break
                if len(part) > 1:
                    found.append(sorted(part))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def unit_of(path):
    return os.path.splitext(path)[0]


def check(src, layers=None, leans_on=None):
    """Every fault of the tree at src against the table (the project's own by default)."""
    layers = LAYERS if layers is None else layers
    leans_on = LEANS_ON if leans_on is None else leans_on
    level_of = layer_table(layers)
    includes = read_includes(src)
    faults = []
    folder_graph, unit_graph = {}, {}
    for source, targets in sorted(includes.items()):
        mine = folder_of(source, level_of)
        if mine is None:
            faults.append(f"{source}: in no layer of the table")
            continue
        for target in targets:
            theirs = folder_of(target, level_of)
            if theirs is None:
                continue  # reported as its own file
            if unit_of(source) != unit_of(target):
                unit_graph.setdefault(unit_of(source), set()).add(unit_of(target))
            if theirs == mine:
                continue
            folder_graph.setdefault(mine, set()).add(theirs)
            if level_of[theirs] > level_of[mine]:
                faults.append(f"{source}: includes {target}, a layer above ({theirs} is over {mine})")
            elif level_of[theirs] == level_of[mine] and (mine, theirs) not in leans_on:
                faults.append(f"{source}: includes {target}, beside it ({theirs} and {mine} share a layer)")
    for ring in rings(folder_graph):
        faults.append("folders in a ring: " + " -> ".join(ring))
    for ring in rings(unit_graph):
        faults.append("files in a ring: " + ", ".join(ring))
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src")
    faults = check(src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} faults in the layers of {os.path.normpath(src)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
