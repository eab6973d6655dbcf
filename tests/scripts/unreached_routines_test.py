#!/usr/bin/env python3
"""Builds two small programs on one library, as the station's programs are
built for scripts/unreached_routines.py, and checks that the script lists
exactly the routines neither program reaches. Usage:
unreached_routines_test.py ROOT."""
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else ".")
SCRIPT = os.path.join(ROOT, "scripts", "unreached_routines.py")

_spec = importlib.util.spec_from_file_location("unreached_routines", SCRIPT)
check = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check)

# The library both programs link. Program a calls keptByA and makes a
# Shape; program b calls keptByB, which a links but leaves out.
SOURCES = {
    "lib/shapes.h": """
        struct Shape {
            Shape();
            virtual ~Shape();
            virtual int sides() const;
        };
        int keptByA();
        int keptByB();
        int calledByNobody();
        int holdsALambda();
        """,
    "lib/shapes.cpp": """
        #include "lib/shapes.h"
        Shape::Shape() {}
        Shape::~Shape() {}
        int Shape::sides() const { return 4; }
        namespace { int twice(int n) { return 2 * n; } }
        int keptByA() { return twice(1); }
        int keptByB() { return 2; }
        int calledByNobody() { return 3; }
        int holdsALambda() { auto f = [](int n) { return n + 1; }; return f(1); }
        """,
    # A file of the library no program needs: its object is never linked.
    "lib/loose.cpp": """
        int looseRoutine() { return 5; }
        """,
    # The same local name in another file, never called there.
    "lib/other.cpp": """
        namespace { int twice(int n) { return 3 * n; } }
        int otherOnlyByA() { return 7; }
        int otherUsesItsTwice(int n) { return twice(n); }
        """,
    "tests/helper.cpp": """
        int testHelperNobodyCalls() { return 6; }
        """,
    "a/main.cpp": """
        #include "lib/shapes.h"
        int otherOnlyByA();
        int main() { Shape s; return keptByA() + s.sides() + otherOnlyByA(); }
        """,
    "b/main.cpp": """
        #include "lib/shapes.h"
        int main() { return keptByB(); }
        """,
}


def run(command, cwd):
    subprocess.run(command, cwd=cwd, check=True)


def build_planted(root, build, debug):
    """Compiles the planted sources into build (with line tables when debug)
    and links the two programs; returns (objects, programs)."""
    os.makedirs(build)
    compile_flags = ["-O0", debug, "-ffunction-sections", "-fdata-sections", "-I", root]
    objects = []
    for path in SOURCES:
        if path.endswith(".cpp"):
            obj = os.path.join(build, path.replace("/", "_") + ".o")
            run(["c++", *compile_flags, "-c", os.path.join(root, path), "-o", obj], build)
            objects.append(obj)
    library = os.path.join(build, "libshapes.a")
    run(["ar", "rcs", library] + [o for o in objects if "lib_" in os.path.basename(o)], build)
    programs = []
    for name in ("a", "b"):
        program = os.path.join(build, name)
        run(["c++", "-Wl,--gc-sections", os.path.join(build, f"{name}_main.cpp.o"), library, "-o", program],
            build)
        programs.append(program)
    return objects, programs


class PlantedRoutines(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        root = cls.root = os.path.realpath(cls.dir.name)
        for path, text in SOURCES.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(textwrap.dedent(text))
        cls.build = os.path.join(root, "build-reach")
        cls.objects, cls.programs = build_planted(root, cls.build, "-g1")
        # The same, built as a Release build is: no line tables.
        cls.release = os.path.join(root, "build-release")
        cls.release_objects, cls.release_programs = build_planted(root, cls.release, "-g0")

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_lists_only_what_no_program_keeps(self):
        found = check.unreached(self.root, self.build, self.objects, self.programs, 2)
        self.assertEqual(found, [
            ("lib/loose.cpp", "looseRoutine()"),
            ("lib/other.cpp", "(anonymous namespace)::twice(int)"),
            ("lib/other.cpp", "otherUsesItsTwice(int)"),
            ("lib/shapes.cpp", "calledByNobody()"),
            ("lib/shapes.cpp", "holdsALambda()"),
        ])

    def test_a_build_without_line_tables_is_refused(self):
        # Without them no routine matches a file, and "none unreached" would
        # be a lie.
        for objects, programs in ((self.release_objects, self.programs),
                                  (self.objects, self.release_programs)):
            with self.assertRaises(check.Unreadable):
                check.unreached(self.root, self.build, objects, programs, 2)

    def test_the_command_refuses_it_and_says_why(self):
        # The programs stand where the command looks for the station's.
        station = os.path.join(self.release, "station")
        os.makedirs(station, exist_ok=True)
        for name in check.PROGRAMS:
            shutil.copy(self.release_programs[0], os.path.join(station, name))
        done = subprocess.run([sys.executable, SCRIPT, "--no-build", "-B", self.release, "-j", "2"],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 2, done.stdout + done.stderr)
        self.assertIn("no line tables", done.stderr)
        self.assertNotIn("routines no program reaches", done.stderr)

    def test_a_build_tools_own_objects_are_not_the_stations(self):
        # A generator the build runs (in generators/) is a program of its
        # own; the library it links, and kivochan's folder, are as before.
        with tempfile.TemporaryDirectory() as build:
            objects = {
                "foundation/ui/CMakeFiles/kivo_share_files.dir/Unity/unity_0_cxx.cxx.o": False,
                "foundation/ui/CMakeFiles/kivo_foundation_ui.dir/Unity/unity_0_cxx.cxx.o": True,
                "tools/CMakeFiles/kivochan.dir/kivochan.cpp.o": False,
            }
            for path in objects:
                os.makedirs(os.path.join(build, os.path.dirname(path)), exist_ok=True)
                open(os.path.join(build, path), "w").close()
            os.makedirs(os.path.join(build, "generators"))
            tool = os.path.join(build, "generators", "kivo_share_files")
            with open(tool, "w") as f:
                f.write("#!/bin/sh\n")
            os.chmod(tool, 0o755)
            # A stamp beside it is no program.
            open(os.path.join(build, "generators", "share_files.stamp"), "w").close()
            self.assertEqual(sorted(check.station_objects(build)),
                             sorted(os.path.join(build, p) for p, counted in objects.items() if counted))

    def test_seams_are_left_out_and_stale_seams_listed(self):
        found = {"lib/shapes.cpp: calledByNobody()", "lib/loose.cpp: looseRoutine()"}
        seams = {"lib/loose.cpp: looseRoutine()", "lib/shapes.cpp: keptByA()"}
        self.assertEqual(check.verdict(found, seams),
                         (["lib/shapes.cpp: calledByNobody()"], ["lib/shapes.cpp: keptByA()"]))


if __name__ == "__main__":
    unittest.main()
