#!/usr/bin/env python3
"""Serves the browser build (build/web/dist) on 127.0.0.1 and prints its address.

Usage: serve_web.py [PORT]   (without a port, a free one is chosen)
"""

import functools
import http.server
import sys
from pathlib import Path

DIST = Path(__file__).resolve().parent.parent / "build" / "web" / "dist"


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".css": "text/css",
        ".woff2": "font/woff2",
        # The research note the guide links: Korean text, read as UTF-8 whatever the default.
        ".md": "text/markdown; charset=utf-8",
    }

    def end_headers(self):
        # A rebuilt module must not meet a cached page of the build before.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 0
    if not (DIST / "index.html").exists():
        sys.exit(f"{DIST} holds no build: build the web preset first.")
    handler = functools.partial(Handler, directory=str(DIST))
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
