#!/usr/bin/env python3
"""Checks that every source folder of the app says what it holds and includes only what it says.

Each folder under tlv_core/src and tlv_tutor that holds sources has a README.md whose second line
reads "Depends on: a, b, c." (folders relative to tlv_core/src, or tlv_tutor/...). A file may include
its own folder's headers and those of the folders named there; anything else is reported.
"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
core = os.path.join(root, "tlv_core", "src")
bases = [(core, ""), (os.path.join(root, "tlv_tutor"), "tlv_tutor")]
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(header):
    """The app folder a quoted include names, or None when it is not one of the app's files."""
    for base, prefix in bases:
        if os.path.isfile(os.path.join(base, header)):
            return os.path.join(prefix, os.path.dirname(header)).strip("/")
        if prefix and header.startswith(prefix + "/") and os.path.isfile(os.path.join(root, header)):
            return os.path.dirname(header)
    return None


def allowed(readme):
    with open(readme, encoding="utf-8") as text:
        lines = text.read().splitlines()
    if len(lines) < 2 or not lines[1].startswith("Depends on:"):
        return None
    names = lines[1][len("Depends on:"):].strip().rstrip(".")
    if names.startswith("nothing") or names.startswith("see "):
        return set()
    return {name.strip() for name in names.split(",") if name.strip()}


faults = []
for base, prefix in bases:
    for directory, _, files in os.walk(base):
        sources = [f for f in files if f.endswith((".h", ".cpp"))]
        if not sources:
            continue
        relative = os.path.relpath(directory, base)
        name = os.path.join(prefix, "" if relative == "." else relative).strip("/")
        readme = os.path.join(directory, "README.md")
        if not os.path.isfile(readme):
            faults.append(f"{name or '(top)'}: no README.md saying what lives here and what it depends on")
            continue
        may = allowed(readme)
        if may is None:
            faults.append(f"{name}/README.md: the second line must read 'Depends on: ...'")
            continue
        for source in sorted(sources):
            with open(os.path.join(directory, source), encoding="utf-8") as text:
                for header in include.findall(text.read()):
                    target = folder_of(header)
                    if target is not None and target != name and target not in may:
                        faults.append(f"{name}/{source} includes {header}: {target} is not among its folder's dependencies")

for fault in faults:
    print(fault)
print("layout: " + (f"{len(faults)} faults" if faults else "every folder keeps to its dependencies"))
sys.exit(1 if faults else 0)
