#!/usr/bin/python3
"""Serves a folder on 127.0.0.1 only, with the types a browser needs for
Korvel's page (korvel.wasm as application/wasm, so it compiles while it
loads). tools/dev.sh web-serve runs it on build/web; the browser test uses
its Server class.

  web_server.py FOLDER [PORT]"""

import functools
import http.server
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}


class QuietHandler(Handler):
    def log_message(self, *args):
        pass


class Server:
    """The folder served from a thread of its own, on a free port."""

    def __init__(self, folder, port=0, quiet=True):
        handler = functools.partial(QuietHandler if quiet else Handler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    server = Server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 8080, quiet=False)
    print("Korvel's page: %sindex.html (Ctrl+C stops)" % server.url, flush=True)
    try:
        server.thread.join()
    except KeyboardInterrupt:
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
