#!/usr/bin/env python3
"""tools/link-check.py on a tiny CMake tree of three libraries: `mid` calls into `low`, `top` into `mid`.
Built without `mid` linking `low`, exactly the libraries that miss it are reported; with it, the tree passes, `top`
reaching `low` through `mid` and `low` calling the C library included."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "tools", "link-check.py")

FILES = {
    "CMakeLists.txt": """cmake_minimum_required(VERSION 3.20)
project(linkcheck CXX)
option(MID_LINKS_LOW "" OFF)
add_library(low STATIC low.cpp)
add_library(mid STATIC mid.cpp)
add_library(top STATIC top.cpp)
if(MID_LINKS_LOW)
  target_link_libraries(mid PUBLIC low)
endif()
target_link_libraries(top PUBLIC mid)
""",
    "low.cpp": '#include <cstdio>\nint Low() { return std::puts("low"); }\n',
    "mid.cpp": "int Low();\nint Mid() { return Low() + 1; }\n",
    "top.cpp": "int Mid();\nint Low();\nint Top() { return Mid() + Low(); }\n",
}


class LinkCheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="link-check-test-")
        for name, text in FILES.items():
            with open(os.path.join(cls.tmp, name), "w", encoding="utf-8") as f:
                f.write(text)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def built(self, mid_links_low):
        build = os.path.join(self.tmp, "build-%s" % ("on" if mid_links_low else "off"))
        subprocess.run(["cmake", "-S", self.tmp, "-B", build, "-DMID_LINKS_LOW=%s" % ("ON" if mid_links_low else "OFF")],
                       check=True, capture_output=True)
        subprocess.run(["cmake", "--build", build], check=True, capture_output=True)
        return subprocess.run([sys.executable, SCRIPT, build], capture_output=True, text=True)

    def test_a_missing_link_is_named_with_a_symbol(self):
        result = self.built(False)
        self.assertEqual(result.returncode, 1, result.stderr)
        # top calls low itself, and without mid's link it does not reach low either.
        self.assertEqual(result.stderr.splitlines(), ["link-check: mid needs low (Low()) but does not link it",
                                                      "link-check: top needs low (Low()) but does not link it"])

    def test_links_reached_through_another_library_pass(self):
        result = self.built(True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_a_tree_not_built_is_an_error_not_a_pass(self):
        result = subprocess.run([sys.executable, SCRIPT, self.tmp], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)


if __name__ == "__main__":
    unittest.main()
