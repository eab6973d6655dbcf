#!/usr/bin/env python3
"""Lists the station's own routines that none of the ten programs reaches.

Builds the ten programs in a build folder of their own (build-reach/ by
default) with every routine in a section of its own (-ffunction-sections)
and links them with the linker's garbage collection (--gc-sections), which
keeps only what a program's start, its static constructors and the tables
they reach can get to. A routine of the station's own code (the subsystem
folders; not tests/, bench/, fuzz/, tools/, the build tools the build runs
to make the station's files, nor the moc files the build writes) is
unreached when no program keeps it: one that a program linking its library
leaves out still counts as reached when another program keeps it, and one
in a file no program links at all is unreached too. The build is
unoptimised, so a routine is never kept or lost by being inlined into its
callers. Routines written in a header and never called are not compiled
at all and so not listed.

A few routines are there for the tests alone: the seams through which a test
puts a stand-in in place of the clock, the display or a peer, or looks at
what the programs keep to themselves. scripts/test-seams.txt names them, each
with why; they are not listed, and an entry the check no longer finds (the
routine is reached now, renamed or gone) is listed instead, so that the list
stays true.

It matches a routine to its file through the line tables of the debug
information: a build without them (a Release build, -g0) is refused, exit
2 and why, since every routine would seem to lie outside the station's
files and none would be listed.

What the linker keeps is what can be reached, not what is called: a virtual
routine is kept with its class's table of virtual routines, so a base
class's routine that every derived class overrides and nothing calls
through the base is reached as far as this check can see. It cannot list
such routines; they are found by reading the base class.

Prints one line per routine, "file: routine", sorted by file, and exits 1
when it lists any (0 when none, 2 when the build fails or cannot be read),
so it serves as a gate.

Usage: unreached_routines.py [-B BUILD_DIR] [-j JOBS] [--no-build]
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

PROGRAMS = ["KivoMail", "KivoSock", "QOR_MailS", "QOR_MailH", "QOR_POPUP",
            "QOR_Speak", "QOR_Face", "Mopsel", "Wandrel", "KivoVersion"]

# Folders of the source tree that are not the station's own product code.
NOT_PRODUCT = ("tests/", "bench/", "fuzz/", "tools/", "cmake/")

# nm's kinds of routine: global, local and weak (inline and template) code.
ROUTINE_KINDS = set("TtWw")

# What the compiler writes of its own: static initialisers, the thunks of
# virtual calls through a second base (their routine is listed itself), the
# bodies of lambdas (they go with the routine that holds them) and Qt's meta
# type glue.
GENERATED = re.compile(
    r"^(_GLOBAL__|__static_initialization_and_destruction|__tcf_|__cxx_global)"
    r"|^(non-)?virtual thunk to "
    r"|\{lambda\(|\{unnamed type#"
    r"|^QMetaTypeId<|^QtPrivate::|::qt_metatype_id\(\)|::qt_static_metacall\(")


def run(command, **kwargs):
    return subprocess.run(command, check=True, text=True, **kwargs)


def configure_and_build(root, build, jobs):
    flags = "-ffunction-sections -fdata-sections"
    # A compiler cache shared with another checkout hands back objects whose
    # line tables name that checkout's files: their routines would seem to
    # lie outside this one, and none of them would be listed.
    env = dict(os.environ, CCACHE_DISABLE="1")
    run(["cmake", "-S", root, "-B", build, "-G", "Ninja",
         "-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1",
         "-DCMAKE_CXX_FLAGS=" + flags, "-DCMAKE_EXE_LINKER_FLAGS=-Wl,--gc-sections",
         "-DKIVO_BUILD_TESTS=OFF", "-DKIVO_BUILD_BENCH=OFF", "-DKIVO_BUILD_FUZZ=OFF",
         "-DKIVO_SANITIZE=OFF", "-DKIVO_WERROR=OFF",
         "-DCMAKE_UNITY_BUILD=ON", "-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON"],
        stdout=subprocess.DEVNULL, env=env)
    run(["ninja", "-C", build, "-j", str(jobs)] + PROGRAMS, stdout=subprocess.DEVNULL, env=env)


def routines_of(path):
    """(mangled name, kind, source file) of each routine defined in a file,
    the source file read from the debug information's line tables."""
    out = run(["nm", "--defined-only", "--line-numbers", path],
              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    found = []
    for line in out.splitlines():
        head, _, where = line.partition("\t")
        parts = head.split(None, 2)
        if len(parts) != 3 or parts[1] not in ROUTINE_KINDS:
            continue
        found.append((parts[2], parts[1], where.rsplit(":", 1)[0] if where else ""))
    return found


def product_file(path, root, build):
    if not path.startswith(root + "/") or path.startswith(build + "/"):
        return None
    relative = path[len(root) + 1:]
    if relative.startswith(NOT_PRODUCT) or relative.startswith("build"):
        return None
    return relative


def demangle(names):
    out = run(["c++filt"], input="\n".join(names) + "\n", stdout=subprocess.PIPE).stdout
    return out.splitlines()


def reached(name, kind, source, kept):
    # Local routines of different files may share a name; global ones cannot
    # (a program's link makes them local, so it is looked up by name alone).
    return (name, source) in kept if kind in "tw" else name in kept


def build_tools(build):
    """The programs the build runs to make the station's own files (the
    pictures and sounds of share/): those it puts into generators/."""
    folder = os.path.join(build, "generators")
    if not os.path.isdir(folder):
        return set()
    return {name for name in os.listdir(folder)
            if os.path.isfile(os.path.join(folder, name)) and os.access(os.path.join(folder, name), os.X_OK)}


def station_objects(build):
    """The object files of the build, but the tools' and the build tools'
    own: a build tool runs while the station is built, never in it, so its
    routines are no routines of the station (the library routines it
    shares with the station still count, and must be reached by a program)."""
    own_folders = {tool + ".dir" for tool in build_tools(build)}
    objects = []
    for folder, subfolders, files in os.walk(build):
        if os.path.basename(folder) == "tools" and os.path.dirname(folder) == build:
            subfolders.clear()
            continue
        if os.path.basename(folder) in own_folders and os.path.basename(os.path.dirname(folder)) == "CMakeFiles":
            subfolders.clear()
            continue
        objects += [os.path.join(folder, f) for f in files if f.endswith(".o")]
    return objects


class Unreadable(Exception):
    """The build cannot tell which routine lies in which file."""


def without_line_tables(paths, routine_lists):
    """The files among paths that define routines but name no source file
    for any of them: built without line tables."""
    return [path for path, routines in zip(paths, routine_lists)
            if routines and not any(source for _, _, source in routines)]


def unreached(root, build, objects, programs, jobs):
    """(file, routine) of each routine of the station's files among the
    objects that none of the programs keeps. Raises Unreadable when the
    objects or the programs were built without line tables."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        defined = list(pool.map(routines_of, objects))
        kept_lists = list(pool.map(routines_of, programs))
    blind = without_line_tables(objects, defined) + without_line_tables(programs, kept_lists)
    if blind:
        raise Unreadable(
            f"{len(blind)} files of the build have no line tables (built without -g, as a Release "
            f"build is), e.g. {blind[0]}: no routine can be matched to its file. Let the script "
            f"build its own folder (leave out --no-build), or name one built as it builds with -B")

    kept = set()
    for routines in kept_lists:
        for name, _, source in routines:
            kept.add(name)
            kept.add((name, source))
    # A constructor or destructor is compiled in several variants of one
    # readable name (complete, base, deleting); it is reached when one is.
    found = {}
    for routines in defined:
        for name, kind, source in routines:
            relative = product_file(source, root, build)
            if relative:
                found[(name, relative)] = found.get((name, relative), False) or reached(name, kind, source, kept)
    names = sorted(found)
    by_routine = {}
    for (name, relative), readable in zip(names, demangle([n for n, _ in names])):
        if not GENERATED.search(readable):
            by_routine[(relative, readable)] = by_routine.get((relative, readable), False) or found[(name, relative)]
    return sorted(routine for routine, is_reached in by_routine.items() if not is_reached)


def seams_of(path):
    """The "file: routine" lines of the seam list, without its comments."""
    seams = set()
    with open(path, encoding="utf-8") as listing:
        for line in listing:
            line = line.strip()
            if line and not line.startswith("#"):
                seams.add(line)
    return seams


def verdict(found, seams):
    """The lines to list: the routines found but not seams, and the seams
    not found (reached now, or gone)."""
    return sorted(found - seams), sorted(seams - found)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-B", "--build", default="build-reach",
                        help="the build folder of its own (build-reach)")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count(),
                        help="compiler runs at once")
    parser.add_argument("--no-build", action="store_true",
                        help="look at the programs as they stand in the build folder")
    args = parser.parse_args()
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    build = os.path.realpath(os.path.join(root, args.build))
    if not args.no_build:
        try:
            configure_and_build(root, build, args.jobs)
        except subprocess.CalledProcessError as error:
            print(f"unreached routines: the build failed ({error})", file=sys.stderr)
            return 2
    programs = [os.path.join(build, "station", p) for p in PROGRAMS]
    missing = [p for p in programs if not os.path.isfile(p)]
    if missing:
        print(f"unreached routines: the build folder has no {missing[0]}: build the ten programs there "
              f"(leave out --no-build)", file=sys.stderr)
        return 2
    try:
        found = unreached(root, build, station_objects(build), programs, args.jobs)
    except Unreadable as error:
        print(f"unreached routines: {error}", file=sys.stderr)
        return 2
    lines, stale = verdict({f"{relative}: {readable}" for relative, readable in found},
                           seams_of(os.path.join(root, "scripts", "test-seams.txt")))
    for line in lines:
        print(line)
    for line in stale:
        print(f"scripts/test-seams.txt names a routine that is reached or gone: {line}")
    if lines or stale:
        print(f"{len(lines)} routines no program reaches, {len(stale)} stale seam entries", file=sys.stderr)
        return 1
    print("Every routine of the station is reached from a program.", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
