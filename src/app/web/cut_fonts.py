#!/usr/bin/env python3
"""Cuts the interface's fonts for the browser build down to the characters the game can draw.

    cut_fonts.py --out DIR --font FONT... --text PATH...

Every character of the texts under each PATH (the game's sources, its data files and the
text catalogues: .cpp, .h, .json and .po files) is kept, with Latin-1 and the letters of the
languages the game is made for (Cyrillic, Polish, Turkish) whatever the texts hold today, so a
new text in a known language never falls back to a missing glyph. Each FONT is written to DIR
under its own name without its hinting and layout tables: the interface rasterises outlines
itself and uses neither. A font whose cut is unchanged is not written again, so the page is not
linked again for nothing.
"""

import argparse
import io
import os
import sys

TEXT_SUFFIXES = ('.cpp', '.h', '.json', '.po')

# Whatever the texts say: printable ASCII, Latin-1, the Cyrillic of Russian, Ukrainian and their
# neighbours, the letters Polish and Turkish add, and the punctuation of their typography.
ALWAYS = (set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | set(range(0x400, 0x460)) |
          {0x490, 0x491} | set(map(ord, 'ĄąĆćĘęŁłŃńŚśŹźŻżĞğİıŞş')) |
          set(map(ord, '–—‘’‚“”„•…‹›€№×−')) |
          {0xFFFD})  # what the interface draws for a character the font lacks

# Name records kept: the family and style names, and the copyright and licence the font's
# terms ask every copy to carry.
NAME_IDS = [0, 1, 2, 3, 4, 5, 6, 13, 14]


def characters_of(paths):
    """Every character of the text files under the paths (files or folders)."""
    found = set()
    for root in paths:
        files = [root] if os.path.isfile(root) else [
            os.path.join(folder, name) for folder, _, names in sorted(os.walk(root))
            for name in sorted(names) if name.endswith(TEXT_SUFFIXES)]
        for path in files:
            try:
                with open(path, encoding='utf-8') as f:
                    text = f.read()
            except UnicodeDecodeError as e:
                raise SystemExit('cut_fonts: %s is not UTF-8 (%s)' % (path, e))
            found.update(ord(c) for c in text if c.isprintable())
    return found


def cut(font_path, codepoints):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.glyph_names = False
    options.notdef_outline = True
    options.name_IDs = NAME_IDS
    options.name_languages = [0x409]
    options.drop_tables += ['GSUB', 'GPOS', 'GDEF', 'kern', 'FFTM', 'DSIG', 'BASE', 'JSTF',
                            'MATH']
    font = TTFont(font_path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codepoints)
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue(), len(font.getGlyphOrder())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--out', required=True)
    parser.add_argument('--font', action='append', required=True)
    parser.add_argument('--text', action='append', default=[])
    options = parser.parse_args()
    try:
        import fontTools  # noqa: F401
    except ImportError:
        print('cut_fonts: fontTools is missing (apt-get install python3-fonttools)',
              file=sys.stderr)
        return 1
    codepoints = ALWAYS | characters_of(options.text)
    os.makedirs(options.out, exist_ok=True)
    for font in options.font:
        data, glyphs = cut(font, codepoints)
        target = os.path.join(options.out, os.path.basename(font))
        old = None
        if os.path.exists(target):
            with open(target, 'rb') as f:
                old = f.read()
        if old != data:
            with open(target + '.part', 'wb') as f:
                f.write(data)
            os.replace(target + '.part', target)
        print('cut_fonts: %s cut to %d glyphs: %d KB of %d KB' %
              (os.path.basename(font), glyphs, len(data) // 1024, os.path.getsize(font) // 1024))
    return 0


if __name__ == '__main__':
    sys.exit(main())
