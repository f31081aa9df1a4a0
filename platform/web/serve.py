#!/usr/bin/env python3
"""Serves the web build's site folder (build/web/site) for trying the game in a browser.

    serve.py [--host ADDR] [--port PORT] [--directory DIR] [--quiet]

ADDR defaults to 127.0.0.1 (this machine only); 0.0.0.0 lets a phone on the same network in
(the addresses to type are printed). PORT defaults to 8090; 0 picks a free one. The first
line printed is "serving http://ADDR:PORT/" with the port in use.

Each file goes out with its type (.wasm as application/wasm, so the browser compiles it while
it arrives; .webmanifest as application/manifest+json), and as its precompressed copy
(NAME.br or NAME.gz, made by build_site.py) when the browser accepts that encoding, with
"Vary: Accept-Encoding". Every answer says "Cache-Control: no-cache" with an ETag and a date,
so a browser asks again each time and gets a new build at once (a 304 otherwise). Only GET
and HEAD of files directly in the folder: no listings, no dot files, nothing outside it.
"""
import argparse
import email.utils
import http.server
import os
import socket
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon',
    '.txt': 'text/plain; charset=utf-8',
}


def accepted(header):
    """The content codings a browser accepts (q=0 means refused)."""
    out = set()
    for part in (header or '').split(','):
        bits = [b.strip() for b in part.split(';')]
        name = bits[0].lower()
        q = 1.0
        for b in bits[1:]:
            if b.startswith('q='):
                try:
                    q = float(b[2:])
                except ValueError:
                    q = 0
        if name and q > 0:
            out.add(name)
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = 'ovelspire-serve'
    sys_version = ''

    def version_string(self):
        return self.server_version
    root = '.'
    quiet = False

    def log_message(self, fmt, *args):
        if not self.quiet:
            sys.stderr.write('%s %s\n' % (self.address_string(), fmt % args))

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def file_for(self):
        path = self.path.split('?', 1)[0].split('#', 1)[0]
        if path == '/':
            path = '/index.html'
        name = path[1:]
        if not name or '/' in name or '\\' in name or name.startswith('.') or '%' in name:
            return None
        full = os.path.join(self.root, name)
        return full if os.path.isfile(full) else None

    def unchanged(self, etag, mtime):
        """The browser's copy is current: its ETag matches, or (without one) the file is no
        newer than its date."""
        tags = self.headers.get('If-None-Match')
        if tags is not None:
            return etag in [t.strip() for t in tags.split(',')] or tags.strip() == '*'
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                return mtime <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError, OverflowError):
                return False
        return False

    def answer(self, with_body):
        full = self.file_for()
        if not full:
            self.send_error(404)
            return
        encodings = accepted(self.headers.get('Accept-Encoding'))
        send, coding = full, None
        for name, ext in (('br', '.br'), ('gzip', '.gz')):
            if name in encodings and os.path.isfile(full + ext):
                send, coding = full + ext, name
                break
        st = os.stat(send)
        etag = '"%x-%x%s"' % (int(st.st_mtime_ns), st.st_size, '-' + coding if coding else '')
        if self.unchanged(etag, int(st.st_mtime)):
            self.send_response(304)
            self.send_header('ETag', etag)
            self.end_headers()
            return
        self.send_response(200)
        kind = TYPES.get(os.path.splitext(full)[1], 'application/octet-stream')
        self.send_header('Content-Type', kind)
        if coding:
            self.send_header('Content-Encoding', coding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(st.st_size))
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('ETag', etag)
        self.send_header('Last-Modified', email.utils.formatdate(st.st_mtime, usegmt=True))
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.end_headers()
        if with_body:
            with open(send, 'rb') as f:
                while True:
                    chunk = f.read(1 << 16)
                    if not chunk:
                        break
                    self.wfile.write(chunk)


def local_addresses():
    """This machine's addresses on its networks (for a phone to type), best effort: the host
    name's addresses and the one a datagram socket would leave from (connecting a datagram
    socket sends nothing; 192.0.2.1 is a documentation address)."""
    found = set()
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
            found.add(info[4][0])
    except OSError:
        pass
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(('192.0.2.1', 9))
            found.add(s.getsockname()[0])
    except OSError:
        pass
    return sorted(a for a in found if not a.startswith('127.') and a != '0.0.0.0')


def main():
    p = argparse.ArgumentParser(description='Serves the web build of Ovelspire.')
    p.add_argument('--host', default='127.0.0.1')
    p.add_argument('--port', type=int, default=8090)
    p.add_argument('--directory', default=os.path.join(os.path.dirname(__file__), '..', '..',
                                                       'build', 'web', 'site'))
    p.add_argument('--quiet', action='store_true', help='no line per request')
    a = p.parse_args()
    root = os.path.realpath(a.directory)
    if not os.path.isfile(os.path.join(root, 'index.html')):
        sys.exit('serve.py: no index.html in %s (build the web preset first)' % root)
    Handler.root = root
    Handler.quiet = a.quiet
    family = socket.AF_INET6 if ':' in a.host else socket.AF_INET
    http.server.ThreadingHTTPServer.address_family = family
    try:
        server = http.server.ThreadingHTTPServer((a.host, a.port), Handler)
    except OSError as e:
        sys.exit('serve.py: cannot listen on %s port %d: %s' % (a.host, a.port, e))
    port = server.server_address[1]
    shown = '[%s]' % a.host if family == socket.AF_INET6 else a.host
    print('serving http://%s:%d/' % (shown, port), flush=True)
    if a.host in ('0.0.0.0', '::'):
        for addr in local_addresses():
            print('  from a phone on this network: http://%s:%d/' % (addr, port), flush=True)
        print('  (offline play needs https, or this machine\'s own address)',
              flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == '__main__':
    main()
