#!/usr/bin/python3
"""A fresh machine that ran tools/deps.sh has everything the suite and the program use: every
Python module that tools/ and tests/ import, and every shared library the program folder
links or loads, belongs to a package that tools/deps.sh names or that one of those pulls in
through Depends (Recommends are not installed)."""

import ast
import json
import os
import re
import subprocess
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
APP_DIR = os.environ.get("UPS_APP_DIR", os.path.join(REPO, "build", "app"))
PYTHON = "/usr/bin/python3"
SCANNED = ("tools", "tests")
NOT_SOURCE = {"__pycache__", ".git", "build"}
# Qt plug-ins the program loads by name at run time: the display, the headless platform of the
# tests and the SQLite driver.
QT_PLUGINS = ("platforms/libqxcb.so", "platforms/libqoffscreen.so", "sqldrivers/libqsqlite.so")

# Imports every module given on the command line in a clean interpreter and prints, as JSON,
# the file of each module it loaded on the way and the imports that failed. Modules the
# interpreter loads before any import (site, .pth hooks) are left out unless asked for.
PROBE = r"""
import importlib, json, sys
before = set(sys.modules)
asked = sys.argv[1:]
failed = {}
for name in asked:
    try:
        importlib.import_module(name)
    except ImportError as error:
        failed[name] = error.name or name
wanted = {part for name in asked for part in
          ('.'.join(name.split('.')[:i + 1]) for i in range(name.count('.') + 1))}
files = {}
for name, module in list(sys.modules.items()):
    path = getattr(module, '__file__', None)
    if path and (name not in before or name in wanted):
        files[name] = path
print(json.dumps({"files": files, "failed": failed}))
"""


def source_files():
    for top in SCANNED:
        for folder, dirs, files in os.walk(os.path.join(REPO, top)):
            dirs[:] = [d for d in dirs if d not in NOT_SOURCE]
            for name in files:
                if name.endswith(".py"):
                    yield os.path.join(folder, name)


def imports_of_sources():
    """Absolute imports of our Python files that are not our own modules (which the scripts
    reach through sys.path): module -> the first file importing it."""
    imported = {}
    local = set()
    for path in source_files():
        local.add(os.path.splitext(os.path.basename(path))[0])
        if os.path.basename(path) == "__init__.py":
            local.add(os.path.basename(os.path.dirname(path)))
        with open(path, encoding="utf-8") as source:
            tree = ast.parse(source.read(), path)
        for node in ast.walk(tree):
            if isinstance(node, ast.Import):
                names = [alias.name for alias in node.names]
            elif isinstance(node, ast.ImportFrom) and node.level == 0 and node.module:
                names = [node.module]
            else:
                continue
            for name in names:
                imported.setdefault(name, os.path.relpath(path, REPO))
    return {name: where for name, where in imported.items() if name.split(".")[0] not in local}


def bare_name(text):
    """'libc6:amd64 (>= 2.34)' -> 'libc6'."""
    return re.split(r"[\s:(]", text.strip(), maxsplit=1)[0]


class PackageGraph:
    """Depends and Pre-Depends of the installed packages, walked the way apt installs them."""

    def __init__(self):
        listing = subprocess.run(
            ["dpkg-query", "-W", "-f=${Package}\t${db:Status-Abbrev}\t${Depends}, ${Pre-Depends}\t${Provides}\n"],
            check=True, capture_output=True, text=True).stdout
        self.depends = {}
        self.providers = {}
        for line in listing.splitlines():
            package, status, depends, provides = line.split("\t")
            if not status.startswith("ii"):
                continue
            groups = [[bare_name(alt) for alt in group.split("|")] for group in depends.split(",") if group.strip()]
            self.depends[package] = groups
            for virtual in provides.split(","):
                if virtual.strip():
                    self.providers.setdefault(bare_name(virtual), set()).add(package)

    def installed(self, name):
        """The installed packages that satisfy the name: itself, or what provides it."""
        found = {name} if name in self.depends else set()
        return found | self.providers.get(name, set())

    def reachable(self, roots):
        seen = set()
        todo = [p for root in roots for p in self.installed(root)]
        while todo:
            package = todo.pop()
            if package in seen:
                continue
            seen.add(package)
            for group in self.depends.get(package, []):
                # apt takes the first alternative it can; only installed ones can be followed here.
                first = self.installed(group[0])
                todo.extend(first or {p for alt in group[1:] for p in self.installed(alt)})
        return seen


def named_packages():
    listing = subprocess.run([os.path.join(REPO, "tools", "deps.sh"), "--list"],
                             check=True, capture_output=True, text=True).stdout
    return listing.split()


def owners(paths):
    """path -> packages that hold it. A file may be registered under /lib or under /usr/lib
    (the two are one folder on Debian 12), so both spellings and the resolved path are asked."""
    spellings = {}
    for path in paths:
        forms = {path, os.path.realpath(path)}
        for form in list(forms):
            if form.startswith("/usr/lib/"):
                forms.add(form[len("/usr"):])
            elif form.startswith("/lib/") or form.startswith("/lib64/"):
                forms.add("/usr" + form)
        spellings[path] = forms
    asked = sorted({form for forms in spellings.values() for form in forms})
    found = {}
    listing = subprocess.run(["dpkg-query", "-S"] + asked, capture_output=True, text=True).stdout
    for line in listing.splitlines():
        if line.startswith("diversion ") or ": " not in line:
            continue
        packages, path = line.split(": ", 1)
        found.setdefault(path, set()).update(bare_name(p) for p in packages.split(","))
    return {path: set().union(*(found.get(form, set()) for form in forms)) for path, forms in spellings.items()}


def debian_name(module):
    """Debian's usual package name for a Python module, when apt knows it."""
    guess = "python3-" + module.split(".")[0].lower().replace("_", "-")
    known = subprocess.run(["apt-cache", "show", "--no-all-versions", guess],
                           capture_output=True, text=True).returncode == 0
    return guess if known else "the package that provides it"


def is_elf(path):
    with open(path, "rb") as data:
        return data.read(4) == b"\x7fELF"


def linked_libraries(path):
    """ldd's resolved libraries of path, and the names it could not find."""
    listing = subprocess.run(["ldd", path], capture_output=True, text=True).stdout
    found, missing = [], []
    for line in listing.splitlines():
        parts = line.split()
        if "=>" in parts[:-1]:
            target = parts[parts.index("=>") + 1]
            if target == "not":
                missing.append(parts[0])
            elif target.startswith("/"):
                found.append(target)
        elif parts and parts[0].startswith("/"):
            found.append(parts[0])
    return found, missing


class DepsCoverImports(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.graph = PackageGraph()
        cls.named = named_packages()
        cls.covered = cls.graph.reachable(cls.named)

    def uncovered(self, holders):
        return not holders & self.covered

    def test_python_modules(self):
        imported = imports_of_sources()
        self.assertIn("serial", imported, "the scan found none of the simulator's imports")
        probe = subprocess.run([PYTHON, "-c", PROBE] + sorted(imported),
                               check=True, capture_output=True, text=True)
        loaded = json.loads(probe.stdout)
        problems = []
        for name, missing in sorted(loaded["failed"].items()):
            problems.append("%s (imported in %s) cannot be imported: module %s is not installed; "
                            "add %s to tools/deps.sh" % (name, imported[name], missing, debian_name(missing)))
        held = owners(loaded["files"].values())
        needed = {}
        for name, path in sorted(loaded["files"].items()):
            holders = held[path]
            if not holders:
                problems.append("%s (%s) belongs to no Debian package" % (name, path))
            elif self.uncovered(holders):
                needed.setdefault(" or ".join(sorted(holders)), []).append(name)
        for package, modules in sorted(needed.items()):
            problems.append("%s comes from %s, which tools/deps.sh neither names nor pulls in through "
                            "Depends: add it" % (", ".join(modules), package))
        self.assertEqual(problems, [], "\n" + "\n".join(problems))

    def test_shared_libraries(self):
        programs = sorted(os.path.join(APP_DIR, name) for name in os.listdir(APP_DIR)
                          if os.path.isfile(os.path.join(APP_DIR, name)) and is_elf(os.path.join(APP_DIR, name)))
        self.assertIn(os.path.join(APP_DIR, "UPS"), programs, "build the program first")
        problems = []
        users = {}

        def follow(path, user):
            found, missing = linked_libraries(path)
            problems.extend("%s needs %s, which is not installed" % (user, name) for name in missing)
            for library in found:
                users.setdefault(library, user)

        for program in programs:
            follow(program, os.path.basename(program))
        qt_core = next(lib for lib in users if os.path.basename(lib).startswith("libQt5Core.so"))
        plugin_dir = os.path.join(os.path.dirname(os.path.realpath(qt_core)), "qt5", "plugins")
        for plugin in QT_PLUGINS:
            path = os.path.join(plugin_dir, plugin)
            if not os.path.exists(path):
                problems.append("the Qt plug-in %s is not installed" % path)
                continue
            users.setdefault(path, "the program at run time")
            follow(path, plugin)
        ours = os.path.realpath(APP_DIR) + os.sep
        outside = sorted(lib for lib in users if not os.path.realpath(lib).startswith(ours))
        held = owners(outside)
        for library in outside:
            holders = held[library]
            if not holders:
                problems.append("%s (used by %s) belongs to no Debian package" % (library, users[library]))
            elif self.uncovered(holders):
                problems.append("%s (used by %s) comes from %s, which tools/deps.sh neither names nor "
                                "pulls in through Depends: add it"
                                % (library, users[library], " or ".join(sorted(holders))))
        self.assertEqual(problems, [], "\n" + "\n".join(problems))


if __name__ == "__main__":
    unittest.main()
