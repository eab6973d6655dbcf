#!/usr/bin/env python3
"""Fails when a lower layer includes a higher one, or windowless code includes
a Qt GUI header. Run by CTest as the test "layers"; usage: check_layers.py ROOT [QT_INCLUDE_DIR]."""
import os
import re
import sys

# Folders from the bottom up; a file may include its own layer and lower ones.
RANKS = [
    ("platform", 0),
    ("foundation/ui", 2),
    ("foundation", 1),
    ("maillib/ui", 3),
    ("maillib", 2),
    ("engine", 3),
    ("proxy", 4), ("store", 4), ("mailbox", 4), ("entities", 4), ("settings", 4),
    ("composer", 5), ("viewer", 5), ("popup", 5), ("speech", 5), ("face", 5),
    ("petswitch", 5), ("pet", 5), ("version", 5),
    ("tools", 6),
]
# Siblings of one rank that must not see each other.
APART = {("maillib", "foundation/ui"), ("foundation/ui", "maillib"), ("engine", "maillib/ui")}
WINDOWLESS = {"platform", "foundation", "maillib", "engine", "tools"}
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


def main():
    root = sys.argv[1]
    qt_dir = sys.argv[2] if len(sys.argv) > 2 else "/usr/include/x86_64-linux-gnu/qt6"
    faults = []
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
