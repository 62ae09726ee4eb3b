#!/usr/bin/python3
"""Serves the browser build's site folder on loopback as a good host would: with the
cross-origin isolation headers its threads need, the Brotli or gzip copy of a file when the
browser takes it, and long-lived caching for the files whose names carry their hash. Files
that are not in the site (server.json, a test's scripts) come from the build folder above it.
With --dev, requests for anything that is no file (the login and report addresses) go on to
the development server, so that the page reaches it from its own origin. --plain sends none
of these headers, as the plainest static host does."""
import argparse
import http.server
import pathlib
import re
import urllib.error
import urllib.request

ISOLATION = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
}


# A name with the build's hash of its content ("pondhop.0123456789ab.wasm") never changes.
HASHED = re.compile(r"\.[0-9a-f]{12}\.")
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def handler(site: pathlib.Path, build: pathlib.Path, dev: str, plain: bool):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=str(site), **kw)

        def end_headers(self):
            if not plain:
                for k, v in ISOLATION.items():
                    self.send_header(k, v)
                forever = HASHED.search(self.path.split("?", 1)[0])
                self.send_header("Cache-Control", "public, max-age=31536000, immutable" if forever else "no-cache")
            super().end_headers()

        def log_message(self, *args):
            pass

        def translate_path(self, path):
            local = pathlib.Path(super().translate_path(path))
            if not local.exists():
                other = build / local.relative_to(site)
                if other.exists():
                    return str(other)
            return str(local)

        def do_GET(self):
            path = self.path.split("?", 1)[0]
            local = pathlib.Path(self.translate_path(path))
            if path == "/server.json" and not local.is_file():
                # No server settings: the page plays offline (an answer, not an error).
                self.send_response(204)
                self.end_headers()
                return None
            if dev and not local.exists():
                return self.forward()
            if not plain and local.is_file() and self.send_encoded(local):
                return None
            return super().do_GET()

        def send_encoded(self, local: pathlib.Path) -> bool:
            accepted = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
            for encoding, suffix in ENCODINGS:
                packed = local.with_name(local.name + suffix)
                if encoding in accepted and packed.is_file():
                    body = packed.read_bytes()
                    self.send_response(200)
                    self.send_header("Content-Type", self.guess_type(str(local)))
                    self.send_header("Content-Encoding", encoding)
                    self.send_header("Vary", "Accept-Encoding")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return True
            return False

        def forward(self):
            try:
                with urllib.request.urlopen(dev + self.path, timeout=10) as r:
                    body, status = r.read(), r.status
                    kind = r.headers.get("Content-Type", "application/octet-stream")
            except urllib.error.HTTPError as e:
                body, status, kind = e.read(), e.code, "text/plain"
            except OSError as e:
                body, status, kind = str(e).encode(), 502, "text/plain"
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    Handler.extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{".wasm": "application/wasm", ".js": "text/javascript",
                                     ".data": "application/octet-stream",
                                     ".webmanifest": "application/manifest+json"})
    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", type=pathlib.Path, required=True, help="the build folder, site/ in it")
    parser.add_argument("--port", type=int, default=8600)
    parser.add_argument("--dev", default="", help="the development server, http://127.0.0.1:PORT")
    parser.add_argument("--plain", action="store_true", help="no isolation, caching or compression")
    args = parser.parse_args()
    build = args.dir.resolve()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port),
                                             handler(build / "site", build, args.dev.rstrip("/"), args.plain))
    print(f"web-serve: http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
