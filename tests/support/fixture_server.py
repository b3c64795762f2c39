"""A scriptable HTTP server on 127.0.0.1 for the tests, written with the standard library only.

usage: fixture_server.py [--port N] [--route PATH=TARGET]... COMMAND [ARGUMENTS...]

Starts the server on an ephemeral port (or on port N, for a program whose service address is
compiled in), runs the command with VOKARO_FIXTURE_URL set to
"http://127.0.0.1:PORT" (and VOKARO_FIXTURE_CLOSED_PORT to a port where nothing listens),
stops the server when the command ends and exits with the command's exit code.

Every answer is scripted by the request itself, so tests need no set-up calls; a program that
asks for fixed paths has them answered through --route: a request for PATH is answered as one
for TARGET (a path with its query) would be.

  /r?...          an answer described by its query:
                    status=N          status code (200)
                    reason=TEXT       reason phrase ("OK" style default)
                    text=TEXT         the body; otherwise size=N bytes of the pattern below
                    length=auto|none|N  Content-Length: the true length (auto), none (the body
                                      ends when the connection closes), or any number
                    cut=N             send only the first N body bytes, then close
                    delay_ms=N        wait before the status line
                    chunk=N, chunk_delay_ms=N   send the body in chunks with pauses (slow body)
                    hang=1            read the request and never answer
                    header=NAME:VALUE extra header, may repeat
  /redirect?count=N&to=PATH   a 302 chain of N steps ending at PATH (a local path)
  /auth?user=U&pass=P&realm=R&...  401 with WWW-Authenticate Basic realm="R" until the request
                    carries those credentials, then answers like /r with the other parameters
  /f/QUERY/NAME   a download that a client names by the URL's last segment: answered like
                  /r?QUERY; with file=PATH (a local path) the body is that file's bytes; with
                  user=U&pass=P it is guarded like /auth
                  (see the named-download functions at the end of the handler)
  A request in absolute form ("GET http://host/path HTTP/1.0") is a proxy request: when its
  query holds proxy_user and proxy_pass, it gets 407 with Proxy-Authenticate until the request
  carries Proxy-Authorization for them; then the path is answered as above.
  /stall?...       an answer that stops and waits until /__release (transfer abort tests):
                    head=0            stop before the status line (default: send the head)
                    length=N          the announced length (default 1000)
                    sent=N            body bytes sent before the stop (default 0)
                  after the release the rest of the body follows and the connection closes
  /auth-stall?user=U&pass=P  401 like /auth; a request that carries those credentials gets no
                  answer until /__release
  /__release      releases every answer stopped so far, and refuses the connections waiting on
                  the stalled port, which moves to a new port
  /__stalled-port a port on 127.0.0.1 whose connections are never accepted, as text
  /__requests     the raw requests received so far (not the /__ ones), each followed by a line
                  "----", as text; /__reset forgets them.
  /__route?path=PATH&to=TARGET  from now on answers PATH as TARGET, as --route does (TARGET
                  url-encoded; an empty or missing one removes the route); the answer's body is
                  the target PATH had before, empty when it had none.

Pattern bytes: the byte at offset i of a generated body is i % 251.
"""
import base64
import os
import socket
import socketserver
import subprocess
import sys
import threading
import time
import urllib.parse

PATTERN_PERIOD = 251
PATTERN_BLOCK = bytes(i % PATTERN_PERIOD for i in range(PATTERN_PERIOD * 261))  # ~64 KiB
REASONS = {200: "OK", 206: "Partial Content", 301: "Moved Permanently", 302: "Found",
           304: "Not Modified", 401: "Unauthorized", 403: "Forbidden", 404: "Not Found",
           407: "Proxy Authentication Required", 500: "Internal Server Error"}


def pattern(offset, size):
    """size pattern bytes starting at offset."""
    out = bytearray()
    start = offset % PATTERN_PERIOD
    while len(out) < size:
        piece = PATTERN_BLOCK[start:start + size - len(out)]
        out += piece
        start = 0
    return bytes(out)


class Log:
    def __init__(self):
        self.lock = threading.Lock()
        self.requests = []

    def add(self, raw):
        with self.lock:
            self.requests.append(raw)

    def text(self):
        with self.lock:
            return b"".join(r + b"----\r\n" for r in self.requests)

    def reset(self):
        with self.lock:
            self.requests.clear()


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        sock.settimeout(60)
        raw = b""
        try:
            while b"\r\n\r\n" not in raw:
                data = sock.recv(65536)
                if not data:
                    return
                raw += data
                if len(raw) > 1 << 20:
                    return
        except OSError:
            return
        head = raw[:raw.index(b"\r\n\r\n") + 4]
        lines = head.decode("latin-1").split("\r\n")
        parts = lines[0].split(" ")
        if len(parts) != 3:
            return
        target = parts[1]
        headers = {}
        for line in lines[1:]:
            if ":" in line:
                name, value = line.split(":", 1)
                headers[name.strip().lower()] = value.strip()
        proxied = target.startswith("http://")
        url = urllib.parse.urlsplit(target)
        routed = self.server.routes.get(url.path)
        if routed:
            url = urllib.parse.urlsplit(routed)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        if url.path.startswith("/__"):
            self.control(url.path, query)
            return
        self.server.log.add(head)
        try:
            if proxied and "proxy_user" in query:
                wanted = self.credentials(query["proxy_user"][0], query.get("proxy_pass", [""])[0])
                if headers.get("proxy-authorization") != wanted:
                    self.simple(407, b"proxy authentication required",
                                ['Proxy-Authenticate: Basic realm="fixture proxy"'])
                    return
            self.route(url.path, query, headers)
        except OSError:
            pass

    @staticmethod
    def credentials(user, password):
        return "Basic " + base64.b64encode(("%s:%s" % (user, password)).encode("latin-1")).decode()

    def control(self, path, query):
        if path == "/__requests":
            self.simple(200, self.server.log.text())
        elif path == "/__stalled-port":
            with self.server.stall_lock:
                self.simple(200, str(self.server.stalled.port).encode())
        elif path == "/__release":
            self.server.release_stalls()
            self.simple(200, b"")
        elif path == "/__reset":
            self.server.log.reset()
            self.simple(200, b"")
        elif path == "/__route" and query.get("path", [""])[0]:
            before = self.server.routes.swap(query["path"][0], query.get("to", [""])[0])
            self.simple(200, before.encode("latin-1"))
        else:
            self.simple(404, b"no such control")

    def route(self, path, query, headers):
        if path == "/redirect":
            count = int(query.get("count", ["1"])[0])
            target = query.get("to", ["/r?text=redirected"])[0]
            if count > 1:
                rest = dict(query, count=[str(count - 1)])
                target = "/redirect?" + urllib.parse.urlencode(rest, doseq=True)
            self.simple(302, b"", ["Location: " + target])
        elif path == "/auth":
            wanted = self.credentials(query.get("user", [""])[0], query.get("pass", [""])[0])
            if headers.get("authorization") != wanted:
                realm = query.get("realm", ["fixture"])[0]
                self.simple(401, b"authentication required", ['WWW-Authenticate: Basic realm="%s"' % realm])
            else:
                self.scripted(query)
        elif path == "/r":
            self.scripted(query)
        elif path.startswith("/f/"):
            self.named_download(path, headers)
        elif path == "/stall":
            self.stall(query)
        elif path == "/auth-stall":
            self.auth_stall(query, headers)
        else:
            self.simple(404, b"not found")

    def simple(self, status, body, extra=()):
        head = ["HTTP/1.0 %d %s" % (status, REASONS.get(status, "Status")),
                "Content-Length: %d" % len(body), "Connection: close"] + list(extra)
        self.request.sendall(("\r\n".join(head) + "\r\n\r\n").encode("latin-1") + body)

    def scripted(self, query):
        def get(name, default):
            return query.get(name, [default])[0]

        if get("hang", "") == "1":
            self.server.stopped.wait()
            return
        time.sleep(int(get("delay_ms", "0")) / 1000)
        status = int(get("status", "200"))
        if "text" in query:
            body_size = len(get("text", "").encode("latin-1", "replace"))
            body = lambda offset, size: get("text", "").encode("latin-1", "replace")[offset:offset + size]
        else:
            body_size = int(get("size", "0"))
            body = pattern
        head = ["HTTP/1.0 %d %s" % (status, get("reason", REASONS.get(status, "Status")))]
        length = get("length", "auto")
        if length == "auto":
            head.append("Content-Length: %d" % body_size)
        elif length != "none":
            head.append("Content-Length: %s" % length)
        head.append("Connection: close")
        head += query.get("header", [])
        sock = self.request
        # The head leaves together with the first piece of the body, as one write, so that what
        # a client sees in its first read does not depend on timing.
        pending = ("\r\n".join(head) + "\r\n\r\n").encode("latin-1")
        to_send = min(body_size, int(get("cut", str(body_size))))
        chunk = int(get("chunk", "65536")) or 65536
        pause = int(get("chunk_delay_ms", "0")) / 1000
        sent = 0
        while sent < to_send:
            piece = body(sent, min(chunk, to_send - sent))
            sock.sendall(pending + piece)
            pending = b""
            sent += len(piece)
            if pause and sent < to_send:
                if self.server.stopped.wait(pause):
                    return
        if pending:
            sock.sendall(pending)
        try:
            sock.shutdown(socket.SHUT_WR)
        except OSError:
            pass

    # Named downloads: the answer's parameters stand in the path, so that the URL's last
    # segment is a plain file name.

    def named_download(self, path, headers):
        parameters, _, _ = path[len("/f/"):].partition("/")
        query = urllib.parse.parse_qs(parameters, keep_blank_values=True)
        if "file" in query:
            self.file_body(query["file"][0], query)
        elif "user" in query:
            self.route("/auth", query, headers)
        else:
            self.scripted(query)

    def file_body(self, file_path, query):
        try:
            with open(file_path, "rb") as source:
                body = source.read()
        except OSError:
            self.simple(404, b"no such file")
            return
        self.simple(int(query.get("status", ["200"])[0]), body, query.get("header", []))
    # Answers for the transfer abort tests.

    def stall(self, query):
        released = self.server.stall_event()
        if query.get("head", ["1"])[0] == "0":
            released.wait()
            return
        length = int(query.get("length", ["1000"])[0])
        sent = min(length, int(query.get("sent", ["0"])[0]))
        head = "HTTP/1.0 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % length
        self.request.sendall(head.encode("latin-1") + pattern(0, sent))
        released.wait()
        self.request.sendall(pattern(sent, length - sent))
        self.request.shutdown(socket.SHUT_WR)

    def auth_stall(self, query, headers):
        wanted = self.credentials(query.get("user", [""])[0], query.get("pass", [""])[0])
        if headers.get("authorization") == wanted:
            self.server.stall_event().wait()
            return
        self.simple(401, b"authentication required", ['WWW-Authenticate: Basic realm="stall"'])


class StalledListener:
    """A listening socket whose queue is full, so that a new connection is never accepted."""

    def __init__(self):
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(0)
        self.port = listener.getsockname()[1]
        self.sockets = [listener]
        for _ in range(2):
            filler = socket.socket()
            filler.setblocking(False)
            filler.connect_ex(("127.0.0.1", self.port))
            self.sockets.append(filler)

    def close(self):
        """The connections that wait are refused at their next attempt."""
        for s in self.sockets:
            s.close()


class Routes:
    """Paths answered as other targets; tests change them while the server runs."""

    def __init__(self, routes):
        self.lock = threading.Lock()
        self.targets = dict(routes)

    def get(self, path):
        with self.lock:
            return self.targets.get(path)

    def swap(self, path, target):
        """Routes path to target (none when empty) and returns its former target or ""."""
        with self.lock:
            before = self.targets.pop(path, "")
            if target:
                self.targets[path] = target
            return before


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port=0, routes=None):
        super().__init__(("127.0.0.1", port), Handler)
        self.routes = Routes(routes or {})
        self.log = Log()
        self.stopped = threading.Event()
        self.stall_lock = threading.Lock()
        self.stalls = threading.Event()
        self.stalled = StalledListener()

    def stall_event(self):
        """The event that the next release sets."""
        with self.stall_lock:
            return self.stalls

    def release_stalls(self):
        with self.stall_lock:
            self.stalls.set()
            self.stalls = threading.Event()
            self.stalled.close()
            self.stalled = StalledListener()


def closed_port():
    """A port that was free a moment ago, where nothing listens."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    arguments = sys.argv[1:]
    port = 0
    routes = {}
    while len(arguments) >= 2 and arguments[0] in ("--port", "--route"):
        if arguments[0] == "--port":
            port = int(arguments[1])
        else:
            path, _, answer = arguments[1].partition("=")
            routes[path] = answer
        arguments = arguments[2:]
    if not arguments:
        sys.exit(__doc__)
    server = Server(port, routes)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    env = dict(os.environ)
    env["VOKARO_FIXTURE_URL"] = "http://127.0.0.1:%d" % server.server_address[1]
    env["VOKARO_FIXTURE_CLOSED_PORT"] = str(closed_port())
    try:
        code = subprocess.call(arguments, env=env)
    finally:
        server.release_stalls()
        server.stalled.close()
        server.stopped.set()
        server.shutdown()
        server.server_close()
    sys.exit(code)


if __name__ == "__main__":
    main()
