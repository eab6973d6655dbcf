#!/usr/bin/env python3
"""Plants, in a small project of its own, the faults a batched build hides
and checks that scripts/compile_alone.py names each file that does not
compile alone among those a branch changed. Usage: compile_alone_test.py ROOT."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else ".")
SCRIPT = os.path.join(ROOT, "scripts", "compile_alone.py")

# On main every file compiles alone.
MAIN = {
    "CMakeLists.txt": """
        cmake_minimum_required(VERSION 3.25)
        project(Alone CXX)
        set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
        add_library(lib STATIC lib/a.cpp lib/b.cpp lib/c.cpp lib/d.cpp)
        target_include_directories(lib PRIVATE ${CMAKE_SOURCE_DIR})
        """,
    "lib/tool.h": """
        #pragma once
        #include <vector>
        inline std::vector<int> numbers() { return {1, 2}; }
        """,
    "lib/wrap.h": """
        #pragma once
        #include "lib/tool.h"
        """,
    "lib/a.cpp": """
        #include <string>
        std::string fromA() { return "a"; }
        """,
    "lib/b.cpp": """
        #include <string>
        std::string fromB() { return "b"; }
        """,
    "lib/c.cpp": """
        #include "lib/wrap.h"
        std::vector<int> fromC() { return numbers(); }
        """,
    "lib/d.cpp": """
        int fromD() { return 4; }
        """,
}


def write(root, files):
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path) or "."), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(text))


def git(root, *arguments):
    subprocess.run(["git", "-C", root, "-c", "user.name=t", "-c", "user.email=t@example.jp", *arguments],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def check(root, *arguments):
    return subprocess.run([sys.executable, SCRIPT, "-j", "2", *arguments], cwd=root, text=True,
                          capture_output=True)


class CompileAlone(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = os.path.realpath(self.dir.name)
        write(self.root, MAIN)
        git(self.root, "init", "-q", "-b", "main")
        git(self.root, "add", ".")
        git(self.root, "commit", "-q", "-m", "main")
        git(self.root, "checkout", "-q", "-b", "change")

    def tearDown(self):
        self.dir.cleanup()

    def test_names_each_changed_file_that_leans_on_what_it_does_not_include(self):
        cases = [
            # b.cpp drops its include and leans on a.cpp's, which comes first in a batch.
            ("a source without its include", {"lib/b.cpp": 'std::string fromB() { return "b"; }\n'},
             ["lib/b.cpp"]),
            # The header drops what c.cpp takes from it through wrap.h; c.cpp itself is unchanged.
            ("a header that no longer brings what an includer uses",
             {"lib/tool.h": "#pragma once\ninline int numbers() { return 1; }\n"}, ["lib/c.cpp"]),
            ("a change that keeps every file whole", {"lib/d.cpp": "int fromD() { return 5; }\n"}, []),
        ]
        for name, files, listed in cases:
            with self.subTest(name):
                git(self.root, "checkout", "-q", "-f", "change")
                git(self.root, "reset", "-q", "--hard", "main")
                write(self.root, files)
                done = check(self.root)
                self.assertEqual(done.returncode, 1 if listed else 0, done.stdout + done.stderr)
                named = sorted(line.split(":")[0] for line in done.stdout.splitlines()
                               if line.endswith("does not compile alone"))
                self.assertEqual(named, listed, done.stdout + done.stderr)

    def test_a_batched_build_folder_is_refused(self):
        subprocess.run(["cmake", "-S", self.root, "-B", os.path.join(self.root, "batched"), "-G", "Ninja",
                        "-DCMAKE_UNITY_BUILD=ON"], check=True, stdout=subprocess.DEVNULL)
        done = check(self.root, "-B", "batched")
        self.assertEqual(done.returncode, 2, done.stdout + done.stderr)
        self.assertIn("CMAKE_UNITY_BUILD=ON", done.stderr)


if __name__ == "__main__":
    unittest.main()
