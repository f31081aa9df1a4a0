#!/usr/bin/env python3
"""Finishes the web build's site folder after the game is linked (cmake/Web.cmake runs it).

    build_site.py SITE SW_TEMPLATE FAVICON_PNG...

1. favicon.ico: the given PNG pictures (16, 32, 48 pixels) in one icon file (PNG entries).
2. sw.js: SW_TEMPLATE with @VERSION@ (the first 16 hex digits of a SHA-256 over every site
   file's name and content) and @FILES@ (those files' names) filled in: the service worker that
   keeps them for offline play (platform/web/sw.js).
3. Precompressed copies for a server that serves them (platform/web/serve.py): NAME.gz (gzip -9)
   and, when Debian's `brotli` is installed, NAME.br (quality 11), for every file that
   compresses by 5 % or more; pictures (PNG) are left alone. A copy newer than its file is kept,
   so a build that changed one file compresses one file; copies of files that are gone are
   removed.
"""
import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys

# The site's files that the service worker keeps; everything else is made from them or serves
# only servers.
KEEP_OUT = ('.gz', '.br')
NOT_COMPRESSED = ('.png', '.ico', '.gz', '.br')


def write_if_changed(path, data):
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    except OSError:
        pass
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def favicon(pngs):
    """An ICO file of PNG entries (each entry's size read from its PNG header)."""
    entries, images = [], []
    for p in pngs:
        with open(p, 'rb') as f:
            data = f.read()
        if data[:8] != b'\x89PNG\r\n\x1a\n':
            sys.exit('build_site: %s is not a PNG picture' % p)
        w, h = struct.unpack('>II', data[16:24])
        entries.append((w, h, data))
    out = struct.pack('<HHH', 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for w, h, data in entries:
        out += struct.pack('<BBBBHHII', w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        images.append(data)
    return out + b''.join(images)


def site_files(site):
    names = []
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if not os.path.isfile(path) or name.endswith(KEEP_OUT) or name.endswith('.tmp'):
            continue
        if name == 'sw.js':
            continue
        names.append(name)
    return names


def version(site, names):
    h = hashlib.sha256()
    for name in names:
        with open(os.path.join(site, name), 'rb') as f:
            h.update(name.encode() + b'\0' + hashlib.sha256(f.read()).digest())
    return h.hexdigest()[:16]


def fresh(copy, source):
    return os.path.exists(copy) and os.path.getmtime(copy) >= os.path.getmtime(source)


def compress(site):
    brotli = shutil.which('brotli')
    jobs = []
    sources = set()
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if not os.path.isfile(path) or name.endswith(NOT_COMPRESSED) or name.endswith('.tmp'):
            continue
        sources.add(name)
        size = os.path.getsize(path)
        gz = path + '.gz'
        if not fresh(gz, path):
            with open(path, 'rb') as f:
                data = gzip.compress(f.read(), compresslevel=9, mtime=0)
            if len(data) <= size * 0.95:
                write_if_changed(gz, data)
                os.utime(gz)
            elif os.path.exists(gz):
                os.remove(gz)
        br = path + '.br'
        if brotli and not fresh(br, path):
            jobs.append((path, br, size, subprocess.Popen(
                [brotli, '--force', '--quality=11', '--output=' + br + '.tmp', path])))
    for path, br, size, job in jobs:
        if job.wait() != 0:
            sys.exit('build_site: brotli failed on ' + path)
        if os.path.getsize(br + '.tmp') <= size * 0.95:
            os.replace(br + '.tmp', br)
            os.utime(br)  # brotli gives its output the file's own time
        else:
            os.remove(br + '.tmp')
            if os.path.exists(br):
                os.remove(br)
    # Copies whose file is gone.
    for name in os.listdir(site):
        if name.endswith(('.gz', '.br')) and name[:-3] not in sources:
            os.remove(os.path.join(site, name))


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    site, template, pngs = argv[1], argv[2], argv[3:]
    write_if_changed(os.path.join(site, 'favicon.ico'), favicon(pngs))
    names = site_files(site)
    with open(template, encoding='utf-8') as f:
        sw = f.read()
    sw = sw.replace('@VERSION@', version(site, names)).replace('@FILES@', json.dumps(names))
    write_if_changed(os.path.join(site, 'sw.js'), sw.encode('utf-8'))
    os.utime(os.path.join(site, 'sw.js'))  # the build's mark that this step ran
    compress(site)


if __name__ == '__main__':
    main(sys.argv)
