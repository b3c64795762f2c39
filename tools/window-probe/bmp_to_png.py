"""Converts an uncompressed 24- or 32-bit BMP file, as WindowProbe saves it, to a PNG file.

usage: bmp_to_png.py BMP PNG

Standard library only, so that a screenshot needs no image package.
"""
import struct
import sys
import zlib

BI_RGB = 0


class BitmapError(Exception):
    pass


def read_bmp(data):
    """(width, height, rows of RGB bytes from the top) of a BMP file's bytes."""
    if len(data) < 54 or data[:2] != b"BM":
        raise BitmapError("not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if planes != 1 or bits not in (24, 32) or compression != BI_RGB:
        raise BitmapError("only uncompressed 24- and 32-bit BMP files are read")
    if width <= 0 or height == 0 or width > 32768 or abs(height) > 32768:
        raise BitmapError("implausible size %d x %d" % (width, height))
    pixel_size = bits // 8
    stride = (width * pixel_size + 3) // 4 * 4
    if offset + stride * abs(height) > len(data):
        raise BitmapError("the file ends inside its pixels")
    rows = []
    for row in range(abs(height)):
        # Rows run bottom-up unless the height is negative.
        stored = abs(height) - 1 - row if height > 0 else row
        start = offset + stored * stride
        line = data[start:start + width * pixel_size]
        rgb = bytearray(width * 3)
        rgb[0::3] = line[2::pixel_size]
        rgb[1::3] = line[1::pixel_size]
        rgb[2::3] = line[0::pixel_size]
        rows.append(bytes(rgb))
    return width, abs(height), rows


def png_chunk(kind, payload):
    return (struct.pack(">I", len(payload)) + kind + payload
            + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF))


def write_png(width, height, rows):
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    raw = b"".join(b"\0" + row for row in rows)  # filter type 0 on every row
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[0], "rb") as file:
        data = file.read()
    try:
        width, height, rows = read_bmp(data)
    except BitmapError as error:
        print("bmp_to_png: %s: %s" % (argv[0], error), file=sys.stderr)
        return 1
    with open(argv[1], "wb") as file:
        file.write(write_png(width, height, rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
