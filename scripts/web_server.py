#!/usr/bin/env python3
"""Serves the built page as a web host should: HTTP/1.1 with kept-alive connections, each file
in the encoding the browser accepts from the compressed copies the build wrote beside it
(Brotli, then gzip), a year's cache lifetime for the files whose names carry their content's
hash and a check with the server each time for the others, and 304 answers to those checks.

    scripts/web_server.py [--port PORT] [--log FILE] DIR

Listens on 127.0.0.1 only, on PORT (0, the default: a free port). The port is printed on the
first line of standard output. --log appends one JSON line per answer (path, status, encoding
and the bytes sent, headers included) to FILE, for the browser test's figures.
"""

import argparse
import email.utils
import http.server
import json
import os
import re
import sys
import threading
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json', '.json': 'application/json',
    '.png': 'image/png', '.svg': 'image/svg+xml', '.ico': 'image/x-icon',
    '.txt': 'text/plain; charset=utf-8',
}
# A published name with a content hash: lanefire.0123456789ab.wasm.
HASHED = re.compile(r'\.[0-9a-f]{12}\.[a-z]+$')
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))
IMMUTABLE = 'public, max-age=31536000, immutable'


class Counter:
    """The connection's writer, counting what goes out."""

    def __init__(self, writer):
        self._writer = writer
        self.sent = 0

    def write(self, data):
        self.sent += len(data)
        return self._writer.write(data)

    def flush(self):
        return self._writer.flush()

    def __getattr__(self, name):
        return getattr(self._writer, name)


class PageHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    server_version = 'lanefire'
    sys_version = ''
    root = '.'
    log_file = None
    log_lock = threading.Lock()

    def setup(self):
        super().setup()
        self.wfile = Counter(self.wfile)

    def handle_one_request(self):
        before = self.wfile.sent
        self.answer = None
        super().handle_one_request()
        if self.answer and self.log_file:
            path, status, encoding = self.answer
            line = json.dumps({'path': path, 'status': status, 'encoding': encoding,
                               'bytes': self.wfile.sent - before})
            with self.log_lock, open(self.log_file, 'a') as f:
                f.write(line + '\n')

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.do_GET(body=False)

    def do_GET(self, body=True):
        path = urllib.parse.unquote(self.path.split('?', 1)[0].split('#', 1)[0])
        local = self.local_path(path)
        if local is None:
            return self.fail(404, path)
        accepted = self.accepted_encodings()
        encoding, served = None, local
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(local + suffix):
                encoding, served = name, local + suffix
                break
        stat = os.stat(served)
        tag = '"%x-%x%s"' % (int(stat.st_mtime_ns), stat.st_size,
                             '-' + encoding if encoding else '')
        hashed = bool(HASHED.search(local))
        headers = [('Content-Type', TYPES.get(os.path.splitext(local)[1],
                                              'application/octet-stream')),
                   ('Cache-Control', IMMUTABLE if hashed else 'no-cache'),
                   ('ETag', tag),
                   ('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True)),
                   ('Vary', 'Accept-Encoding')]
        if tag in [t.strip() for t in self.headers.get('If-None-Match', '').split(',')]:
            self.send_response(304)
            for header in headers[1:]:
                self.send_header(*header)
            self.send_header('Content-Length', '0')
            self.end_headers()
            self.answer = (path, 304, encoding)
            return
        with open(served, 'rb') as f:
            data = f.read()
        self.send_response(200)
        for header in headers:
            self.send_header(*header)
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        if body:
            self.wfile.write(data)
        self.answer = (path, 200, encoding)

    def local_path(self, path):
        """The page's file for a path, or None: no way out of the folder, no compressed copy
        asked for by its own name, no folder but the page's index."""
        parts = [p for p in path.split('/') if p]
        if any(p in ('.', '..') or '\\' in p for p in parts):
            return None
        local = os.path.join(self.root, *parts)
        if os.path.isdir(local):
            local = os.path.join(local, 'index.html')
        if local.endswith(('.br', '.gz')) or not os.path.isfile(local):
            return None
        real = os.path.realpath(local)
        return real if real.startswith(os.path.realpath(self.root) + os.sep) else None

    def accepted_encodings(self):
        accepted = set()
        for item in self.headers.get('Accept-Encoding', '').split(','):
            name, _, quality = item.strip().partition(';')
            if quality.strip().replace(' ', '') in ('q=0', 'q=0.0', 'q=0.00', 'q=0.000'):
                continue
            accepted.add(name.strip().lower())
        return accepted

    def fail(self, status, path):
        body = b'not found\n'
        self.send_response(status)
        self.send_header('Content-Type', 'text/plain; charset=utf-8')
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        if self.command != 'HEAD':
            self.wfile.write(body)
        self.answer = (path, status, None)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--log', help='append a JSON line per answer to this file')
    parser.add_argument('root')
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.root, 'index.html')):
        print('lanefire: %s holds no built page (run scripts/web)' % options.root,
              file=sys.stderr)
        return 2
    PageHandler.root = os.path.abspath(options.root)
    PageHandler.log_file = options.log
    server = http.server.ThreadingHTTPServer(('127.0.0.1', options.port), PageHandler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
