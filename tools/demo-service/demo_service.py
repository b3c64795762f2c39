"""The service's web site in miniature, on 127.0.0.1, for running the client on one machine.

usage: demo_service.py [--port N] [--log FILE] [--port-file FILE] [--publish DIR]

  --port N         the port to listen on (8765; 0 picks a free one)
  --log FILE       the request log (demo-service.log); every request also goes to stdout
  --port-file FILE written with the port once the service listens
  --publish DIR    a published tree: a file in it answers its own path, ahead of the pages
                   below (for example DIR/upgrade/vkroting/vkro_upgrade.inf)

What it answers:
  /, /player.html              the player page (the client's home page); /site.css, /player.js
  /settings/fix/settings.ini   the fixed settings: HomeUrl names this service's player page
  /download.html               the download page, listing the programs of the published tree
  /f?kw=...                    the feedback page; kw is percent-encoded GBK text. A POST of the
                               form on it answers with a thank-you page.
Anything else answers 404 Not Found.
"""
import argparse
import datetime
import html
import mimetypes
import os
import re
import signal
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HOST = "127.0.0.1"
DEFAULT_PORT = 8765
SITE_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "site")
HOME_PAGE = "/player.html"
# The window the client opens: the default client size, and the caption strip in the page's
# colour (0x00BBGGRR).
CLIENT_WIDTH = 400
CLIENT_HEIGHT = 560
TITLE_COLOR = 0x00503A1E
# A feedback message longer than this is refused, unread.
FEEDBACK_LIMIT = 16 * 1024
# The site's own types, and the published files': fixed here rather than taken from the machine.
CONTENT_TYPES = {".html": "text/html", ".css": "text/css", ".js": "text/javascript", ".ini": "text/plain",
                 ".inf": "text/plain", ".exe": "application/octet-stream"}


class Answer:
    def __init__(self, status, body=b"", content_type="text/html; charset=utf-8"):
        self.status = status
        self.body = body
        self.content_type = content_type


def fill(name, fields):
    """A file of the site folder with its {{name}} fields filled in, in one pass, so that a
    value is never read as a field."""
    with open(os.path.join(SITE_FOLDER, name), encoding="utf-8") as file:
        text = file.read()
    return re.sub(r"\{\{(\w+)\}\}", lambda match: fields[match.group(1)], text)


def page(name, title, tagline, **fields):
    """The site's layout around one of its page bodies; every value is escaped already."""
    content = fill(name, fields)
    return Answer(200, fill("layout.html", {"title": title, "tagline": tagline, "content": content}).encode("utf-8"))


def file_answer(path, charset=None):
    extension = os.path.splitext(path)[1].lower()
    content_type = CONTENT_TYPES.get(extension) or mimetypes.guess_type(path)[0] or "application/octet-stream"
    with open(path, "rb") as file:
        return Answer(200, file.read(), content_type + ("; charset=" + charset if charset else ""))


def file_under(root, url_path):
    """The file that a request path names inside root, or None (also for any way out of root)."""
    if root is None:
        return None
    relative = urllib.parse.unquote(url_path, errors="strict").lstrip("/")
    parts = relative.split("/")
    if "\0" in relative or "\\" in relative or any(part in ("", ".", "..") for part in parts):
        return None
    path = os.path.realpath(os.path.join(root, *parts))
    inside = os.path.commonpath([path, os.path.realpath(root)]) == os.path.realpath(root)
    return path if inside and os.path.isfile(path) else None


class DemoSite:
    def __init__(self, publish_root):
        self.publish_root = publish_root
        self.site_url = ""

    def settings_ini(self):
        lines = ["[General]",
                 "HomeUrl=" + self.site_url + HOME_PAGE,
                 "ClientWidth=%d" % CLIENT_WIDTH,
                 "ClientHeight=%d" % CLIENT_HEIGHT,
                 "TitleBkgndColor=$%08X" % TITLE_COLOR]
        return Answer(200, ("\r\n".join(lines) + "\r\n").encode("ascii"), "text/plain")

    def published_programs(self):
        if self.publish_root is None:
            return []
        found = []
        for folder, _, names in os.walk(self.publish_root):
            for name in names:
                if name.lower().endswith(".exe"):
                    relative = os.path.relpath(os.path.join(folder, name), self.publish_root)
                    found.append("/" + relative.replace(os.sep, "/"))
        return sorted(found)

    def download_page(self):
        programs = self.published_programs()
        if programs:
            items = "\n".join('<li><a href="%s">%s</a></li>' % (
                html.escape(urllib.parse.quote(path), quote=True), html.escape(path.rsplit("/", 1)[-1]))
                for path in programs)
            listing = '<ul class="files">\n%s\n</ul>' % items
        else:
            listing = '<p class="note">No version is published on this service yet.</p>'
        return page("download.html", "Download Vokaro", "download", listing=listing)

    @staticmethod
    def feedback_page(query):
        values = urllib.parse.parse_qs(query, keep_blank_values=True, encoding="latin-1")
        # The client writes the product name in GBK, every byte as %XX.
        topic = values.get("kw", [""])[0].encode("latin-1").decode("gbk", errors="replace")
        return page("feedback.html", "Feedback: " + html.escape(topic), "feedback", topic=html.escape(topic))

    @staticmethod
    def feedback_received(form):
        values = urllib.parse.parse_qs(form.decode("utf-8", errors="replace"), keep_blank_values=True)
        topic = values.get("topic", [""])[0]
        message = values.get("message", [""])[0]
        return page("thanks.html", "Thank you", "feedback", topic=html.escape(topic), message=html.escape(message),
                    size=str(len(message)))

    def answer(self, method, target, body):
        url = urllib.parse.urlsplit(target)
        try:
            published = file_under(self.publish_root, url.path)
        except UnicodeDecodeError:
            return Answer(404, b"Not Found", "text/plain")
        if method == "POST":
            return self.feedback_received(body) if url.path == "/f" else Answer(405, b"", "text/plain")
        if published is not None:
            return file_answer(published)
        if url.path in ("/", HOME_PAGE):
            return file_answer(os.path.join(SITE_FOLDER, "player.html"), charset="utf-8")
        if url.path in ("/site.css", "/player.js"):
            return file_answer(os.path.join(SITE_FOLDER, url.path[1:]), charset="utf-8")
        if url.path == "/settings/fix/settings.ini":
            return self.settings_ini()
        if url.path == "/download.html":
            return self.download_page()
        if url.path == "/f":
            return self.feedback_page(url.query)
        return Answer(404, b"Not Found", "text/plain")


class RequestLog:
    def __init__(self, path):
        self.lock = threading.Lock()
        self.file = open(path, "a", encoding="utf-8")

    def write(self, line):
        with self.lock:
            self.file.write(line + "\n")
            self.file.flush()
            print(line, flush=True)


class Handler(BaseHTTPRequestHandler):
    server_version = "VokaroDemo/1.0"
    # A client that stops sending does not hold its thread for ever.
    timeout = 30
    sent_bytes = 0

    def do_GET(self):
        self.reply(self.site_answer("GET", b""), send_body=True)

    def do_HEAD(self):
        self.reply(self.site_answer("GET", b""), send_body=False)

    def do_POST(self):
        try:
            length = int(self.headers.get("Content-Length", ""))
        except ValueError:
            length = -1
        if length < 0 or length > FEEDBACK_LIMIT:
            self.reply(Answer(413 if length > FEEDBACK_LIMIT else 411, b"", "text/plain"), send_body=True)
            return
        self.reply(self.site_answer("POST", self.rfile.read(length)), send_body=True)

    def site_answer(self, method, body):
        try:
            return self.server.site.answer(method, self.path, body)
        except OSError:
            # A published file that cannot be read.
            return Answer(500, b"Internal Server Error", "text/plain")

    def reply(self, answer, send_body):
        self.sent_bytes = len(answer.body) if send_body else 0
        self.send_response(answer.status)
        self.send_header("Content-Type", answer.content_type)
        self.send_header("Content-Length", str(len(answer.body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if send_body:
            self.wfile.write(answer.body)

    def log_request(self, code="-", size="-"):
        when = datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")
        request = getattr(self, "requestline", "") or "(no request line)"
        agent = self.headers.get("User-Agent", "") if getattr(self, "headers", None) else ""
        self.server.log.write('%s %s "%s" %s %s "%s"' % (
            when, self.client_address[0], request.encode("unicode_escape").decode("ascii"),
            getattr(code, "value", code), self.sent_bytes, agent.encode("unicode_escape").decode("ascii")))

    def log_message(self, format, *args):
        """Everything worth keeping goes through log_request."""


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description="The service's web site in miniature, on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT)
    parser.add_argument("--log", default="demo-service.log")
    parser.add_argument("--port-file")
    parser.add_argument("--publish")
    return parser.parse_args(argv)


def main(argv):
    options = parse_arguments(argv)
    if options.publish is not None and not os.path.isdir(options.publish):
        print("demo service: %s is not a folder" % options.publish, file=sys.stderr)
        return 2
    try:
        server = ThreadingHTTPServer((HOST, options.port), Handler)
    except OSError as error:
        print("demo service: cannot listen on %s:%d: %s" % (HOST, options.port, error.strerror), file=sys.stderr)
        return 1
    server.daemon_threads = True
    port = server.server_address[1]
    server.site = DemoSite(options.publish)
    server.site.site_url = "http://%s:%d" % (HOST, port)
    server.log = RequestLog(options.log)
    if options.port_file:
        # Whole or not at all, for a reader that polls for it.
        with open(options.port_file + ".tmp", "w") as file:
            file.write("%d\n" % port)
        os.replace(options.port_file + ".tmp", options.port_file)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print("demo service: %s (log %s)" % (server.site.site_url, os.path.abspath(options.log)), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
