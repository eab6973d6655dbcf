#!/usr/bin/env python3
"""Plants layer faults in a copy of the tree and checks that
scripts/check_layers.py names every one of them. Usage: check_layers_test.py
ROOT."""
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else ".")
SCRIPT = os.path.join(ROOT, "scripts", "check_layers.py")

_spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(layers)

COMPANIONS = layers.COMPANIONS


def copy_tree(target):
    """The sources and CMake files of every ranked folder, and the top
    CMakeLists.txt."""
    shutil.copy(os.path.join(ROOT, "CMakeLists.txt"), target)
    for top in sorted({prefix.split("/")[0] for prefix, _, _ in layers.RANKS}):
        source = os.path.join(ROOT, top)
        if not os.path.isdir(source):
            continue
        for dirpath, _, files in os.walk(source):
            for f in files:
                if f.endswith((".h", ".cpp")) or f == "CMakeLists.txt":
                    rel = os.path.relpath(os.path.join(dirpath, f), ROOT)
                    os.makedirs(os.path.join(target, os.path.dirname(rel)), exist_ok=True)
                    shutil.copy(os.path.join(ROOT, rel), os.path.join(target, rel))


def files_of(tree, folder, ending):
    """The files of one layer (not of a deeper one), in a stable order."""
    found = []
    for dirpath, _, files in os.walk(os.path.join(tree, folder)):
        for f in files:
            rel = os.path.relpath(os.path.join(dirpath, f), tree)
            if f.endswith(ending) and layers.layer_of(rel)[0] == folder:
                found.append(rel)
    return sorted(found)


class PlantedFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.tree = cls.dir.name
        copy_tree(cls.tree)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def setUp(self):
        self.saved = {}

    def tearDown(self):
        for rel, text in self.saved.items():
            with open(os.path.join(self.tree, rel), "w", encoding="utf-8") as f:
                f.write(text)

    def run_check(self):
        result = subprocess.run([sys.executable, SCRIPT, self.tree], capture_output=True, text=True)
        return result.returncode, result.stdout

    def plant(self, rel, line):
        """Adds a line at the end of the file; gives the fault's place."""
        path = os.path.join(self.tree, rel)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        self.saved.setdefault(rel, text)
        if text and not text.endswith("\n"):
            text += "\n"
        with open(path, "w", encoding="utf-8") as f:
            f.write(text + line + "\n")
        return f"{rel}:{text.count(chr(10)) + 1}:"

    def expect_caught(self, places):
        code, output = self.run_check()
        self.assertEqual(code, 1, output)
        for place in places:
            self.assertIn(place, output)
        self.assertIn(f"{len(places)} layer fault(s)", output, "nothing but the planted faults")

    def header_of(self, folder):
        headers = files_of(self.tree, folder, ".h")
        self.assertTrue(headers, folder)
        return headers[0]

    def test_the_tree_as_it_is_passes(self):
        code, output = self.run_check()
        self.assertEqual(code, 0, output)

    def test_a_qt_gui_header_in_any_companions_rules(self):
        places = [self.plant(self.header_of(folder), "#include <QWidget>")
                  for folder in COMPANIONS + ("companion",)]
        self.expect_caught(places)

    def test_a_companion_includes_another(self):
        places = []
        for i, folder in enumerate(COMPANIONS):
            other = COMPANIONS[(i + 1) % len(COMPANIONS)]
            places.append(self.plant(self.header_of(folder), f'#include "{self.header_of(other)}"'))
        self.expect_caught(places)

    def test_a_companions_window_includes_another_companions_window(self):
        places = []
        for i, folder in enumerate(COMPANIONS):
            other = COMPANIONS[(i + 1) % len(COMPANIONS)]
            places.append(self.plant(self.header_of(folder + "/ui"), f'#include "{self.header_of(other + "/ui")}"'))
        self.expect_caught(places)

    def test_a_companion_includes_the_main_programs_windows_or_rules(self):
        window = self.header_of("mailbox/ui")
        rules = self.header_of("store")
        places = []
        for folder in COMPANIONS:
            places.append(self.plant(self.header_of(folder + "/ui"), f'#include "{window}"'))
            places.append(self.plant(self.header_of(folder), f'#include "{rules}"'))
        self.expect_caught(places)

    def test_the_main_program_includes_the_companion_library(self):
        self.expect_caught([self.plant(self.header_of("proxy"), '#include "companion/companion_link.h"')])

    def test_the_companion_library_includes_a_companion(self):
        self.expect_caught([self.plant(self.header_of("companion"), f'#include "{self.header_of("viewer")}"')])

    def test_a_companions_rules_include_its_windows_or_the_companion_start(self):
        self.expect_caught([
            self.plant(self.header_of("viewer"), f'#include "{self.header_of("viewer/ui")}"'),
            self.plant(self.header_of("pet"), '#include "companion/ui/companion_start.h"'),
        ])

    def test_windowless_rules_include_the_shared_windows(self):
        self.expect_caught([
            self.plant(self.header_of("store"), '#include "foundation/ui/msg_out_module.h"'),
            self.plant(self.header_of("proxy"), '#include "maillib/ui/mail_view_widgets.h"'),
        ])

    def test_a_companion_links_another(self):
        self.expect_caught([
            self.plant("face/CMakeLists.txt", "target_link_libraries(kivo_face PUBLIC kivo_popup)"),
            self.plant("viewer/ui/CMakeLists.txt", "target_link_libraries(kivo_viewer_ui PUBLIC kivo_composer_ui)"),
        ])

    def test_a_project_header_in_angle_brackets(self):
        self.expect_caught([
            self.plant(self.header_of("viewer"), f"#include <{self.header_of('composer')}>"),
            self.plant(self.header_of("platform"), f"#include <{self.header_of('foundation')}>"),
        ])

    def test_a_project_header_by_a_relative_path(self):
        window = self.header_of("viewer/ui")
        relative = os.path.relpath(self.header_of("face"), os.path.dirname(window))
        self.assertTrue(relative.startswith("../../"), relative)
        self.expect_caught([
            self.plant(window, f'#include "{relative}"'),
            self.plant(self.header_of("foundation"), '#include "../proxy/' +
                       os.path.relpath(self.header_of("proxy"), "proxy") + '"'),
        ])

    def test_a_companion_links_the_main_programs_libraries(self):
        self.expect_caught([
            self.plant("face/CMakeLists.txt", "target_link_libraries(kivo_face PUBLIC kivo_store)"),
            self.plant("viewer/ui/CMakeLists.txt", "target_link_libraries(kivo_viewer_ui PUBLIC kivo_mailbox_ui)"),
        ])

    def test_a_companion_compiles_another_companions_source(self):
        face_source = files_of(self.tree, "face", ".cpp")[0]
        pet_source = os.path.relpath(files_of(self.tree, "petswitch", ".cpp")[0], "pet")
        self.expect_caught([
            self.plant("viewer/ui/CMakeLists.txt", f"target_sources(kivo_viewer_ui PRIVATE ${{CMAKE_SOURCE_DIR}}/{face_source})"),
            self.plant("pet/CMakeLists.txt", f"target_sources(kivo_pet PRIVATE {pet_source})"),
        ])

    def test_a_windowed_qt_module_in_windowless_code(self):
        self.expect_caught([
            self.plant(self.header_of("viewer"), "#include <QWebEngineView>"),
            self.plant(self.header_of("popup"), "#include <QtWebEngineCore/QWebEnginePage>"),
            self.plant(self.header_of("store"), "#include <QtQuick/QQuickItem>"),
            self.plant(self.header_of("proxy"), "#include <QQmlEngine>"),
            self.plant(self.header_of("pet"), "#include <QSvgRenderer>"),
            self.plant(self.header_of("companion"), "#include <QtSvg/QSvgRenderer>"),
            self.plant("viewer/CMakeLists.txt", "target_link_libraries(kivo_viewer PUBLIC Qt6::WebEngineWidgets)"),
        ])

    def test_the_companion_library_added_after_a_companion(self):
        rel = "CMakeLists.txt"
        with open(os.path.join(self.tree, rel), encoding="utf-8") as f:
            text = f.read()
        self.saved[rel] = text
        moved = text.replace(" companion companion/ui ", " ").replace(" composer composer/ui ",
                                                                     " composer composer/ui companion companion/ui ")
        self.assertNotEqual(moved, text)
        with open(os.path.join(self.tree, rel), "w", encoding="utf-8") as f:
            f.write(moved)
        code, output = self.run_check()
        self.assertEqual(code, 1, output)
        self.assertIn("adds companion after composer", output)


if __name__ == "__main__":
    unittest.main(verbosity=2)
