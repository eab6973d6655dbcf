#!/usr/bin/env python3
"""Fails when a lower layer includes, links or compiles a higher one, a folder
includes, links or compiles the code of one it must keep apart from,
windowless code includes or links Qt beyond its windowless modules or a
windowed folder, or the top CMakeLists.txt adds a folder before one it builds
on. A project header counts however it is named: in quotes or in angle
brackets, from the repository's root or by a path relative to the file. Run
by CTest as the test "layers"; usage: check_layers.py ROOT [QT_INCLUDE_DIR]."""
import os
import re
import sys

# The sides of the tree. Every program stands on the shared layers; the main
# program and the companion library stand apart from each other, and each
# companion program stands on the companion library and apart from the main
# program and from every other companion.
SHARED = "shared layers"
MAIN = "main program"
COMPANION_LIBRARY = "companion library"
TOOLS = "tools"
COMPANIONS = ("composer", "viewer", "popup", "speech", "face", "petswitch", "pet", "version")

# Folders from the bottom up, with their side; a file may include its own
# layer and lower ones of a side it sees. A longer prefix comes before the
# folder that holds it.
RANKS = [
    ("platform", 0, SHARED),
    ("foundation/ui", 2, SHARED),
    ("foundation", 1, SHARED),
    ("maillib/ui", 3, SHARED),
    ("maillib", 2, SHARED),
    ("engine", 3, SHARED),
    # The column chooser stands on the foundation's windows alone: the pop-up
    # notifier links it.
    ("settings/columns", 3, SHARED),
    # The main program, from its windowless rules and look-ups up to its windows
    # and the one wiring that joins them.
    ("entities/ui", 8, MAIN), ("settings/ui", 8, MAIN), ("mailbox/ui", 8, MAIN), ("store/ui", 8, MAIN),
    ("proxy/ui", 8, MAIN),
    ("proxy/programs", 9, MAIN),
    ("entities", 4, MAIN), ("settings", 4, MAIN),
    ("store", 5, MAIN),
    ("proxy", 6, MAIN),
    ("mailbox", 7, MAIN),
    # The library every companion links, and its windowed part: the start of
    # a companion program, with its message box.
    ("companion/ui", 5, COMPANION_LIBRARY), ("companion", 4, COMPANION_LIBRARY),
]
# Each companion: its windowless rules, and its windows in ui/ above them.
for _companion in COMPANIONS:
    RANKS += [(_companion + "/ui", 7, _companion), (_companion, 6, _companion)]
RANKS.append(("tools", 10, TOOLS))

SEES = {SHARED: {SHARED}, MAIN: {SHARED, MAIN}, COMPANION_LIBRARY: {SHARED, COMPANION_LIBRARY}, TOOLS: {SHARED}}
for _companion in COMPANIONS:
    SEES[_companion] = {SHARED, COMPANION_LIBRARY, _companion}

# Folders of one rank, or of neighbouring ranks, that must not see each other.
APART = {("maillib", "foundation/ui"), ("foundation/ui", "maillib"), ("engine", "maillib/ui"),
         ("settings/columns", "maillib"), ("settings/columns", "maillib/ui"), ("settings/columns", "engine")}
WINDOWLESS = {"platform", "foundation", "maillib", "engine", "entities", "settings", "store", "proxy", "mailbox",
              "companion", "tools"} | set(COMPANIONS)
# The Qt modules windowless code may use: no window, picture, page engine,
# scene or sound of any kind (Qt Gui, Widgets, WebEngine, Quick, Qml, Svg,
# Multimedia ... are the windows' alone).
WINDOWLESS_QT = ("QtCore", "QtNetwork", "QtConcurrent", "QtCore5Compat", "QtXml", "QtDBus", "QtSql")

LOCAL = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM = re.compile(r'^\s*#\s*include\s+<([^>]+)>')
# A library of the station's own (kivo_<name>) and a Qt module (Qt6::<Module>).
LIBRARY = re.compile(r"\bkivo_\w+\b")
QT_LIBRARY = re.compile(r"\bQt6?::(\w+)\b")
# A source file named in a CMakeLists.txt (a glob's pattern included).
SOURCE = re.compile(r"[\w${}./*-]+\.(?:cpp|h)\b")
# The library names that do not spell their folder.
LIBRARY_FOLDERS = {"kivo_columns": "settings/columns", "kivo_station": "proxy/programs",
                   "kivo_maillib_web": "maillib/ui"}


def layer_of(path):
    for prefix, rank, side in RANKS:
        if path == prefix or path.startswith(prefix + "/"):
            return prefix, rank, side
    return None, None, None


def include_fault(own, their):
    """Why the folder own may not include the folder their; None when it may."""
    _, own_rank, own_side = layer_of(own)
    _, their_rank, their_side = layer_of(their)
    if their_side not in SEES[own_side]:
        return "is kept apart from"
    if their_rank > own_rank or (own, their) in APART:
        return "is below"
    if own in WINDOWLESS and their not in WINDOWLESS:
        return "is windowless and may not include the windows of"
    return None


def windowed_qt_module(name, qt_dir):
    """Where a Qt header windowless code may not include comes from (its
    module, or "no windowless module" for a Qt class name none of them has,
    such as one of a module not installed here); None for a windowless
    module's header and for any header that is not Qt's."""
    if "/" in name:
        module = name.split("/", 1)[0]
        return module if module.startswith("Qt") and module not in WINDOWLESS_QT else None
    if not re.match(r"Q\w+$", name) or not os.path.isdir(qt_dir):
        return None
    if any(os.path.exists(os.path.join(qt_dir, m, name)) for m in WINDOWLESS_QT):
        return None
    modules = sorted(m for m in os.listdir(qt_dir) if os.path.exists(os.path.join(qt_dir, m, name)))
    return modules[0] if modules else "no windowless module"


def project_header(root, rel, name, quoted):
    """The repository path of an included project header (normalised, from
    the root), or None when the name is no header of the station's own.
    Quotes look beside the including file first, then from the root (an
    include folder of every library), as the compiler does; angle brackets
    from the root."""
    candidates = []
    if quoted:
        candidates.append(os.path.normpath(os.path.join(os.path.dirname(rel), name)))
    candidates.append(os.path.normpath(name))
    for candidate in candidates:
        if candidate.startswith("..") or os.path.isabs(candidate):
            continue
        if os.path.isfile(os.path.join(root, candidate)) and layer_of(candidate)[0] is not None:
            return candidate
    return None


def folder_order_faults(root):
    """A folder of KIVO_FOLDERS must come after every folder it builds on."""
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as cmake:
        m = re.search(r"set\(KIVO_FOLDERS\s+([^)]*)\)", cmake.read())
    if not m:
        return ["CMakeLists.txt: no KIVO_FOLDERS"]
    faults = []
    added = []
    for folder in m.group(1).split():
        own, rank, side = layer_of(folder)
        if own != folder:
            faults.append(f"CMakeLists.txt: KIVO_FOLDERS names {folder}, which has no rank of its own")
            continue
        for earlier, earlier_rank, earlier_side in added:
            if rank < earlier_rank and side in SEES[earlier_side]:
                faults.append(f"CMakeLists.txt: KIVO_FOLDERS adds {folder} after {earlier}, which builds on it")
                break
        added.append((folder, rank, side))
    return faults


def library_folder(name):
    """The folder of one of the station's libraries; None for a name that is
    no folder's library (the Qt and precompiled-header helpers)."""
    if name in LIBRARY_FOLDERS:
        return LIBRARY_FOLDERS[name]
    folder = name[len("kivo_"):].replace("_", "/")
    return folder if layer_of(folder)[0] == folder else None


def cmake_source(root, cmake_dir, token):
    """The repository path a source named in a CMakeLists.txt stands for."""
    path = token.replace("${CMAKE_SOURCE_DIR}", root).replace("${PROJECT_SOURCE_DIR}", root)
    path = path.replace("${CMAKE_CURRENT_SOURCE_DIR}", os.path.join(root, cmake_dir))
    if not os.path.isabs(path):
        path = os.path.join(root, cmake_dir, path)
    return os.path.relpath(os.path.normpath(path), root)


def cmake_faults(root, rel, own, text):
    """What a folder's CMakeLists.txt links and compiles keeps to the rules
    of its includes: no library or source of a higher layer, of a folder it
    is kept apart from, or of windows (nor Qt's windowed modules) where it is
    windowless."""
    faults = []
    cmake_dir = os.path.dirname(rel)
    for n, line in enumerate(text.splitlines(), 1):
        code = line.split("#", 1)[0]
        for m in LIBRARY.finditer(code):
            their = library_folder(m.group(0))
            why = their and include_fault(own, their)
            if why:
                faults.append(f"{rel}:{n}: {own} links {m.group(0)} of {their}: {own} {why} {their}")
        for m in QT_LIBRARY.finditer(code):
            module = "Qt" + m.group(1)
            if own in WINDOWLESS and module not in WINDOWLESS_QT:
                faults.append(f"{rel}:{n}: windowless {own} links {m.group(0)}")
        for m in SOURCE.finditer(code):
            source = cmake_source(root, cmake_dir, m.group(0))
            their = layer_of(source)[0]
            why = their and their != own and include_fault(own, their)
            if why:
                faults.append(f"{rel}:{n}: {own} compiles {source} of {their}: {own} {why} {their}")
    return faults


def source_faults(root, rel, own, src, qt_dir):
    faults = []
    for n, line in enumerate(src, 1):
        quoted = LOCAL.match(line)
        m = quoted or SYSTEM.match(line)
        if not m:
            continue
        header = project_header(root, rel, m.group(1), bool(quoted))
        if header:
            their = layer_of(header)[0]
            why = include_fault(own, their)
            if why:
                faults.append(f"{rel}:{n}: {own} includes {m.group(1)} of {their}: {own} {why} {their}")
            continue
        module = None if quoted else windowed_qt_module(m.group(1), qt_dir)
        if module and own in WINDOWLESS:
            faults.append(f"{rel}:{n}: windowless {own} includes <{m.group(1)}> of {module}")
    return faults


def main():
    root = sys.argv[1]
    qt_dir = sys.argv[2] if len(sys.argv) > 2 else "/usr/include/x86_64-linux-gnu/qt6"
    faults = folder_order_faults(root)
    for folder, _, _ in RANKS:
        top = os.path.join(root, folder)
        if not os.path.isdir(top):
            continue
        for dirpath, _, files in os.walk(top):
            for f in files:
                if not f.endswith((".h", ".cpp")) and f != "CMakeLists.txt":
                    continue
                full = os.path.join(dirpath, f)
                rel = os.path.relpath(full, root)
                own = layer_of(rel)[0]
                if own != folder:
                    continue  # counted under its own (deeper) prefix
                with open(full, encoding="utf-8", errors="replace") as src:
                    if f == "CMakeLists.txt":
                        faults += cmake_faults(root, rel, own, src.read())
                    else:
                        faults += source_faults(root, rel, own, src, qt_dir)
    for fault in faults:
        print(fault)
    print(f"{len(faults)} layer fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
