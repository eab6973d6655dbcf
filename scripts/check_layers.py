#!/usr/bin/env python3
"""Fails when a lower layer includes a higher one, windowless code includes a
Qt GUI header, or the top CMakeLists.txt adds a folder before one it builds on.
Run by CTest as the test "layers"; usage: check_layers.py ROOT [QT_INCLUDE_DIR]."""
import os
import re
import sys

# Folders from the bottom up; a file may include its own layer and lower ones.
# A longer prefix comes before the folder that holds it.
RANKS = [
    ("platform", 0),
    ("foundation/ui", 2),
    ("foundation", 1),
    ("maillib/ui", 3),
    ("maillib", 2),
    ("engine", 3),
    # The column chooser stands on the foundation's windows alone: the pop-up
    # notifier links it.
    ("settings/columns", 3),
    # The main program, from its windowless rules and look-ups up to its windows
    # and the one wiring that joins them.
    ("entities/ui", 8), ("settings/ui", 8), ("mailbox/ui", 8), ("store/ui", 8), ("proxy/ui", 8),
    ("proxy/programs", 9),
    ("entities", 4), ("settings", 4),
    ("store", 5),
    ("proxy", 6),
    ("mailbox", 7),
    # The library every companion links, and its windowed part: the start of
    # a companion program, with its message box.
    ("companion/ui", 10), ("companion", 10),
    ("composer/ui", 10), ("viewer/ui", 10), ("petswitch/ui", 10), ("speech/ui", 10),
    ("composer", 10), ("viewer", 10), ("popup", 10), ("speech", 10), ("face", 10),
    ("pet/ui", 10),
    ("petswitch", 10), ("pet", 10), ("version", 10),
    ("tools", 11),
]
# Folders of one rank, or of neighbouring ranks, that must not see each other.
APART = {("maillib", "foundation/ui"), ("foundation/ui", "maillib"), ("engine", "maillib/ui"),
         ("settings/columns", "maillib"), ("settings/columns", "maillib/ui"), ("settings/columns", "engine")}
WINDOWLESS = {"platform", "foundation", "maillib", "engine", "entities", "settings", "store", "proxy", "mailbox",
              "companion", "composer", "petswitch", "pet", "speech", "tools"}
GUI_MODULES = ("QtGui", "QtWidgets", "QtCharts", "QtMultimedia", "QtMultimediaWidgets",
               "QtPrintSupport", "QtOpenGL", "QtOpenGLWidgets")

LOCAL = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM = re.compile(r'^\s*#\s*include\s+<([^>]+)>')


def layer_of(path):
    for prefix, rank in RANKS:
        if path == prefix or path.startswith(prefix + "/"):
            return prefix, rank
    return None, None


def gui_header(name, qt_dir):
    if "/" in name:
        return name.split("/", 1)[0] in GUI_MODULES
    if not name.startswith("Q"):
        return False
    return any(os.path.exists(os.path.join(qt_dir, m, name)) for m in GUI_MODULES)


def folder_order_faults(root):
    """The folders of KIVO_FOLDERS must come in the order of their ranks."""
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as cmake:
        m = re.search(r"set\(KIVO_FOLDERS\s+([^)]*)\)", cmake.read())
    if not m:
        return ["CMakeLists.txt: no KIVO_FOLDERS"]
    faults = []
    highest = (None, -1)
    for folder in m.group(1).split():
        own, rank = layer_of(folder)
        if own != folder:
            faults.append(f"CMakeLists.txt: KIVO_FOLDERS names {folder}, which has no rank of its own")
            continue
        if rank < highest[1]:
            faults.append(f"CMakeLists.txt: KIVO_FOLDERS adds {folder} after {highest[0]}, which builds on it")
        elif rank > highest[1]:
            highest = (folder, rank)
    return faults


def main():
    root = sys.argv[1]
    qt_dir = sys.argv[2] if len(sys.argv) > 2 else "/usr/include/x86_64-linux-gnu/qt6"
    faults = folder_order_faults(root)
    for folder, _ in RANKS:
        top = os.path.join(root, folder)
        if not os.path.isdir(top):
            continue
        for dirpath, _, files in os.walk(top):
            for f in files:
                if not f.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(dirpath, f)
                rel = os.path.relpath(full, root)
                own, own_rank = layer_of(rel)
                if own != folder:
                    continue  # counted under its own (deeper) prefix
                with open(full, encoding="utf-8", errors="replace") as src:
                    for n, line in enumerate(src, 1):
                        m = LOCAL.match(line)
                        if m:
                            their, their_rank = layer_of(m.group(1))
                            if their is None:
                                continue
                            if their_rank > own_rank or (own, their) in APART:
                                faults.append(f"{rel}:{n}: {own} includes {m.group(1)} of {their}")
                            continue
                        m = SYSTEM.match(line)
                        if m and own in WINDOWLESS and gui_header(m.group(1), qt_dir):
                            faults.append(f"{rel}:{n}: windowless {own} includes <{m.group(1)}>")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} layer fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
