#!/usr/bin/env python3
"""Compiles the .cpp files a branch changed, each alone, as a plain build does.

The test command compiles a folder's files in one batch, where a file that
leans on an #include, a helper or a using line of a file before it in the
batch compiles and then fails alone, in a developer's plain build and a
fresh clone's. This check, run before a change lands, compiles with
-fsyntax-only, each on its own, every .cpp file the branch changed (since
its merge base with --base, uncommitted and new files too) and every .cpp
file that includes a changed header, directly or through other headers, with
the flags of a plain configure's compile_commands.json. A file that does not
compile alone is listed with its first errors.

The plain build folder (build-plain/ by default) is configured as the test
command's build but file by file (-DCMAKE_UNITY_BUILD=OFF) when it has no
compile_commands.json yet; nothing is built but the moc files of a checked
file that includes its own. Exits 0 when every file compiles alone, 1 when
some do not, 2 when the check cannot run.

Usage: compile_alone.py [-B BUILD_DIR] [--base REF] [--all] [-j JOBS]
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
HEADER_ENDINGS = (".h", ".hpp")

# The test command's build, file by file.
CONFIGURE = ["-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -g1 -DNDEBUG",
             "-DKIVO_WERROR=ON", "-DKIVO_SANITIZE=OFF", "-DKIVO_SANITIZE_TEST_CODE=OFF",
             "-DKIVO_TEST_CODE_OPTIONS=-O0", "-DCMAKE_UNITY_BUILD=OFF", "-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON"]


class CannotCheck(Exception):
    pass


def git(root, *arguments):
    return subprocess.run(["git", "-C", root, *arguments], check=True, text=True,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout


def changed_files(root, base):
    """The files changed since the merge base with base, committed or not,
    and the new files git does not ignore."""
    try:
        fork = git(root, "merge-base", base, "HEAD").strip()
    except subprocess.CalledProcessError as error:
        raise CannotCheck(f"no merge base with {base}: {error.stderr.strip()}")
    # A removed header counts too: its includers must do without it.
    names = git(root, "diff", "--name-only", fork).split()
    names += git(root, "ls-files", "--others", "--exclude-standard").split()
    return sorted(set(names))


def includers(root, files):
    """For each file of the tree that is included, the files that include it
    (relative paths; an include is looked up beside its file, then from the
    tree's top)."""
    found = {}
    for name in files:
        try:
            with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            continue
        for included in INCLUDE.findall(text):
            beside = os.path.normpath(os.path.join(os.path.dirname(name), included))
            target = beside if os.path.exists(os.path.join(root, beside)) else os.path.normpath(included)
            found.setdefault(target, set()).add(name)
    return found


def affected_sources(changed, tree_files, root):
    """The .cpp files changed and those that include a changed header through
    any chain of headers."""
    included_by = includers(root, tree_files)
    sources = {name for name in changed if name.endswith(".cpp") and os.path.exists(os.path.join(root, name))}
    headers = [name for name in changed if name.endswith(HEADER_ENDINGS)]
    seen = set(headers)
    while headers:
        for includer in included_by.get(headers.pop(), ()):
            if includer.endswith(".cpp"):
                sources.add(includer)
            elif includer not in seen:
                seen.add(includer)
                headers.append(includer)
    return sorted(sources)


def plain_commands(root, build):
    """The compile commands of the plain build by source path, configuring
    the folder first when it has none."""
    commands_file = os.path.join(build, "compile_commands.json")
    if not os.path.exists(commands_file):
        done = subprocess.run(["cmake", "-S", root, "-B", build, *CONFIGURE], text=True,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if done.returncode != 0:
            raise CannotCheck(f"configuring {build} failed:\n{done.stdout}")
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        if re.search(r"^CMAKE_UNITY_BUILD:[A-Z]+=(ON|TRUE|YES|Y|1)$", cache.read(), re.M | re.I):
            raise CannotCheck(f"{build} batches its files (CMAKE_UNITY_BUILD=ON): name a plain build with -B")
    with open(commands_file, encoding="utf-8") as f:
        entries = json.load(f)
    return {os.path.realpath(os.path.join(e["directory"], e["file"])): e for e in entries}


def syntax_command(entry):
    """The entry's compiler command checking syntax only, writing nothing."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    kept = []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif word not in ("-MD", "-MMD", "-c"):
            kept.append(word)
    return kept + ["-fsyntax-only"]


def moc_targets(root, build, sources, commands):
    """The moc steps of the targets whose checked files include their own
    moc output: it must be there for them to compile."""
    targets = set()
    for source in sources:
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
            if not re.search(r'^\s*#\s*include\s+"[^"]+\.moc"', f.read(), re.M):
                continue
        entry = commands.get(os.path.realpath(os.path.join(root, source)))
        for match in re.finditer(r"/([A-Za-z0-9_]+)_autogen/include", entry["command"] if entry else ""):
            targets.add(match.group(1) + "_autogen")
    return sorted(targets)


def check(root, build, sources, jobs):
    """(source, first error lines) of each source that does not compile alone;
    sources the plain build does not compile are left out."""
    commands = plain_commands(root, build)
    wanted = [s for s in sources if os.path.realpath(os.path.join(root, s)) in commands]
    mocs = moc_targets(root, build, wanted, commands)
    if mocs:
        done = subprocess.run(["ninja", "-C", build, *mocs], text=True,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if done.returncode != 0:
            raise CannotCheck(f"the moc steps failed:\n{done.stdout}")

    def one(source):
        entry = commands[os.path.realpath(os.path.join(root, source))]
        done = subprocess.run(syntax_command(entry), cwd=entry["directory"], text=True,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if done.returncode == 0:
            return None
        errors = [line for line in done.stdout.splitlines() if "error" in line] or done.stdout.splitlines()
        return source, errors[:3]

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        failed = [r for r in pool.map(one, wanted) if r]
    return wanted, failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-B", "--build", default="build-plain", help="the plain build folder (build-plain)")
    parser.add_argument("--base", default="main", help="the branch the change goes onto (main)")
    parser.add_argument("--all", action="store_true", help="every .cpp file of the tree, not just the changed")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count(), help="compiler runs at once")
    args = parser.parse_args()
    try:
        root = git(os.getcwd(), "rev-parse", "--show-toplevel").strip()
    except subprocess.CalledProcessError:
        print("compile alone: run it inside the work tree", file=sys.stderr)
        return 2
    build = os.path.realpath(os.path.join(root, args.build))
    tree_files = git(root, "ls-files").split() + git(root, "ls-files", "--others", "--exclude-standard").split()
    try:
        if args.all:
            sources = sorted(name for name in tree_files if name.endswith(".cpp"))
        else:
            sources = affected_sources(changed_files(root, args.base), tree_files, root)
        checked, failed = check(root, build, sources, args.jobs)
    except CannotCheck as error:
        print(f"compile alone: {error}", file=sys.stderr)
        return 2
    for source, errors in failed:
        print(f"{source}: does not compile alone")
        for line in errors:
            print(f"    {line}")
    if failed:
        print(f"{len(failed)} of {len(checked)} files do not compile alone", file=sys.stderr)
        return 1
    print(f"{len(checked)} files compile alone", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
