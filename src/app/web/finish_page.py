#!/usr/bin/env python3
"""Makes the published page from what emscripten linked: every file of the game and every icon
gets the hash of its content in its name, the page's own files (index.html, the manifest and
the service worker) name them so, and each file that compresses is written beside itself
gzipped and in Brotli for the server to send as it is.

    finish_page.py --linked DIR --web DIR --icons DIR --out DIR

--linked holds lanefire.js, lanefire.wasm and lanefire.data; --web the page's templates; --icons
the shipped icons. In the templates {{NAME}} is the published name of the file NAME (a file of
the game, or icons/FILE), {{files}} the game's files by the names it asks for, {{version}} the
build's version and {{precache}} the files a visit needs, which the service worker keeps. The
folder --out is the page and nothing else: files of an older build are removed.
"""

import argparse
import gzip
import hashlib
import json
import os
import re
import sys

GAME = ['lanefire.js', 'lanefire.wasm', 'lanefire.data']
# The icons a visit itself shows (the tab's icon); the others are the browser's to fetch when
# it installs the page.
VISIT_ICONS = ['icons/lanefire-16.png', 'icons/lanefire-32.png']
TEMPLATES = ['manifest.webmanifest', 'index.html', 'sw.js']
# Already compressed: sent as they are.
STORED = ('.png',)
PLACEHOLDER = re.compile(r'\{\{([^{}]+)\}\}')


def content_hash(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return '%s.%s%s' % (stem, content_hash(data), ext)


def fill(template, names, extra, source):
    def one(match):
        key = match.group(1)
        if key in extra:
            return extra[key]
        if key not in names:
            raise SystemExit('finish_page: %s names %s, which the page does not have' %
                             (source, key))
        return names[key]
    return PLACEHOLDER.sub(one, template)


def compressed(name, data):
    """The encodings worth sending for a file: {'br': bytes, 'gzip': bytes}, or none."""
    if name.endswith(STORED):
        return {}
    import brotli
    out = {'br': brotli.compress(data, quality=11),
           'gzip': gzip.compress(data, compresslevel=9, mtime=0)}
    return {k: v for k, v in out.items() if len(v) < 0.95 * len(data)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    for flag in ('--linked', '--web', '--icons', '--out'):
        parser.add_argument(flag, required=True)
    options = parser.parse_args()
    try:
        import brotli  # noqa: F401
    except ImportError:
        print('finish_page: Brotli is missing (apt-get install python3-brotli)', file=sys.stderr)
        return 1

    page = {}   # published name -> bytes
    names = {}  # source name -> published name
    for name in GAME:
        with open(os.path.join(options.linked, name), 'rb') as f:
            data = f.read()
        names[name] = hashed_name(name, data)
        page[names[name]] = data
    for name in sorted(os.listdir(options.icons)):
        with open(os.path.join(options.icons, name), 'rb') as f:
            data = f.read()
        names['icons/' + name] = 'icons/' + hashed_name(name, data)
        page[names['icons/' + name]] = data

    templates = {}
    for name in TEMPLATES:
        with open(os.path.join(options.web, name), encoding='utf-8') as f:
            templates[name] = f.read()
    # Only what the manifest and the page name is published.
    used = set()
    for name, text in templates.items():
        used.update(PLACEHOLDER.findall(text))
    page = {n: d for n, d in page.items() if n in {names.get(u) for u in used} or
            n in {names[g] for g in GAME}}

    files = json.dumps({g: names[g] for g in GAME if g != 'lanefire.js'})
    page['manifest.webmanifest'] = fill(templates['manifest.webmanifest'], names, {},
                                        'manifest.webmanifest').encode()
    page['index.html'] = fill(templates['index.html'], names, {'files': files},
                              'index.html').encode()
    # The page under the manifest's start_url, where an installed copy starts.
    precache = ['./', 'manifest.webmanifest'] + [names[n] for n in GAME + VISIT_ICONS]
    version = content_hash(b''.join(n.encode() + hashlib.sha256(page[n]).digest()
                                    for n in sorted(page)))
    page['sw.js'] = fill(templates['sw.js'], names,
                         {'version': version, 'precache': json.dumps(precache)},
                         'sw.js').encode()

    written = set()
    for name, data in page.items():
        variants = {name: data}
        for encoding, packed in compressed(name, data).items():
            variants[name + ('.br' if encoding == 'br' else '.gz')] = packed
        for path, body in variants.items():
            target = os.path.join(options.out, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target + '.part', 'wb') as f:
                f.write(body)
            os.replace(target + '.part', target)
            written.add(os.path.normpath(target))
    for folder, _, files_here in os.walk(options.out, topdown=False):
        for name in files_here:
            path = os.path.normpath(os.path.join(folder, name))
            if path not in written:
                os.remove(path)
        if folder != options.out and not os.listdir(folder):
            os.rmdir(folder)
    raw = sum(len(page[n]) for n in page)
    print('finish_page: build %s, %d files, %.0f KiB' % (version, len(page), raw / 1024))
    return 0


if __name__ == '__main__':
    sys.exit(main())
