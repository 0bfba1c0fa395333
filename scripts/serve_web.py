#!/usr/bin/env python3
"""Serves the browser build (build/web/dist) on 127.0.0.1 and prints its address.

Usage: serve_web.py [PORT] [FOLDER]   (without a port, or with 0, a free one is chosen)

Text and the module go gzipped to a browser that accepts it. Every response says
`Cache-Control: no-cache` with an ETag: no file's name changes with its contents, so each load
asks again and gets a 304 without a body while the file is the same, and a rebuilt page or
service worker is seen at the next load, never mixed with files of the build before.
"""

import email.utils
import functools
import gzip
import hashlib
import http
import http.server
import os
import sys
from pathlib import Path

DIST = Path(__file__).resolve().parent.parent / "build" / "web" / "dist"

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".woff2": "font/woff2",
    ".webmanifest": "application/manifest+json; charset=utf-8",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
    # The research note the guide links: Korean text, read as UTF-8 whatever the default.
    ".md": "text/markdown; charset=utf-8",
}
# Already compressed: gzip would only add bytes.
STORED = {".png", ".woff2"}


@functools.lru_cache(maxsize=256)
def _representations(path, mtime_ns, size):
    """The file's bytes and its gzipped bytes (None where gzip is not worth it), each with its
    ETag; remembered for as long as the file keeps its time and size."""
    data = Path(path).read_bytes()
    tag = hashlib.sha256(data).hexdigest()[:20]
    packed = None
    if Path(path).suffix not in STORED:
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        if len(packed) >= len(data):
            packed = None
    return (data, f'"{tag}"'), (packed, f'"{tag}-gz"')


def accepts_gzip(header):
    for item in (header or "").split(","):
        name, _, parameters = item.strip().partition(";")
        if name.strip().lower() in ("gzip", "*"):
            quality = parameters.strip().lower()
            return not (quality.startswith("q=") and float(quality[2:] or 0) == 0)
    return False


class Handler(http.server.SimpleHTTPRequestHandler):
    # Chromium revalidates a `no-cache` response of HTTP/1.0 with no ETag, so in full each time.
    protocol_version = "HTTP/1.1"
    # Headers and body go out as two writes; with Nagle's algorithm the body would wait for the
    # browser's delayed acknowledgement of the headers, up to 40 ms a response.
    disable_nagle_algorithm = True

    def do_GET(self):
        self._serve(send_body=True)

    def do_HEAD(self):
        self._serve(send_body=False)

    def _serve(self, send_body):
        path = Path(self.translate_path(self.path))
        if path.is_dir():
            if not self.path.split("?", 1)[0].endswith("/"):
                # The folder's own address without its slash: the parent's redirect.
                return super().do_GET() if send_body else super().do_HEAD()
            path = path / "index.html"
        if not path.is_file():
            self.send_error(http.HTTPStatus.NOT_FOUND)
            return
        status = os.stat(path)
        plain, packed = _representations(str(path), status.st_mtime_ns, status.st_size)
        gzipped = packed[0] is not None and accepts_gzip(self.headers.get("Accept-Encoding"))
        body, tag = packed if gzipped else plain
        wanted = {t.strip().removeprefix("W/") for t in self.headers.get("If-None-Match", "").split(",")}
        unchanged = tag in wanted or "*" in wanted
        self.send_response(http.HTTPStatus.NOT_MODIFIED if unchanged else http.HTTPStatus.OK)
        self.send_header("Content-Type", TYPES.get(path.suffix, "application/octet-stream"))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(status.st_mtime, usegmt=True))
        if packed[0] is not None:
            self.send_header("Vary", "Accept-Encoding")
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        if unchanged:
            self.end_headers()
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def log_message(self, format, *args):
        pass


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 0
    folder = Path(sys.argv[2]) if len(sys.argv) > 2 else DIST
    if not (folder / "index.html").exists():
        sys.exit(f"{folder} holds no build: build the web preset first.")
    handler = functools.partial(Handler, directory=str(folder))
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
