#!/usr/bin/env python3
"""tools/layer-check.py on a copy of src/ and docs/architecture.md: the tree as it is passes, and each
fault planted in the copy is named by file and folder and fails the check."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "tools", "layer-check.py")


def some_header(folder):
    """The path, as an #include names it, of a header in src/<folder>."""
    for dirpath, _, files in sorted(os.walk(os.path.join(ROOT, "src", folder))):
        for f in sorted(files):
            if f.endswith(".h"):
                return os.path.relpath(os.path.join(dirpath, f), os.path.join(ROOT, "src"))
    raise AssertionError("no header in src/%s" % folder)


def some_source(folder):
    for dirpath, _, files in sorted(os.walk(os.path.join(ROOT, "src", folder))):
        for f in sorted(files):
            if f.endswith(".cpp"):
                return os.path.relpath(os.path.join(dirpath, f), ROOT)
    raise AssertionError("no source in src/%s" % folder)


class LayerCheckTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="layer-check-")
        shutil.copytree(os.path.join(ROOT, "src"), os.path.join(self.tmp, "src"))
        os.makedirs(os.path.join(self.tmp, "docs"))
        shutil.copy(os.path.join(ROOT, "docs", "architecture.md"), os.path.join(self.tmp, "docs"))

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def run_check(self):
        return subprocess.run([sys.executable, SCRIPT, self.tmp], capture_output=True, text=True)

    def append(self, rel, text):
        with open(os.path.join(self.tmp, rel), "a", encoding="utf-8") as f:
            f.write(text)

    def test_the_tree_as_it_is_passes(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_each_planted_fault_is_named(self):
        cases = [
            # (the folder whose source gets the line, the line, what the report must say)
            ("platform", '#include "%s"\n' % some_header("scenes"), "platform/ may not use scenes/"),
            ("platform", '#include "%s"\n' % some_header("render"), "platform/ may not use render/"),
            ("platform", '#include "%s"\n' % some_header("texts"), "platform/ may not use texts/"),
            ("cannon", '#include "%s"\n' % some_header("app/controls"), "cannon/ may not use app/controls/"),
            ("enemies", '#include "%s"\n' % some_header("scenes"), "enemies/ may not use scenes/"),
            ("render", '#include "%s"\n' % some_header("enemies"), "render/ may not use enemies/"),
            ("scenes", '#include "%s"\n' % some_header("render"), "scenes/ may not use render/"),
            ("app/controls", '#include "%s"\n' % some_header("app/windowed"),
             "app/controls/ may not use app/windowed/"),
            ("app/sim", '#include "%s"\n' % some_header("render"), "app/sim/ may not use render/"),
            ("app/notices", '#include "%s"\n' % some_header("scenes"), "app/notices/ may not use scenes/"),
            # controls (and so autoplay) may use one header of the scenes', not the others.
            ("app/autoplay", '#include "%s"\n' % some_header("scenes"), "app/autoplay/ may not use scenes/"),
            ("platform", "#include <SDL.h>\n", "platform/'s row does not name SDL2"),
            ("scenes", "#include <GLES3/gl3.h>\n", "scenes/'s row does not name GL ES 3"),
            ("platform", 'static const char* kFirst = "PantallaIni";\n', 'names the scene "PantallaIni"'),
        ]
        for folder, line, expected in cases:
            with self.subTest(folder=folder, line=line.strip()):
                source = some_source(folder)
                path = os.path.join(self.tmp, source)
                with open(path, encoding="utf-8") as f:
                    original = f.read()
                self.append(source, line)
                result = self.run_check()
                with open(path, "w", encoding="utf-8") as f:
                    f.write(original)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(expected, result.stderr)
                self.assertIn(source, result.stderr)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)

    def test_a_folder_without_a_row_fails(self):
        os.makedirs(os.path.join(self.tmp, "src", "app", "misc"))
        self.append("src/app/misc/Thing.cpp", "int thing = 1;\n")
        result = self.run_check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("src/app/misc/: no row", result.stderr)

    def test_a_doc_without_the_tables_is_an_error_not_a_pass(self):
        doc = os.path.join(self.tmp, "docs", "architecture.md")
        with open(doc, encoding="utf-8") as f:
            text = f.read()
        with open(doc, "w", encoding="utf-8") as f:
            f.write(text.replace("| folder |", "| place |"))
        result = self.run_check()
        self.assertEqual(result.returncode, 2)
        self.assertIn("no table starting '| folder |'", result.stderr)


if __name__ == "__main__":
    unittest.main()
