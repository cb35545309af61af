"""A test program whose own files compile without the sanitizers runs the product's instrumented
code: read from the program's link map (mold's -Map) and symbols, every inline function or
template of the product's (its name holds `nolt::`) that a product object and a test object both
emit runs from the product object's copy; the test objects call no sanitizer check, the product
objects do. What only test objects emit is counted. (Code that Qt's macros expand in both, as
Q_IMPORT_QML_PLUGIN's, is Qt's, and its product copy may sit in an object after the test's.)
Those checks need programs built so (-DNOLT_TEST_FILES_SANITIZED=OFF). Always: no product header
asks the compile flags whether the sanitizers are on, since its inline code may be compiled in
a test's file without them.
Run as: product_copies_test.py <source folder> <build folder> [<program>...] (each linked with
-Map=<program>.map)."""

import bisect
import functools
import re
import subprocess
import sys
import unittest
from pathlib import Path

SOURCE = Path(sys.argv.pop(1)).resolve()
BUILD = Path(sys.argv.pop(1)).resolve()
PROGRAMS = [Path(p) for p in sys.argv[1:]]
del sys.argv[1:]
# One kept input section: address, size, alignment, then "<file>:(<section>)".
SECTION = re.compile(r"^\s+0x([0-9a-f]+)\s+(\d+)\s+(\d+)\s+(\S.*):\((\.[^)]*)\)$")
MEMBER = re.compile(r"^(.*)\((.*)\)$")
CHECK_CALLS = ("__asan_", "__ubsan_handle_")
FLAG_QUESTIONS = re.compile(r"__SANITIZE_ADDRESS__|__has_feature\s*\(\s*(address|undefined)")


def object_path(spec):
    """The object file a map's input names: a plain object, or a thin archive's member (named
    by the path the linker opened; a member of a full archive goes by its archive's path)."""
    member = MEMBER.match(spec)
    path = BUILD / (member.group(2) if member else spec)
    if member and not path.exists():
        path = BUILD / member.group(1)
    return path.resolve()


def origin(path):
    relative = path.relative_to(BUILD) if path.is_relative_to(BUILD) else None
    if relative is None:
        return "other"
    return {"src": "product", "tests": "test"}.get(relative.parts[0], "other")


def symbols(paths, defined):
    """Symbol names per object: the weak functions it defines (inline code and templates), or
    the ones it references."""
    found = {}
    paths = sorted(paths)
    for start in range(0, len(paths), 200):
        chunk = paths[start:start + 200]
        flags = ["--defined-only"] if defined else ["--undefined-only"]
        listed = subprocess.run(["nm", "-P", "-A", *flags, *map(str, chunk)],
                                capture_output=True, text=True, check=True)
        for line in listed.stdout.splitlines():
            where, _, rest = line.partition(": ")
            fields = rest.split()
            if len(fields) < 2 or (defined and fields[1] != "W"):
                continue
            found.setdefault(Path(where), set()).add(fields[0])
    return found


def demangle(names):
    listed = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True,
                            text=True, check=True)
    return listed.stdout.splitlines()


class Program:
    """A linked program: which object each of its function symbols' code came from."""

    def __init__(self, binary):
        self.binary = binary
        starts, self.sections, self.objects = [], [], set()
        for line in Path(f"{binary}.map").read_text(errors="replace").splitlines():
            match = SECTION.match(line)
            if not match:
                continue
            path = object_path(match.group(4))
            self.objects.add(path)
            if match.group(5).startswith(".text"):
                starts.append(int(match.group(1), 16))
                self.sections.append((int(match.group(1), 16), int(match.group(2)), path))
        order = sorted(range(len(starts)), key=starts.__getitem__)
        self.sections = [self.sections[i] for i in order]
        self.starts = [starts[i] for i in order]
        self.by_origin = {kind: {p for p in self.objects if origin(p) == kind}
                          for kind in ("product", "test")}
        listed = subprocess.run(["nm", "-P", "--defined-only", str(binary)],
                                capture_output=True, text=True, check=True)
        self.addresses = {}
        for line in listed.stdout.splitlines():
            fields = line.split()
            if len(fields) >= 3 and fields[1] in "WTt":
                self.addresses[fields[0]] = int(fields[2], 16)

    def source(self, symbol):
        """The object whose code the program runs for `symbol`."""
        address = self.addresses[symbol]
        index = bisect.bisect_right(self.starts, address) - 1
        start, size, path = self.sections[index]
        return path if start <= address < start + max(size, 1) else None


@functools.cache
def linked(binary):
    return Program(binary)


class ProductCopiesTest(unittest.TestCase):
    def setUp(self):
        if not PROGRAMS and self._testMethodName != "test_product_headers_ask_the_runtime":
            self.skipTest("no program built with the test files unsanitized")

    def test_product_headers_ask_the_runtime(self):
        asking = [str(h.relative_to(SOURCE)) for h in sorted((SOURCE / "src").rglob("*.h"))
                  if FLAG_QUESTIONS.search(h.read_text(errors="replace"))]
        self.assertEqual(asking, [], "decide by a weak symbol of the runtime instead")

    def test_shared_inline_code_is_kept_from_the_product(self):
        for binary in PROGRAMS:
            with self.subTest(program=binary.name):
                program = linked(binary)
                product = set().union(*symbols(program.by_origin["product"], True).values())
                test = set().union(*symbols(program.by_origin["test"], True).values())
                shared = sorted(s for s in product & test if s in program.addresses)
                shared = [s for s, name in zip(shared, demangle(shared)) if "nolt::" in name]
                from_tests = sorted(s for s in shared if origin(program.source(s)) != "product")
                self.assertGreater(len(shared), 0, "no inline code shared: the check saw nothing")
                self.assertEqual(demangle(from_tests), [], "run from a test object's copy")
                only_tests = [s for s in test - product if s in program.addresses]
                own = [name for name in demangle(only_tests) if name.startswith("nolt::")]
                print(f"{binary.name}: {len(shared)} product functions both emit, all run from the "
                      f"product; {len(own)} in nolt:: only test objects emit")

    def test_only_product_objects_call_the_sanitizers(self):
        for binary in PROGRAMS:
            with self.subTest(program=binary.name):
                program = linked(binary)
                for kind, instrumented in (("test", False), ("product", True)):
                    objects = program.by_origin[kind]
                    self.assertTrue(objects, f"no {kind} object linked")
                    calls = symbols(objects, False)
                    wrong = sorted(str(p) for p in objects
                                   if any(n.startswith(CHECK_CALLS) for n in calls.get(p, ()))
                                   != instrumented)
                    self.assertEqual(wrong, [], f"{kind} objects instrumented: not {instrumented}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
