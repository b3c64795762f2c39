"""The shipped files' sizes against their limits, from a release build.

usage: python3 bench/sizes.py [BUILD]     (BUILD: build/release)

Prints one row per file: its size in bytes and KiB, its limit, and whether it keeps it. Exits
with 1 when a file is missing, never because of a size: sizes are reported, not judged here.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# (label, path in the build, limit in bytes or None)
FILES = [
    ("Vokaro.exe", os.path.join("app", "Vokaro.exe"), 1024 * 1024),
    ("Upgrader.exe", os.path.join("upgrade", "helper", "Upgrader.exe"), 9216),
    ("Vokaro.exe.debug", os.path.join("app", "Vokaro.exe.debug"), None),
]


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as file:
        return re.search(r"project\(Vokaro VERSION ([0-9.]+)", file.read()).group(1)


def measured(build):
    """(label, size in bytes or None when missing, limit or None, path) for every shipped file."""
    setup = "Vokaro-Setup-%s.exe" % project_version()
    rows = []
    for label, relative, limit in FILES + [(setup, os.path.join("installer", setup), None)]:
        path = os.path.join(build, relative)
        rows.append((label, os.path.getsize(path) if os.path.isfile(path) else None, limit, path))
    return rows


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release")
    print("| file | bytes | KiB | limit | within |")
    print("|---|---:|---:|---:|---|")
    missing = False
    for label, size, limit, path in measured(build):
        if size is None:
            print("| %s | missing: %s | | | |" % (label, path))
            missing = True
            continue
        within = "" if limit is None else ("yes" if size <= limit else "NO")
        print("| %s | %d | %.1f | %s | %s |" % (label, size, size / 1024, "" if limit is None else limit, within))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
