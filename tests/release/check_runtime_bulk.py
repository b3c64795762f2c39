"""Checks that the client links none of the C++ runtime's heavy parts.

usage: check_runtime_bulk.py EXE NM

The standard streams, locales and regular expressions bring about 750 KB of code and unwind
tables into a statically linked program, most of the shipped program's size limit of 1 MB, for
work the project's own small helpers do (TFileStream, Format). The symbols come from EXE, or
from EXE.debug beside a stripped one (the release build); NM is the toolchain's nm.
"""
import os
import re
import subprocess
import sys

HEAVY = re.compile(r"std::(locale::|ios_base::|basic_filebuf|basic_stringbuf|basic_[io]?stringstream|"
                   r"basic_[io]?fstream|__cxx11::basic_regex|regex_traits)")


def defined_symbols(exe, nm):
    listing = subprocess.run([nm, "--demangle", "--defined-only", exe], capture_output=True, text=True,
                             check=True).stdout
    return [line.split(" ", 2)[2] for line in listing.splitlines() if line.count(" ") >= 2]


def main(exe, nm):
    symbols = defined_symbols(exe, nm)
    if not symbols and os.path.exists(exe + ".debug"):
        symbols = defined_symbols(exe + ".debug", nm)
    if not any(name.startswith("WinMain") for name in symbols):
        sys.exit("%s carries no symbol table to check" % exe)
    heavy = sorted({name for name in symbols if HEAVY.search(name)})
    if heavy:
        sys.exit("%s links the runtime's streams, locales or regular expressions (%d symbols), e.g.:\n  %s"
                 % (exe, len(heavy), "\n  ".join(heavy[:10])))
    print("%s: %d symbols, none of the runtime's streams, locales or regular expressions" % (exe, len(symbols)))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
