"""The file version of a Windows program, read from its own version resource.

Every read is checked against the file's length: a file that is not a PE image, or whose
resource tree points outside it, is refused with a VersionError that says what is wrong.
"""
import struct

RT_VERSION = 16
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD
RESOURCE_DIRECTORY = 2
SUBDIRECTORY = 0x80000000


class VersionError(Exception):
    pass


class PeImage:
    def __init__(self, data):
        self.data = data
        try:
            self.read_headers()
        except VersionError as error:
            raise VersionError("not a Windows program (%s)" % error)

    def read_headers(self):
        if self.read("<2s", 0)[0] != b"MZ":
            raise VersionError("no MZ header")
        header = self.read("<I", 0x3C)[0]
        if self.read("<4s", header)[0] != b"PE\0\0":
            raise VersionError("no PE header")
        section_count, optional_size = struct.unpack_from("<H12xH", self.take(header + 6, 16))
        optional = header + 24
        magic = self.read("<H", optional)[0]
        directories = {0x10B: optional + 96, 0x20B: optional + 112}.get(magic)
        if directories is None:
            raise VersionError("unknown optional header 0x%X" % magic)
        directory_count = self.read("<I", directories - 4)[0]
        self.resources = self.read("<I", directories + 8 * RESOURCE_DIRECTORY)[0] \
            if directory_count > RESOURCE_DIRECTORY else 0
        table = optional + optional_size
        self.sections = [self.read("<8xIIII", table + 40 * i) for i in range(section_count)]

    def take(self, offset, size):
        if offset < 0 or size < 0 or offset + size > len(self.data):
            raise VersionError("the image is cut short (%d bytes wanted at %d of %d)" % (size, offset, len(self.data)))
        return self.data[offset:offset + size]

    def read(self, layout, offset):
        return struct.unpack(layout, self.take(offset, struct.calcsize(layout)))

    def file_offset(self, rva):
        for virtual_size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return rva - address + raw
        raise VersionError("address 0x%X lies in no section" % rva)

    def first_entry(self, directory, wanted=None):
        """The target of the entry with the wanted id, or of the first entry."""
        named, numbered = self.read("<12xHH", directory)
        for i in range(named + numbered):
            ident, target = self.read("<II", directory + 16 + 8 * i)
            if wanted is None or (not ident & SUBDIRECTORY and ident == wanted):
                return target
        return None

    def version_resource(self):
        if self.resources == 0:
            raise VersionError("the program has no resources, so no version resource")
        try:
            root = self.file_offset(self.resources)
        except VersionError:
            raise VersionError("the program's resource table lies outside it, so it has no version resource")
        target = self.first_entry(root, RT_VERSION)
        # Type, then name, then language: the first of each.
        for _ in range(2):
            if target is None or not target & SUBDIRECTORY:
                break
            target = self.first_entry(root + (target & ~SUBDIRECTORY))
        if target is None or target & SUBDIRECTORY:
            raise VersionError("the program has no version resource")
        address, size = self.read("<II", root + target)
        return self.take(self.file_offset(address), size)


def file_version(path):
    """The four numbers of the program's fixed file version, as a tuple."""
    with open(path, "rb") as file:
        info = file.read()
    block = PeImage(info).version_resource()
    # VS_VERSIONINFO: length, value length, type, the key "VS_VERSION_INFO" in UTF-16 with its
    # terminator, padding to four bytes, then the fixed part.
    if len(block) < 6:
        raise VersionError("the version resource is cut short")
    value_length = struct.unpack_from("<H", block, 2)[0]
    key = "VS_VERSION_INFO\0".encode("utf-16-le")
    if block[6:6 + len(key)] != key:
        raise VersionError("the version resource does not start with VS_VERSION_INFO")
    fixed = (6 + len(key) + 3) & ~3
    if value_length < 52 or len(block) < fixed + 52:
        raise VersionError("the version resource has no fixed file information")
    signature, _, most, least = struct.unpack_from("<IIII", block, fixed)
    if signature != FIXED_FILE_INFO_SIGNATURE:
        raise VersionError("the version resource's fixed file information has a wrong signature")
    return (most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF)
