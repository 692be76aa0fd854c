#!/usr/bin/env python3
"""Writes the hostile pictures of tests/data/images/hostile/ (run from tests/data/).

Each one crashed the image library or made it allocate gigabytes before the
image gate existed; the gate must refuse every one from its header."""
import os
import struct
import zlib

OUT = 'images/hostile'


def write(name, data):
    with open(os.path.join(OUT, name), 'wb') as f:
        f.write(data)


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png(width, height, depth, colour, idat):
    ihdr = struct.pack('>IIBBBBB', width, height, depth, colour, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', idat) + chunk(b'IEND', b'')


def tga(kind, depth, width, height, body):
    return struct.pack('<BBBHHBHHHHBB', 0, 0, kind, 0, 0, 0, 0, 0, width, height, depth, 0) + body


def segment(marker, data):
    return bytes([0xFF, marker]) + struct.pack('>H', len(data) + 2) + data


def jpeg_scans(path):
    """Splits a JPEG into (head, [(tables, scan)], tail)."""
    b = open(path, 'rb').read()
    pos, pieces = 2, []
    while b[pos + 1] != 0xD9:
        length = struct.unpack('>H', b[pos + 2:pos + 4])[0]
        end = pos + 2 + length
        if b[pos + 1] == 0xDA:
            while True:
                end = b.index(b'\xff', end)
                if b[end + 1] != 0 and not 0xD0 <= b[end + 1] <= 0xD7:
                    break
                end += 2
        pieces.append((b[pos + 1], b[pos:end]))
        pos = end
    return b, pieces


os.makedirs(OUT, exist_ok=True)

# XPM: a colour name longer than the reader's message buffer smashes its stack.
write('xpm_colour_name.xpm',
      ('/* XPM */\nstatic char *x[] = {\n"1 1 1 1",\n"a c ' + 'z' * 330 + '",\n"a"\n};\n').encode())
# XPM: a row shorter than the width is read past its end.
write('xpm_short_row.xpm', b'/* XPM */{"9 1 1 1","a c #000","a"}')
# XPM: 60000 x 60000 allocates 3.6 GB.
write('xpm_60000.xpm', b'/* XPM */{"60000 60000 1 1","a c #000","a"}')

# TGA headers of 65535 x 65535: the reader allocates from the header alone.
write('tga_65535_rgba.tga', tga(2, 32, 65535, 65535, b'\0' * 9))
write('tga_65535_rle.tga', tga(10, 24, 65535, 65535, bytes([0xFF, 1, 2, 3])))

# PNG declaring 65535 x 65535 with a few bytes of data.
write('png_65535.png', png(65535, 65535, 8, 6, zlib.compress(b'\0' * 4, 9)))
# A whole, valid 20000 x 20000 PNG of 1 bit per pixel (50 KB compressed).
packer = zlib.compressobj(9)
rows = b''.join(packer.compress(b'\0' * 2501) for _ in range(20000)) + packer.flush()
write('png_20000.png', png(20000, 20000, 1, 0, rows))

# BMP of 100000 x 100000 at 24 bits.
write('bmp_100000.bmp', b'BM' + struct.pack('<IHHI', 54, 0, 0, 54) +
      struct.pack('<IiiHHIIiiII', 40, 100000, 100000, 1, 24, 0, 0, 0, 0, 0, 0))

# JPEG frame of 65500 x 65500.
frame = segment(0xC0, struct.pack('>BHHB', 8, 65500, 65500, 3) + bytes([1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1]))
scan = segment(0xDA, bytes([3, 1, 0, 2, 0x11, 3, 0x11, 0, 63, 0]))
write('jpeg_65500.jpg', b'\xff\xd8' + frame + scan + b'\0' * 8 + b'\xff\xd9')

# Progressive JPEG whose luminance scan is repeated 600 times: every scan is
# another pass over the whole picture (8000 of them on a 4096 x 4096 picture
# take the decoder 11 s).
whole, pieces = jpeg_scans('images/progressive.jpg')
index = next(i for i, (m, data) in enumerate(pieces) if m == 0xDA and data[4:10] == bytes.fromhex('010100063f02'))
repeat = pieces[index - 1][1] + pieces[index][1]
write('jpeg_600_scans.jpg', b'\xff\xd8' + b''.join(d for _, d in pieces) + repeat * 600 + b'\xff\xd9')

write('empty.png', b'')
# A folder named like a picture.
os.makedirs(os.path.join(OUT, 'folder.png'), exist_ok=True)
write(os.path.join('folder.png', 'keep'), b'')
