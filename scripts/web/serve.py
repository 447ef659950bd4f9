#!/usr/bin/env python3
"""Serves the page of the browser build on this machine's loopback address only.

Only the files at the top of the folder are served ("/" is index.html): the build's own folders
beside them (deps/, game/) and listings of folders are not. Every answer carries a Date header (the
page asks its own origin for the time) and .wasm files go out as application/wasm, which the
browser needs to compile them while they download. Prints "Serving DIR at http://127.0.0.1:PORT/"
once it listens; --port 0 takes a free port.
"""
import argparse
import functools
import http.server
import os
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".data": "application/octet-stream",
        ".json": "application/json",
        ".svg": "image/svg+xml",
    }

    def __init__(self, *args, quiet=False, **kwargs):
        self.quiet = quiet
        super().__init__(*args, **kwargs)

    def send_head(self):
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path).lstrip("/") or "index.html"
        if "/" in name or "\\" in name or name.startswith(".") or not os.path.isfile(os.path.join(self.directory, name)):
            self.send_error(404, "File not found")
            return None
        return super().send_head()

    def end_headers(self):
        # A rebuilt game must not be mixed with parts of the last one from the browser's cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A page closed in the middle of a download is no fault of the server's.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", help="the folder to serve")
    parser.add_argument("--port", type=int, default=8080, help="the port on 127.0.0.1 (0: any free one)")
    parser.add_argument("--quiet", action="store_true", help="do not log each request")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.root, quiet=args.quiet)
    try:
        server = Server(("127.0.0.1", args.port), handler)
    except OSError as error:
        print(f"cannot listen on 127.0.0.1:{args.port}: {error.strerror}", file=sys.stderr)
        return 1
    with server:
        print(f"Serving {args.root} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
