#!/usr/bin/env python3
"""Serves the web build: the right types for .wasm and .webmanifest, the precompressed .br or .gz copy
beside a file when the browser accepts it. Every answer carries validators (ETag, Last-Modified) and asks
the browser to check them before reuse, so a file the browser or the service worker has already fetched
costs a 304 and no body. Usage: webserve.py [--host H] [--port P] [--quiet] DIR"""

import argparse
import email.utils
import functools
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
}


def etag_of(stat, encoding):
    # Size and modification time name one version of a file; each encoding of it is its own version.
    return f'"{stat.st_size:x}-{stat.st_mtime_ns:x}{"-" + encoding if encoding else ""}"'


def still_fresh(headers, etag, mtime):
    """Whether the request's validators say the browser holds this version already."""
    match = headers.get("If-None-Match")
    if match is not None:
        # If-None-Match wins over If-Modified-Since; weak and strong forms compare alike here.
        tags = [t.strip() for t in match.split(",")]
        return "*" in tags or any(t.removeprefix("W/") == etag for t in tags)
    since = headers.get("If-Modified-Since")
    if since is None:
        return False
    try:
        when = email.utils.parsedate_to_datetime(since)
    except (TypeError, ValueError):
        return False
    return when is not None and int(mtime) <= when.timestamp()


class Handler(http.server.SimpleHTTPRequestHandler):
    quiet = False

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if not os.path.isfile(path) or ext not in TYPES:
            self.send_error(404, "not found")
            return None
        accepted = [e.strip().split(";")[0] for e in self.headers.get("Accept-Encoding", "").split(",")]
        encoding = None
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if name in accepted and os.path.isfile(path + suffix):
                encoding, path = name, path + suffix
                break
        try:
            f = open(path, "rb")
        except OSError:
            self.send_error(404, "not found")
            return None
        stat = os.fstat(f.fileno())
        etag = etag_of(stat, encoding)
        fresh = still_fresh(self.headers, etag, stat.st_mtime)
        self.send_response(304 if fresh else 200)
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        if fresh:
            f.close()
            self.end_headers()
            return None
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(stat.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description="Serve the web build.")
    parser.add_argument("dir")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        print(f"webserve: {args.dir} has no index.html (build it with tools/web.sh first)", file=sys.stderr)
        return 1
    Handler.quiet = args.quiet
    handler = functools.partial(Handler, directory=args.dir)
    try:
        server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    except OSError as e:
        print(f"webserve: cannot listen on {args.host}:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    print(f"webserve: serving {args.dir} on http://{args.host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
