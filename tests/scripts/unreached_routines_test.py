#!/usr/bin/env python3
"""Builds two small programs on one library, as the station's programs are
built for scripts/unreached_routines.py, and checks that the script lists
exactly the routines neither program reaches. Usage:
unreached_routines_test.py ROOT."""
import importlib.util
import os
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


class PlantedRoutines(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        root = cls.root = os.path.realpath(cls.dir.name)
        build = cls.build = os.path.join(root, "build-reach")
        for path, text in SOURCES.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(textwrap.dedent(text))
        os.makedirs(build)
        compile_flags = ["-O0", "-g1", "-ffunction-sections", "-fdata-sections", "-I", root]
        cls.objects = []
        for path in SOURCES:
            if path.endswith(".cpp"):
                obj = os.path.join(build, path.replace("/", "_") + ".o")
                run(["c++", *compile_flags, "-c", os.path.join(root, path), "-o", obj], build)
                cls.objects.append(obj)
        library = os.path.join(build, "libshapes.a")
        run(["ar", "rcs", library] + [o for o in cls.objects if "lib_" in os.path.basename(o)], build)
        cls.programs = []
        for name in ("a", "b"):
            program = os.path.join(build, name)
            run(["c++", "-Wl,--gc-sections", os.path.join(build, f"{name}_main.cpp.o"), library, "-o", program],
                build)
            cls.programs.append(program)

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

    def test_seams_are_left_out_and_stale_seams_listed(self):
        found = {"lib/shapes.cpp: calledByNobody()", "lib/loose.cpp: looseRoutine()"}
        seams = {"lib/loose.cpp: looseRoutine()", "lib/shapes.cpp: keptByA()"}
        self.assertEqual(check.verdict(found, seams),
                         (["lib/shapes.cpp: calledByNobody()"], ["lib/shapes.cpp: keptByA()"]))


if __name__ == "__main__":
    unittest.main()
