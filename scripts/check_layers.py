#!/usr/bin/env python3
"""Fails when a lower layer includes a higher one, a folder includes or links
one it must keep apart from, windowless code includes a Qt GUI header or a
windowed folder, or the top CMakeLists.txt adds a folder before one it builds
on. Run by CTest as the test "layers"; usage: check_layers.py ROOT
[QT_INCLUDE_DIR]."""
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
GUI_MODULES = ("QtGui", "QtWidgets", "QtCharts", "QtMultimedia", "QtMultimediaWidgets",
               "QtPrintSupport", "QtOpenGL", "QtOpenGLWidgets")

LOCAL = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM = re.compile(r'^\s*#\s*include\s+<([^>]+)>')
# A companion's libraries: kivo_<companion> and its windows kivo_<companion>_ui.
LIBRARY = re.compile(r"\bkivo_(" + "|".join(COMPANIONS + ("companion",)) + r")(_ui)?\b")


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


def gui_header(name, qt_dir):
    if "/" in name:
        return name.split("/", 1)[0] in GUI_MODULES
    if not name.startswith("Q"):
        return False
    return any(os.path.exists(os.path.join(qt_dir, m, name)) for m in GUI_MODULES)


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


def link_faults(rel, own, text):
    """A companion or the companion library links no other companion's library."""
    _, _, own_side = layer_of(own)
    faults = []
    for n, line in enumerate(text.splitlines(), 1):
        for m in LIBRARY.finditer(line.split("#", 1)[0]):
            their = m.group(1) + ("/ui" if m.group(2) else "")
            _, _, their_side = layer_of(their)
            if their_side not in SEES[own_side]:
                faults.append(f"{rel}:{n}: {own} links {m.group(0)} of {their}, which it is kept apart from")
    return faults


def source_faults(rel, own, src, qt_dir):
    faults = []
    for n, line in enumerate(src, 1):
        m = LOCAL.match(line)
        if m:
            their = layer_of(m.group(1))[0]
            if their is None:
                continue
            why = include_fault(own, their)
            if why:
                faults.append(f"{rel}:{n}: {own} includes {m.group(1)} of {their}: {own} {why} {their}")
            continue
        m = SYSTEM.match(line)
        if m and own in WINDOWLESS and gui_header(m.group(1), qt_dir):
            faults.append(f"{rel}:{n}: windowless {own} includes <{m.group(1)}>")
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
                        faults += link_faults(rel, own, src.read())
                    else:
                        faults += source_faults(rel, own, src, qt_dir)
    for fault in faults:
        print(fault)
    print(f"{len(faults)} layer fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
