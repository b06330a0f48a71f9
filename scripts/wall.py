#!/usr/bin/env python3
"""The walls, read from the compiler: every source and header of the game's folders is run
through the preprocessor with the flags its layer builds with (compile_commands.json), and each
header it opens is judged by where it really lies, whatever the include's spelling.

  wall.py BUILD_DIR                   every file of the layers
  wall.py BUILD_DIR --as LAYER FILE   FILE alone, built as a file of LAYER (the wall's own test)

Exits 1 and names every include that breaks a wall:
  - only engine/ includes SDL, Box2D, JNI, fontconfig or emscripten;
  - a file includes only its own layer and the layers below it.
tests/, bench/ and tools/ may include anything and are not read."""

import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

LAYERS = ["engine", "progress", "records", "player", "blocks", "director", "shell", "frontend", "content", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
ORDER = " <- ".join(LAYERS)
ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
LIBRARY_DIRS = ("SDL2", "box2d", "fontconfig", "emscripten")


def layer_of(path):
    rel = os.path.relpath(path, ROOT)
    if rel.startswith(".."):
        return None
    top = rel.split(os.sep, 1)[0]
    return top if top in RANK else None


def is_library(path):
    parts = path.split(os.sep)
    name = parts[-1]
    return (any(d in parts[:-1] for d in LIBRARY_DIRS) or name == "jni.h" or name.startswith("SDL")
            or name.startswith("emscripten"))


def preprocess_command(entry, path):
    """The entry's compile command, made to preprocess `path` and list every header it opens."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a == entry["file"]:
            continue
        out.append(a)
    return out + ["-w", "-E", "-H", "-o", os.devnull, "-x", "c++", path]


def read(job):
    """(file, layer, command, directory) -> (file, layer, [(includer, included)], errors)."""
    path, layer, command, directory = job
    done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    pairs, stack = [], [os.path.realpath(path)]
    for line in done.stderr.splitlines():
        m = re.match(r"^(\.+) (.*)$", line)
        if not m:
            continue
        depth, header = len(m.group(1)), os.path.realpath(os.path.join(directory, m.group(2)))
        del stack[depth:]
        pairs.append((stack[depth - 1], header))
        stack.append(header)
    errors = "" if done.returncode == 0 else "\n".join(
        l for l in done.stderr.splitlines() if not re.match(r"^(\.+) ", l))
    return path, layer, pairs, errors


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = argv[1]
    try:
        with open(os.path.join(build, "compile_commands.json")) as f:
            entries = json.load(f)
    except OSError as e:
        print(f"wall: no compile commands in {build} ({e.strerror}): configure a build first", file=sys.stderr)
        return 2
    by_file = {os.path.realpath(e["file"]): e for e in entries}
    model = {}  # a layer's first source: its flags read its headers and planted files
    for real, e in sorted(by_file.items()):
        layer = layer_of(real)
        if layer and layer not in model:
            model[layer] = e

    jobs = []
    if len(argv) > 2:
        rest = argv[2:]
        while rest:
            if len(rest) < 3 or rest[0] != "--as" or rest[1] not in RANK:
                print(__doc__, file=sys.stderr)
                return 2
            layer, path = rest[1], os.path.abspath(rest[2])
            jobs.append((path, layer, preprocess_command(model[layer], path), model[layer]["directory"]))
            rest = rest[3:]
    else:
        git = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard", "--", *LAYERS],
                             cwd=ROOT, capture_output=True, text=True)
        if git.returncode != 0:
            print(f"wall: {ROOT} is not a git checkout: the wall reads the files git knows there", file=sys.stderr)
            return 2
        listed = git.stdout.split()
        for rel in listed:
            path = os.path.join(ROOT, rel)
            layer = layer_of(path)
            if not layer or not rel.endswith((".cpp", ".hpp", ".h")):
                continue
            entry = by_file.get(os.path.realpath(path))
            if entry is None and rel.endswith(".cpp"):
                continue  # not built on this platform (a web or Android source)
            entry = entry or model.get(layer)
            if entry is None:
                continue
            jobs.append((path, layer, preprocess_command(entry, path), entry["directory"]))

    planted = {os.path.realpath(p): layer for p, layer, _, _ in jobs}
    broken, failed = [], []
    workers = int(os.environ.get("WALL_JOBS", os.cpu_count() or 2))
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for path, layer, pairs, errors in pool.map(read, jobs):
            name = os.path.relpath(path, ROOT) if layer_of(path) else path
            if errors:
                # A platform's own header (JNI, the web's) cannot be read with this platform's
                # flags; engine/ may include those anyway.
                if layer == "engine" and os.path.realpath(path) not in by_file:
                    continue
                failed.append(f"{name} ({layer}) does not preprocess:\n{errors}")
            for includer, header in pairs:
                own = planted.get(includer) or layer_of(includer)
                if own is None:
                    continue
                shown = os.path.relpath(includer, ROOT) if layer_of(includer) else name
                theirs = layer_of(header)
                if theirs is not None and RANK[theirs] > RANK[own]:
                    broken.append(f"{shown} ({own}) includes {os.path.relpath(header, ROOT)}, of the layer {theirs} above it")
                elif theirs is None and own != "engine" and is_library(header):
                    broken.append(f"{shown} ({own}) includes {header}: SDL, Box2D, JNI, fontconfig and emscripten only behind engine/")
    for f in failed:
        print(f"wall: {f}")
    for b in sorted(set(broken)):
        print(f"wall: {b}")
    if broken or failed:
        print(f"wall: the layers, lowest first: {ORDER}")
        return 1
    print(f"wall: {len(jobs)} files read; engine/ alone sees the libraries, and each layer sees only itself and those below it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
