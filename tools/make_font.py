#!/usr/bin/env python3
"""Writes src/graphics/font_data.cpp, Korvel's 8x8 font, from a Linux console font.

Usage: python3 tools/make_font.py > src/graphics/font_data.cpp

Needs the Debian packages console-setup-linux, which installs the main
source font /usr/share/consolefonts/Uni2-VGA8.psf.gz (PSF1, 512 glyphs of
8x8 with a Unicode table), and console-data, which installs the PC's own
font, /usr/share/consolefonts/cp865-8x8.psf.gz (PSF1, 256 glyphs of 8x8 in
code page order, no Unicode table). Both are the same VGA 8x8 face, with
two-pixel strokes, the bold look the games' text expects. Debian's
copyright files state: "All console fonts are public domain by nature."

Uni2-VGA8 draws several letters of code page 437's upper half (Greek
letters, double box lines) with the glyph of a neighbour, so the accented
and Greek letters and the signs of 128..175 and 224..239 come from the PC
font by their code. Its code page 865 differs from 437 in three codes
(155, 157, 175: the Nordic letters and the currency sign), which come from
Uni2-VGA8 by their Unicode character.

Every character code 0..255 is given a Unicode character: the PC pictographs
of code page 437 for 1..31, ASCII for 32..126 and code page 437, the PC's
own character set, for 128..255 (accented letters, box drawing and shading,
Greek letters and mathematical signs). A second table holds the Cyrillic
letters of code page 866 for 128..175 and 224..239, the codes where the two
code pages differ, for Russian translations; the box drawing of 176..223 is
the same in both. Each glyph is found through the font's Unicode table. The
few glyphs the interpreter relies on bit for bit (cursor squares, blanks,
the solid block, "A") and the ones this font lacks come from OVERRIDES.
"""

import gzip
import struct
import sys

DEFAULT_FONT = "/usr/share/consolefonts/Uni2-VGA8.psf.gz"
PC_FONT = "/usr/share/consolefonts/cp865-8x8.psf.gz"
# Codes where the PC font's code page 865 is not code page 437.
NOT_CP437 = {155, 157, 175}
PSF1_MAGIC = b"\x36\x04"
PSF1_MODE_512 = 0x01
PSF1_MODE_HAS_TABLE = 0x02
PSF1_SEPARATOR = 0xFFFF
PSF1_SEQUENCE_START = 0xFFFE
GLYPH_HEIGHT = 8

# Code page 437's pictographs for the control codes 1..31.
PICTOGRAPHS = [
    0x263A,  # 1 white smiling face (overridden)
    0x263B,  # 2 black smiling face (overridden)
    0x2665,  # 3 heart (overridden)
    0x2666,  # 4 diamond
    0x2663,  # 5 club
    0x2660,  # 6 spade
    0x2022,  # 7 bullet
    0x25D8,  # 8 inverse bullet
    0x25CB,  # 9 white circle
    0x25D9,  # 10 inverse white circle (overridden)
    0x2642,  # 11 male sign
    0x2640,  # 12 female sign
    0x266A,  # 13 eighth note
    0x266B,  # 14 beamed eighth notes
    0x263C,  # 15 sun
    0x25BA,  # 16 right-pointing pointer
    0x25C4,  # 17 left-pointing pointer
    0x2195,  # 18 up down arrow
    0x203C,  # 19 double exclamation mark
    0x00B6,  # 20 pilcrow
    0x00A7,  # 21 section sign
    0x25AC,  # 22 black rectangle
    0x21A8,  # 23 up down arrow with base
    0x2191,  # 24 up arrow
    0x2193,  # 25 down arrow
    0x2192,  # 26 right arrow
    0x2190,  # 27 left arrow
    0x221F,  # 28 right angle
    0x2194,  # 29 left right arrow
    0x25B2,  # 30 up-pointing triangle
    0x25BC,  # 31 down-pointing triangle
]

# Characters the font lacks, drawn with a close relative it has.
SUBSTITUTES = {
    0x25BA: 0x25B6,  # right-pointing pointer: right-pointing triangle
    0x25C4: 0x25C0,  # left-pointing pointer: left-pointing triangle
}

# Glyphs fixed bit for bit, by character code.
OVERRIDES = {
    0: [0x00] * 8,                                                # NUL: blank
    1: [0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E],          # hollow square (cursor)
    2: [0x7E] * 8,                                                # filled square (cursor)
    3: [0x00] * 8,                                                # blank (cursor off)
    10: [0x00] * 8,                                               # blank: line feed
    65: [0x7C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00],         # "A"
    127: [0xFF] * 8,                                              # solid block
    240: [0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0x00],        # three bars: not in the font
}


def read_psf1_glyphs(path):
    """Returns (data, mode, glyphs): the file, its mode byte and its bitmaps."""
    data = gzip.open(path).read()
    if data[:2] != PSF1_MAGIC or data[3] != GLYPH_HEIGHT:
        sys.exit(f"{path}: not a PSF1 font of 8-pixel glyphs")
    mode = data[2]
    count = 512 if mode & PSF1_MODE_512 else 256
    return data, mode, [data[4 + i * 8:12 + i * 8] for i in range(count)]


def read_psf1(path):
    """Returns (glyphs, table): the glyph bitmaps and Unicode -> glyph index."""
    data, mode, glyphs = read_psf1_glyphs(path)
    if not mode & PSF1_MODE_HAS_TABLE:
        sys.exit(f"{path}: the font has no Unicode table")
    count = len(glyphs)
    table = {}
    offset = 4 + count * 8
    for index in range(count):
        while True:
            (code,) = struct.unpack_from("<H", data, offset)
            offset += 2
            if code == PSF1_SEPARATOR:
                break
            if code != PSF1_SEQUENCE_START:
                table.setdefault(code, index)
    return glyphs, table


# The codes where code page 866 has its Cyrillic letters.
CYRILLIC_CODES = list(range(128, 176)) + list(range(224, 240))


def unicode_of(code):
    if code < 32:
        return PICTOGRAPHS[code - 1]
    if code < 128:
        return code
    if code == 252:
        return 0x00A9  # circled C where code page 437 has superscript n
    return ord(bytes([code]).decode("cp437"))


def from_pc_font(code):
    return (128 <= code < 176 or 224 <= code < 240) and code not in NOT_CP437


def glyph_of(code, glyphs, table, pc_glyphs):
    if code in OVERRIDES:
        return OVERRIDES[code], "fixed"
    if from_pc_font(code):
        return list(pc_glyphs[code]), f"U+{unicode_of(code):04X} (PC font)"
    return glyph_of_char(unicode_of(code), code, glyphs, table)


# Uni2-VGA8 draws this Cyrillic capital with a box-drawing glyph; it has
# the shape of the Greek capital the PC font has at the code given.
CYRILLIC_FROM_PC = {0x0413: 226}  # GHE drawn as GAMMA


def cyrillic_glyph_of(code, glyphs, table, pc_glyphs):
    char = ord(bytes([code]).decode("cp866"))
    if char in CYRILLIC_FROM_PC:
        return list(pc_glyphs[CYRILLIC_FROM_PC[char]]), f"U+{char:04X} (PC font)"
    return glyph_of_char(char, code, glyphs, table)


def glyph_of_char(char, code, glyphs, table):
    char = SUBSTITUTES.get(char, char)
    if char not in table:
        sys.exit(f"character code {code}: the font has no glyph for U+{char:04X}")
    return list(glyphs[table[char]]), f"U+{char:04X}"


def write_row(out, rows, source, code):
    bytes_text = ", ".join(f"0x{b:02X}" for b in rows)
    out.write(f"    {{{bytes_text}}},  // {code} {source}\n")


def emit(path, glyphs, table, pc_glyphs):
    out = sys.stdout
    out.write("// Korvel's 8x8 font, generated by tools/make_font.py; do not edit by hand.\n")
    out.write("// Regenerate (needs the Debian packages console-setup-linux and console-data):\n")
    out.write("//   python3 tools/make_font.py > src/graphics/font_data.cpp\n")
    out.write(f"// Sources: {path.rsplit('/', 1)[-1]} from console-setup-linux and {PC_FONT.rsplit('/', 1)[-1]}\n")
    out.write("// from console-data, whose Debian copyright files state: \"All console\n")
    out.write("// fonts are public domain by nature.\"\n")
    out.write("// Row comments: character code, then the Unicode character drawn.\n")
    out.write('#include "graphics/font.h"\n\nnamespace korvel {\n\n')
    out.write("const std::array<glyph_rows, 256> font_8x8 = {{\n")
    for code in range(256):
        write_row(out, *glyph_of(code, glyphs, table, pc_glyphs), code)
    out.write("}};\n\n")
    out.write("const std::array<glyph_rows, 64> font_cp866_letters = {{\n")
    for code in CYRILLIC_CODES:
        write_row(out, *cyrillic_glyph_of(code, glyphs, table, pc_glyphs), code)
    out.write("}};\n\n}  // namespace korvel\n")


def main():
    glyphs, table = read_psf1(DEFAULT_FONT)
    _, _, pc_glyphs = read_psf1_glyphs(PC_FONT)
    emit(DEFAULT_FONT, glyphs, table, pc_glyphs)


if __name__ == "__main__":
    main()
