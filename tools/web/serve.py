#!/usr/bin/python3
"""Serves the browser build on loopback with the cross-origin isolation headers its threads
need. With --dev, requests for anything that is not a file of the page (the login and report
addresses) go on to the development server, so that the page reaches it from its own origin."""
import argparse
import http.server
import pathlib
import urllib.error
import urllib.request

ISOLATION = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
}


def handler(root: pathlib.Path, dev: str):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=str(root), **kw)

        def end_headers(self):
            for k, v in ISOLATION.items():
                self.send_header(k, v)
            self.send_header("Cache-Control", "no-cache")
            super().end_headers()

        def log_message(self, *args):
            pass

        def do_GET(self):
            path = self.path.split("?", 1)[0]
            if path == "/":
                self.path = "/pondhop.html" + self.path[1:]
                return super().do_GET()
            local = root / path.lstrip("/")
            if path == "/server.json" and not local.is_file():
                # No server settings: the page plays offline (an answer, not an error).
                self.send_response(204)
                self.end_headers()
                return None
            if dev and not local.is_file():
                return self.forward()
            return super().do_GET()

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
                                     ".data": "application/octet-stream"})
    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", type=pathlib.Path, required=True)
    parser.add_argument("--port", type=int, default=8600)
    parser.add_argument("--dev", default="", help="the development server, http://127.0.0.1:PORT")
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler(args.dir, args.dev.rstrip("/")))
    print(f"web-serve: http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
