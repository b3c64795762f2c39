"""Checks that an executable is the self-contained 32-bit GUI program we ship.

usage: check_image.py EXE VERSION [--helper]

Reads the PE headers, the import table and the version resource straight from the file. With
--helper, the image is the self-upgrade helper: it must also be small and import no C runtime.
"""
import struct
import sys

# Only libraries that every Windows system carries may be imported.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "advapi32.dll", "comctl32.dll",
    "ole32.dll", "oleaut32.dll", "wininet.dll", "ws2_32.dll", "wsock32.dll", "version.dll",
    "comdlg32.dll", "shlwapi.dll", "msvcrt.dll", "userenv.dll", "urlmon.dll", "winmm.dll",
    "msimg32.dll",
}
IMAGE_FILE_MACHINE_I386 = 0x14C
PE32_MAGIC = 0x10B
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
DYNAMIC_BASE = 0x40
NX_COMPAT = 0x100
RT_VERSION = 16
RT_MANIFEST = 24
# The helper travels inside the client: its image stays within this many bytes, unpacked.
HELPER_MAX_SIZE = 9216
C_RUNTIME_DLLS = {"msvcrt.dll", "ucrtbase.dll"}


class Image:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise SystemExit("not a PE image")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        self.subsystem, self.dll_characteristics = struct.unpack_from("<HH", data, optional + 68)
        directories = optional + 96
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(16)]
        table = optional + optional_size
        self.sections = []
        for i in range(sections):
            _, vsize, vaddr, rsize, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((vaddr, max(vsize, rsize), raw))

    def offset(self, rva):
        for vaddr, size, raw in self.sections:
            if vaddr <= rva < vaddr + size:
                return rva - vaddr + raw
        raise SystemExit("address 0x%x lies in no section" % rva)

    def cstring(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imports(self):
        rva = self.directories[1][0]
        names = []
        while True:
            entry = struct.unpack_from("<IIIII", self.data, self.offset(rva))
            if entry[3] == 0:
                return names
            names.append(self.cstring(entry[3]).lower())
            rva += 20

    def resource(self, kind):
        """The data of the first resource of that type, any name, any language."""
        root = self.offset(self.directories[2][0])

        def first_entry(directory, wanted=None):
            named, numbered = struct.unpack_from("<HH", self.data, directory + 12)
            for i in range(named + numbered):
                ident, target = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
                if wanted is None or ident == wanted:
                    return target
            return None

        target = first_entry(root, kind)
        while target is not None and target & 0x80000000:
            target = first_entry(root + (target & 0x7FFFFFFF))
        if target is None:
            return None
        data_rva, size = struct.unpack_from("<II", self.data, root + target)
        start = self.offset(data_rva)
        return self.data[start:start + size]


def main():
    exe, version = sys.argv[1], sys.argv[2]
    helper = sys.argv[3:] == ["--helper"]
    with open(exe, "rb") as file:
        data = file.read()
    image = Image(data)
    failures = []

    def check(condition, text):
        print(("ok      " if condition else "FAILED  ") + text)
        if not condition:
            failures.append(text)

    check(image.machine == IMAGE_FILE_MACHINE_I386, "machine is i386")
    check(image.magic == PE32_MAGIC, "image is PE32")
    check(image.subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI, "subsystem is GUI")
    wanted = DYNAMIC_BASE | NX_COMPAT
    check(image.dll_characteristics & wanted == wanted, "address randomisation and DEP are on")
    imports = image.imports()
    foreign = sorted(set(imports) - SYSTEM_DLLS)
    check(not foreign, "imports system DLLs only (%s)" % ", ".join(imports)
          + ("; not system: " + ", ".join(foreign) if foreign else ""))
    if helper:
        check(len(data) <= HELPER_MAX_SIZE, "image is %d bytes, at most %d" % (len(data), HELPER_MAX_SIZE))
        runtime = sorted(name for name in imports if name in C_RUNTIME_DLLS or name.startswith("api-ms-win-crt"))
        check(not runtime, "imports no C runtime" + (" (imports " + ", ".join(runtime) + ")" if runtime else ""))
    manifest = image.resource(RT_MANIFEST) or b""
    check(b'level="asInvoker"' in manifest, "manifest asks for asInvoker")
    check(b"Microsoft.Windows.Common-Controls" in manifest, "manifest asks for common controls 6")
    info = image.resource(RT_VERSION) or b""
    fixed = info.find(struct.pack("<I", 0xFEEF04BD))
    numbers = tuple(int(n) for n in version.split("."))
    if fixed >= 0:
        ms, ls = struct.unpack_from("<II", info, fixed + 8)
        found = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    else:
        found = None
    check(found == numbers, "fixed file version is %s (found %s)" % (version, found))
    text = "FileVersion".encode("utf-16-le") + b"\0\0"
    check(text in info and version.encode("utf-16-le") in info, "FileVersion string is %s" % version)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
