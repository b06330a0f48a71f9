#!/usr/bin/env python3
"""clang-tidy 14 with the repository's .clang-tidy over every source the build compiles
(compile_commands.json of BUILD_DIR), its findings errors.

  tidy.py BUILD_DIR [--leave-out FOLDER]... [FILE...]

A source found clean is remembered by the hash of everything its analysis reads: the source as
the preprocessor expands it (every header it includes, as they are now), its compile command,
.clang-tidy and clang-tidy's version. The next run analyses only the sources whose hash it has
not seen clean, so an unchanged tree takes seconds. The cache lives in the user's cache folder
(chromafall/tidy; TIDY_CACHE sets another, TIDY_CACHE=off turns it off) and forgets what it has
not used for 30 days. Exits 1 with every finding, 2 where it cannot run."""

import concurrent.futures
import hashlib
import json
import os
import shlex
import shutil
import subprocess
import sys
import time

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
KEEP_DAYS = 30


def cache_dir():
    chosen = os.environ.get("TIDY_CACHE")
    if chosen == "off":
        return None
    if chosen:
        return chosen
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "chromafall", "tidy")


def expanded(entry):
    """The source as the compiler's preprocessor expands it, or None if it does not."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        out.append(a)
    done = subprocess.run(out + ["-E", "-w", "-o", "-"], cwd=entry["directory"], capture_output=True)
    return done.stdout if done.returncode == 0 else None


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(argv[1])
    tidy = shutil.which("clang-tidy-14") or shutil.which("clang-tidy")
    if not tidy:
        print("tidy: clang-tidy 14 is not installed (./scripts/setup.sh installs it)", file=sys.stderr)
        return 2
    version = subprocess.run([tidy, "--version"], capture_output=True, text=True).stdout
    if "version 14." not in version:
        print(f"tidy: {tidy} is not clang-tidy 14; its checks differ between versions", file=sys.stderr)
        return 2
    try:
        with open(os.path.join(build, "compile_commands.json")) as f:
            entries = json.load(f)
        with open(os.path.join(ROOT, ".clang-tidy"), "rb") as f:
            config = f.read()
    except OSError as e:
        print(f"tidy: {e.filename}: {e.strerror} (configure a build first)", file=sys.stderr)
        return 2
    rest, left_out = argv[2:], []
    while len(rest) >= 2 and rest[0] == "--leave-out":
        left_out.append(os.path.join(ROOT, rest[1].strip("/")) + os.sep)
        rest = rest[2:]
    wanted = {os.path.realpath(f) for f in rest}
    entries = [e for e in entries if (not wanted or os.path.realpath(e["file"]) in wanted)
               and not any(os.path.realpath(e["file"]).startswith(p) for p in left_out)]

    cache = cache_dir()
    if cache:
        os.makedirs(cache, exist_ok=True)
        now = time.time()
        for name in os.listdir(cache):
            path = os.path.join(cache, name)
            try:
                if now - os.path.getmtime(path) > KEEP_DAYS * 86400:
                    os.remove(path)
            except OSError:
                pass

    def analyse(entry):
        """-> (file, findings or None when clean, whether the cache knew it)"""
        key = None
        if cache:
            text = expanded(entry)
            if text is not None:
                h = hashlib.sha256()
                for part in (version.encode(), config, json.dumps(entry, sort_keys=True).encode(), text):
                    h.update(hashlib.sha256(part).digest())
                key = os.path.join(cache, h.hexdigest())
                if os.path.exists(key):
                    os.utime(key)
                    return entry["file"], None, True
        done = subprocess.run([tidy, "-p", build, "--quiet", entry["file"]], capture_output=True, text=True)
        if done.returncode != 0:
            return entry["file"], (done.stdout + done.stderr).strip(), False
        if key:
            open(key, "w").close()
        return entry["file"], None, False

    workers = int(os.environ.get("TIDY_JOBS", os.cpu_count() or 2))
    failed, known = [], 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for path, findings, hit in pool.map(analyse, entries):
            known += hit
            if findings is not None:
                failed.append((path, findings))
    seen = set()
    for path, findings in failed:
        # A header's finding comes once for each source that includes it: say it once.
        block = []
        for line in findings.splitlines():
            if " warnings generated" in line or " warning generated" in line or line.startswith("Suppressed "):
                continue
            block.append(line)
        text = "\n".join(block)
        if text not in seen:
            seen.add(text)
            print(f"tidy: {os.path.relpath(path, ROOT)}:\n{text}\n")
    if failed:
        print(f"tidy: {len(failed)} of {len(entries)} sources have findings (see .clang-tidy for the checks)")
        return 1
    print(f"tidy: {len(entries)} sources clean ({known} known clean from the cache)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
