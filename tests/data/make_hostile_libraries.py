#!/usr/bin/env python3
"""Writes the hostile libraries of tests/data/library/hostile/ and the
animation-shape files of tests/data/vpa/ (run from tests/data/).

Each library is a sound one but for one thing a reader must not trust; the
reader opens each with a clear message or a sound document, in bounded time
and memory."""
import os
import struct
import zipfile
import zlib

LIB = 'library/hostile'
XML = 'library/xml'
VPA = 'vpa'


def entry(name):
    """An entry dated the same in every run, so that the files only change with the script."""
    info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png(width, height, rgba=(255, 255, 255, 255), declared=None):
    """A truecolour-with-alpha PNG of one colour; `declared` overrides the header's size."""
    row = b'\x00' + bytes(rgba) * width
    idat = zlib.compress(row * height, 9)
    w, h = declared or (width, height)
    ihdr = struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', idat) + chunk(b'IEND', b'')


IMAGE = '<IMAGE WIDTH="8" HEIGHT="8" FRAMES="1" INDEX="0" IMPORT_OPTION="FULLCOLOUR" MAX_RADIUS="4.00000000" URL="dot.png"/>'


def emitter(name='Spark', extra='', body=''):
    return ('<PARTICLE HANDLE_X="0" HANDLE_Y="0" BLENDMODE="4" LAYER="0" NAME="%s" ANIMATION_DIRECTION="1"%s>'
            '<SHAPE_INDEX>0</SHAPE_INDEX>'
            '<LIFE VALUE="1000.00000" FRAME="0.00000000"/>'
            '<AMOUNT VALUE="10.0000000" FRAME="0.00000000"/>'
            '<BASE_SIZE_X VALUE="16.0000000" FRAME="0.00000000"/>'
            '<ALPHA_OVERTIME VALUE="1.00000000" FRAME="0.00000000"/>%s</PARTICLE>' % (name, extra, body))


def effect(name='Fire', body=None):
    if body is None:
        body = emitter()
    return ('<EFFECT TYPE="0" NAME="%s"><ANIMATION_PROPERTIES FRAMES="32"/>'
            '<AMOUNT VALUE="1.00000000" FRAME="0.00000000"/><LIFE VALUE="1.00000000" FRAME="0.00000000"/>'
            '<SIZEX VALUE="1.00000000" FRAME="0.00000000"/><SIZEY VALUE="1.00000000" FRAME="0.00000000"/>'
            '<ALPHA VALUE="1.00000000" FRAME="0.00000000"/>%s</EFFECT>' % (name, body))


def data_xml(effects=None, shapes=IMAGE, prolog=''):
    if effects is None:
        effects = effect()
    return ('<?xml version="1.0" encoding="ISO-8859-1"?>\n%s<EFFECTS>%s<SHAPES>%s</SHAPES></EFFECTS>\n'
            % (prolog, effects, shapes)).encode('latin-1')


def library(name, xml=None, entries=None, icons=None):
    """Writes a library: the dot shape, data.xml and, when given, ICONS."""
    path = os.path.join(LIB, name)
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name_, data in (entries if entries is not None else [('dot.png', png(8, 8))]):
            z.writestr(entry(name_), data)
        z.writestr(entry('data.xml'), xml if xml is not None else data_xml())
        if icons is not None:
            z.writestr(entry('ICONS'), icons)
    return path


def patch_sizes(path, entry, size):
    """Makes the entry's local and central headers declare another uncompressed size."""
    b = bytearray(open(path, 'rb').read())
    name = entry.encode()
    for sig, name_at, size_at in ((b'PK\x03\x04', 26, 22), (b'PK\x01\x02', 28, 24)):
        pos = b.find(sig)
        while pos >= 0:
            n = struct.unpack('<H', b[pos + name_at:pos + name_at + 2])[0]
            start = pos + name_at + (4 if sig == b'PK\x03\x04' else 18)
            if b[start:start + n] == name:
                b[pos + size_at:pos + size_at + 4] = struct.pack('<I', size)
            pos = b.find(sig, pos + 4)
    open(path, 'wb').write(bytes(b))


def nested(depth):
    inner = ''
    for i in range(depth):
        inner = effect('L%d' % i, emitter('E%d' % i, body=inner))
    return inner


def main():
    os.makedirs(LIB, exist_ok=True)
    os.makedirs(XML, exist_ok=True)
    os.makedirs(VPA, exist_ok=True)

    # A sound library, the base of the rest (and a fuzzing seed).
    library('sound.eff', icons=struct.pack('<i', 0))
    # Icon records whose length runs far past the entry, or is negative.
    library('icons_length_7fffffff.eff', icons=struct.pack('<i', 0x7FFFFFFF) + b'\x89PNG')
    library('icons_length_negative.eff', icons=struct.pack('<i', -5) + png(16, 16))
    # Frame counts and sizes a sheet cannot hold.
    library('frames_minus_1.eff', data_xml(shapes=IMAGE.replace('FRAMES="1"', 'FRAMES="-1"')))
    library('frames_2147483647.eff', data_xml(shapes=IMAGE.replace('FRAMES="1"', 'FRAMES="2147483647"')))
    library('frame_width_nan.eff', data_xml(shapes=IMAGE.replace('WIDTH="8"', 'WIDTH="nan"', 1)))
    # A layer the manager has no list for.
    library('layer_99.eff', data_xml(effect(body=emitter().replace('LAYER="0"', 'LAYER="99"'))))
    # Sub-effects 200 levels deep.
    library('nesting_200.eff', data_xml(nested(200)))
    # Entities: an external one, and one that doubles eight times per level.
    library('external_entity.eff', data_xml(
        effect('&x;'), prolog='<!DOCTYPE EFFECTS [<!ENTITY x SYSTEM "file:///etc/passwd">]>\n'))
    laughs = '<!ENTITY a "aaaaaaaaaa">' + ''.join(
        '<!ENTITY %s "%s">' % (chr(98 + i), ('&%s;' % chr(97 + i)) * 8) for i in range(8))
    library('entity_expansion.eff', data_xml(effect('&i;'), prolog='<!DOCTYPE EFFECTS [%s]>\n' % laughs))
    # A data.xml that inflates to 1 GB (and says so), and one that says it holds 1000 bytes.
    path = os.path.join(LIB, 'data_xml_1gb.eff')
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr(entry('dot.png'), png(8, 8))
        with z.open(entry('data.xml'), 'w') as f:
            f.write(b'<?xml version="1.0"?><EFFECTS>')
            block = b' ' * (1 << 20)
            for _ in range(1024):
                f.write(block)
            f.write(b'</EFFECTS>')
    path = os.path.join(LIB, 'data_xml_lies.eff')
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr(entry('dot.png'), png(8, 8))
        z.writestr(entry('data.xml'), b'<EFFECTS>' + b' ' * (64 << 20) + b'</EFFECTS>')
    patch_sizes(path, 'data.xml', 1000)
    # Half a million tiny elements: a tree of them would take far more than the file.
    library('elements_600000.eff', data_xml(effect(body='<LIFE/>' * 600000)))
    # 100 emitters whose particles live 1e9 ms: about 18 GB of tables if all compiled.
    long_life = emitter(body='<LIFE VALUE="1000000000" FRAME="0"/>' + ''.join(
        '<%s VALUE="1" FRAME="0"/><%s VALUE="0" FRAME="1"/>' % (g, g) for g in (
            'ALPHA_OVERTIME', 'VELOCITY_OVERTIME', 'WEIGHT_OVERTIME', 'SCALE_X_OVERTIME', 'SCALE_Y_OVERTIME',
            'SPIN_OVERTIME', 'RED_OVERTIME', 'GREEN_OVERTIME', 'BLUE_OVERTIME', 'DIRECTION',
            'DIRECTION_VARIATIONOT', 'FRAMERATE_OVERTIME', 'STRETCH_OVERTIME')))
    library('lives_1e9.eff', data_xml(''.join(effect('E%d' % i, long_life) for i in range(100))))
    # Pictures: a header claiming 65535 x 65535, a BMP where a PNG belongs, a missing entry.
    library('png_65535.eff', entries=[('dot.png', png(8, 8, declared=(65535, 65535)))])
    bmp = b'BM' + struct.pack('<IHHI', 70, 0, 0, 54) + struct.pack('<IiiHHIIiiII', 40, 2, 2, 1, 32, 0, 16, 0, 0, 0, 0) + b'\xff' * 16
    library('shape_is_bmp.eff', entries=[('dot.png', bmp)])
    library('shape_missing.eff', entries=[('other.png', png(8, 8))])
    # A data.xml whose CRC does not match.
    path = library('data_xml_crc.eff')
    b = bytearray(open(path, 'rb').read())
    at = b.find(b'data.xml') + len('data.xml') + 40
    b[at] ^= 0xFF
    open(path, 'wb').write(bytes(b))

    # The small libraries' "data.xml" on their own: seeds for fuzzing the reader of it.
    for name in sorted(os.listdir(LIB)):
        if os.path.getsize(os.path.join(LIB, name)) > 8192:
            continue
        try:
            with zipfile.ZipFile(os.path.join(LIB, name)) as z:
                xml = z.read('data.xml')
        except (zipfile.BadZipFile, KeyError, zlib.error):
            continue
        if len(xml) <= 65536:
            with open(os.path.join(XML, name.replace('.eff', '.xml')), 'wb') as f:
                f.write(xml)

    def vpa(name, w, h, n, body, length=None):
        with open(os.path.join(VPA, name), 'wb') as f:
            f.write(struct.pack('<iiii', w, h, n, len(body) if length is None else length) + body)

    sheet = png(32, 8, (255, 128, 0, 255))
    vpa('four_frames.vpa', 8, 8, 4, sheet)
    vpa('length_zero.vpa', 8, 8, 4, sheet, 0)
    vpa('length_past_end.vpa', 8, 8, 4, sheet, len(sheet) + 1)
    vpa('length_negative.vpa', 8, 8, 4, sheet, -1)
    vpa('frames_minus_1.vpa', 8, 8, -1, sheet)
    vpa('frames_too_many.vpa', 8, 8, 5, sheet)
    vpa('frame_width_0.vpa', 0, 8, 4, sheet)
    vpa('bmp_inside.vpa', 2, 2, 1, bmp)
    vpa('png_65535.vpa', 8, 8, 1, png(8, 8, declared=(65535, 65535)))
    with open(os.path.join(VPA, 'header_only.vpa'), 'wb') as f:
        f.write(struct.pack('<iii', 8, 8, 1))


if __name__ == '__main__':
    main()
