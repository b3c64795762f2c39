"""The demo service as the client and a browser meet it: a real server process on 127.0.0.1,
real requests, its real request log. Also the screenshot conversion of the demo run."""
import configparser
import html.parser
import os
import re
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVICE = os.path.join(ROOT, "tools", "demo-service", "demo_service.py")
CONVERTER = os.path.join(ROOT, "tools", "window-probe", "bmp_to_png.py")
CLIENT_AGENT = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1;  VokaroShell 1.0)"
# An information file as a release would publish it: CRLF lines, a GBK message.
INFO_FILE = (b"Upgrade information\r\n#version=1.0.3.27\r\n#method=1\r\n"
             b"#url=http://127.0.0.1/files/VokaroSetup.exe\r\n#message={\xd0\xc2\xb0\xe6\r\nFaster start.}\r\n")


class DemoService:
    """One service process with its own log, port file and optional published tree."""

    def __init__(self, folder, publish=None, port=0):
        self.log = os.path.join(folder, "requests.log")
        port_file = os.path.join(folder, "port")
        command = [sys.executable, SERVICE, "--port", str(port), "--log", self.log, "--port-file", port_file]
        if publish:
            command += ["--publish", publish]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 10
        while not os.path.exists(port_file):
            if self.process.poll() is not None or time.monotonic() > deadline:
                if self.process.poll() is None:
                    self.process.kill()
                _, errors = self.process.communicate(timeout=10)
                raise RuntimeError("the service did not start: " + errors)
            time.sleep(0.02)
        with open(port_file) as file:
            self.port = int(file.read())
        self.url = "http://127.0.0.1:%d" % self.port

    def request(self, path, data=None, headers=None):
        """(status, content type, body) of one request."""
        request = urllib.request.Request(self.url + path, data=data, headers=headers or {})
        request.add_header("User-Agent", CLIENT_AGENT)
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status, answer.headers.get("Content-Type"), answer.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers.get("Content-Type"), error.read()

    def stop(self):
        """Stops the service; its standard output."""
        self.process.terminate()
        output, _ = self.process.communicate(timeout=10)
        return output


class LocalLinks(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.links = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("href", "src", "action") and value.startswith("/"):
                self.links.append(value)


class DemoServiceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        publish = os.path.join(cls.folder.name, "published")
        os.makedirs(os.path.join(publish, "upgrade", "vkroting"))
        os.makedirs(os.path.join(publish, "files"))
        with open(os.path.join(publish, "upgrade", "vkroting", "vkro_upgrade.inf"), "wb") as file:
            file.write(INFO_FILE)
        with open(os.path.join(publish, "files", "VokaroSetup.exe"), "wb") as file:
            file.write(b"MZ" + bytes(range(256)))
        with open(os.path.join(cls.folder.name, "secret.txt"), "w") as file:
            file.write("outside the published tree")
        os.symlink(os.path.join(cls.folder.name, "secret.txt"), os.path.join(publish, "files", "link.txt"))
        os.makedirs(os.path.join(cls.folder.name, "service"))
        cls.service = DemoService(os.path.join(cls.folder.name, "service"), publish=publish)

    @classmethod
    def tearDownClass(cls):
        if cls.service.process.poll() is None:
            cls.service.stop()
        cls.folder.cleanup()

    def test_pages_answer_with_their_content(self):
        cases = [
            ("/", "text/html; charset=utf-8", b'id="tracks"'),
            ("/player.html", "text/html; charset=utf-8", b'id="tracks"'),
            ("/site.css", "text/css; charset=utf-8", b"#header"),
            ("/player.js", "text/javascript; charset=utf-8", b"setInterval"),
            ("/download.html", "text/html; charset=utf-8", b'<a href="/files/VokaroSetup.exe">VokaroSetup.exe</a>'),
            ("/f?kw=Vokaro", "text/html; charset=utf-8", b"Feedback about Vokaro"),
            ("/upgrade/vkroting/vkro_upgrade.inf", "text/plain", INFO_FILE),
            ("/files/VokaroSetup.exe", "application/octet-stream", b"MZ" + bytes(range(256))),
        ]
        for path, content_type, content in cases:
            with self.subTest(path=path):
                status, answered_type, body = self.service.request(path)
                self.assertEqual(status, 200)
                self.assertEqual(answered_type, content_type)
                if path.startswith(("/upgrade/", "/files/")):
                    self.assertEqual(body, content, "a published file is served byte for byte")
                else:
                    self.assertIn(content, body)

    def test_every_local_link_of_the_pages_answers(self):
        for page in ("/", "/download.html", "/f?kw=Vokaro"):
            parser = LocalLinks()
            parser.feed(self.service.request(page)[2].decode("utf-8"))
            self.assertTrue(parser.links, page)
            for link in parser.links:
                with self.subTest(page=page, link=link):
                    method_data = b"" if link == "/f" else None  # the feedback form posts
                    self.assertEqual(self.service.request(link, data=method_data)[0], 200)

    def test_fixed_settings_send_the_client_to_this_player_page(self):
        status, content_type, body = self.service.request("/settings/fix/settings.ini")
        self.assertEqual((status, content_type), (200, "text/plain"))
        self.assertNotIn(b"\n", body.replace(b"\r\n", b""), "every line ends in CR LF")
        settings = configparser.ConfigParser()
        settings.optionxform = str
        settings.read_string(body.decode("ascii"))
        general = settings["General"]
        self.assertEqual(general["HomeUrl"], self.service.url + "/player.html")
        self.assertIn(b'id="tracks"', self.service.request(urllib.parse.urlsplit(general["HomeUrl"]).path)[2])
        self.assertTrue(200 <= int(general["ClientWidth"]) <= 1024)
        self.assertTrue(200 <= int(general["ClientHeight"]) <= 768)
        self.assertRegex(general["TitleBkgndColor"], r"^\$[0-9A-F]{2,8}$")

    def test_feedback_reads_gbk_and_escapes_what_it_shows(self):
        cases = [
            (urllib.parse.quote("沃卡罗".encode("gbk")), "Feedback about 沃卡罗"),
            (urllib.parse.quote("<script>x</script>"), "Feedback about &lt;script&gt;x&lt;/script&gt;"),
            ("%FF%FF", "Feedback about \ufffd"),
            ("%7B%7Btopic%7D%7D", "Feedback about {{topic}}"),
        ]
        for kw, shown in cases:
            with self.subTest(kw=kw):
                status, _, body = self.service.request("/f?kw=" + kw)
                self.assertEqual(status, 200)
                self.assertIn(shown, body.decode("utf-8"))
        form = urllib.parse.urlencode({"topic": "Vokaro", "message": "Stalls <b>twice</b>"}).encode()
        status, _, body = self.service.request("/f", data=form)
        self.assertEqual(status, 200)
        self.assertIn("Stalls &lt;b&gt;twice&lt;/b&gt;", body.decode("utf-8"))
        self.assertEqual(self.service.request("/f", data=b"m" * (16 * 1024 + 1))[0], 413)

    def test_nothing_outside_the_published_tree_is_served(self):
        for path in ("/nothing-here", "/files/", "/../secret.txt", "/%2e%2e/secret.txt", "/files/..%2f..%2fsecret.txt",
                     "/files/link.txt", "/files%5c..%5c..%5csecret.txt", "/files/%ff.exe", "/site", "/thanks.html", "/layout.html"):
            with self.subTest(path=path):
                status, _, body = self.service.request(path)
                self.assertEqual(status, 404)
                self.assertNotIn(b"outside", body)

    def test_without_a_published_tree_nothing_is_offered(self):
        with tempfile.TemporaryDirectory() as folder:
            service = DemoService(folder)
            try:
                self.assertEqual(service.request("/upgrade/vkroting/vkro_upgrade.inf")[0], 404)
                self.assertIn(b"No version is published", service.request("/download.html")[2])
            finally:
                service.stop()

    def test_every_request_is_logged_to_the_file_and_to_stdout(self):
        with tempfile.TemporaryDirectory() as folder:
            service = DemoService(folder)
            try:
                service.request("/settings/fix/settings.ini")
                service.request("/missing")
                service.request("/f", data=b"message=hi")
                with socket.create_connection(("127.0.0.1", service.port), timeout=10) as raw:
                    raw.sendall(b"NONSENSE\r\n\r\n")
                    raw.recv(1024)
            finally:
                output = service.stop()
            with open(service.log, encoding="utf-8") as file:
                logged = file.read().splitlines()
        expected = [r'"GET /settings/fix/settings.ini HTTP/1.1" 200 \d+ "%s"' % re.escape(CLIENT_AGENT),
                    r'"GET /missing HTTP/1.1" 404 \d+ "', r'"POST /f HTTP/1.1" 200 \d+ "', r'"NONSENSE" 400 ']
        self.assertEqual(len(logged), len(expected), logged)
        for line, pattern in zip(logged, expected):
            self.assertRegex(line, r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d 127\.0\.0\.1 " + pattern)
            self.assertIn(line, output.splitlines())

    def test_a_busy_port_is_reported(self):
        with tempfile.TemporaryDirectory() as folder:
            with self.assertRaisesRegex(RuntimeError, "cannot listen on 127.0.0.1:%d" % self.service.port):
                DemoService(folder, port=self.service.port)


def bmp(width, height, pixels, bits=24, top_down=False):
    """A BMP file of rows of (r, g, b) given from the top."""
    pixel_size = bits // 8
    stride = (width * pixel_size + 3) // 4 * 4
    stored = pixels if top_down else pixels[::-1]
    data = b""
    for row in stored:
        line = b"".join(bytes((b, g, r)) + b"\xff" * (pixel_size - 3) for r, g, b in row)
        data += line + b"\0" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0, len(data),
                         0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54) + header + data


def png_pixels(data):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB PNG without filters."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    position, chunks = 8, {}
    while position < len(data):
        length = struct.unpack_from(">I", data, position)[0]
        kind = data[position + 4:position + 8]
        payload = data[position + 8:position + 8 + length]
        crc = struct.unpack_from(">I", data, position + 8 + length)[0]
        assert crc == zlib.crc32(kind + payload) & 0xFFFFFFFF, kind
        chunks[kind] = chunks.get(kind, b"") + payload
        position += 12 + length
    width, height, depth, colour = struct.unpack_from(">IIBB", chunks[b"IHDR"])
    assert (depth, colour) == (8, 2) and b"IEND" in chunks
    raw = zlib.decompress(chunks[b"IDAT"])
    rows = []
    for y in range(height):
        line = raw[y * (1 + 3 * width):(y + 1) * (1 + 3 * width)]
        assert line[0] == 0
        rows.append([tuple(line[1 + 3 * x:4 + 3 * x]) for x in range(width)])
    return width, height, rows


class ScreenshotConversionTest(unittest.TestCase):
    PIXELS = [[(255, 0, 0), (0, 255, 0), (0, 0, 255)], [(1, 2, 3), (250, 128, 7), (255, 255, 255)]]

    def convert(self, data):
        with tempfile.TemporaryDirectory() as folder:
            source, target = os.path.join(folder, "in.bmp"), os.path.join(folder, "out.png")
            with open(source, "wb") as file:
                file.write(data)
            result = subprocess.run([sys.executable, CONVERTER, source, target], capture_output=True, text=True)
            output = None
            if os.path.exists(target):
                with open(target, "rb") as file:
                    output = file.read()
            return result.returncode, output

    def test_pixels_keep_their_colour_and_place(self):
        for bits, top_down in ((24, False), (24, True), (32, False)):
            with self.subTest(bits=bits, top_down=top_down):
                status, png = self.convert(bmp(3, 2, self.PIXELS, bits, top_down))
                self.assertEqual(status, 0)
                self.assertEqual(png_pixels(png), (3, 2, self.PIXELS))

    def test_broken_files_are_refused(self):
        whole = bmp(3, 2, self.PIXELS)
        for name, data in (("cut short", whole[:-5]), ("not a bitmap", b"GIF89a" + whole[6:]),
                           ("compressed", whole[:30] + struct.pack("<I", 1) + whole[34:]),
                           ("zero width", whole[:18] + struct.pack("<i", 0) + whole[22:])):
            with self.subTest(name=name):
                self.assertEqual(self.convert(data), (1, None))


if __name__ == "__main__":
    unittest.main()
