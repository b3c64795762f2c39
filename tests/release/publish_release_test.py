"""The release tool on real builds: the tree it writes, served by the demo service, and the builds
and messages it refuses.

usage: publish_release_test.py VOKARO_EXE SETUP_EXE INFO_FILE_CHECK OBJCOPY VERSION
"""
import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "release", "publish_release.py")
sys.path.insert(0, os.path.join(ROOT, "tests", "tools"))
from demo_service_test import DemoService  # noqa: E402

VOKARO_EXE, SETUP_EXE, CHECKER, OBJCOPY, VERSION = sys.argv[1:6]
del sys.argv[1:6]


class Build:
    """A build folder as the tool expects one, made of the real build's files."""

    def __init__(self, folder, program=VOKARO_EXE, setup=SETUP_EXE):
        self.path = os.path.join(folder, "build")
        os.makedirs(os.path.join(self.path, "app"))
        os.makedirs(os.path.join(self.path, "installer"))
        if program:
            shutil.copy(program, os.path.join(self.path, "app", "Vokaro.exe"))
        if setup:
            shutil.copy(setup, os.path.join(self.path, "installer", os.path.basename(setup)))


def publish(build, base, tree, *options):
    return subprocess.run([sys.executable, TOOL, build, base, tree, "--checker", CHECKER] + list(options),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=600)


def fetch(url):
    with urllib.request.urlopen(url, timeout=10) as answer:
        return answer.read()


class PublishedTree(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.tree = os.path.join(self.folder, "tree")
        os.makedirs(self.tree)
        self.service = DemoService(self.folder, publish=self.tree)
        self.build = Build(self.folder)

    def tearDown(self):
        self.service.stop()
        shutil.rmtree(self.folder)

    def test_the_served_offer_names_the_served_installer(self):
        result = publish(self.build.path, self.service.url, self.tree, "--title-color", "0x503A1E")
        self.assertEqual(result.returncode, 0, result.stderr)

        info = fetch(self.service.url + "/upgrade/vkroting/vkro_upgrade.inf")
        lines = info.split(b"\r\n")
        self.assertIn(b"#version=" + VERSION.encode(), lines)
        self.assertIn(b"#method=1", lines)
        url = next(line[5:].decode() for line in lines if line.startswith(b"#url="))
        self.assertEqual(url, self.service.url + "/files/Vokaro-Setup-%s.exe" % VERSION)
        message = info[info.index(b"#message={") + 10:info.index(b"}")].decode("gbk")
        self.assertEqual(message, "Vokaro %s 新版本已发布。\r\nVokaro %s is out." % (VERSION, VERSION))
        with open(SETUP_EXE, "rb") as file:
            self.assertEqual(fetch(url), file.read())

        settings = configparser.ConfigParser()
        settings.read_string(fetch(self.service.url + "/settings/fix/settings.ini").decode("ascii"))
        self.assertEqual(dict(settings["General"]), {
            "homeurl": self.service.url + "/player.html", "clientwidth": "400", "clientheight": "560",
            "titlebkgndcolor": "$503A1E"})
        self.assertIn(('href="%s"' % url).encode(), fetch(self.service.url + "/download.html"))

    def test_a_program_offer_carries_the_program_itself(self):
        result = publish(self.build.path, self.service.url, self.tree, "--method", "program", "--message", "新版")
        self.assertEqual(result.returncode, 0, result.stderr)
        info = fetch(self.service.url + "/upgrade/vkroting/vkro_upgrade.inf")
        url = self.service.url + "/files/%s/Vokaro.exe" % VERSION
        self.assertIn(b"#method=0\r\n#url=" + url.encode() + b"\r\n#message={" + "新版".encode("gbk") + b"}", info)
        with open(VOKARO_EXE, "rb") as file:
            self.assertEqual(fetch(url), file.read())

    def test_a_new_release_replaces_the_offer_and_keeps_earlier_files(self):
        earlier = os.path.join(self.tree, "files", "Vokaro-Setup-0.9.0.0.exe")
        os.makedirs(os.path.dirname(earlier))
        with open(earlier, "wb") as file:
            file.write(b"earlier")
        self.assertEqual(publish(self.build.path, self.service.url, self.tree).returncode, 0)
        self.assertEqual(publish(self.build.path, self.service.url, self.tree, "--message", "again").returncode, 0)
        self.assertTrue(fetch(self.service.url + "/upgrade/vkroting/vkro_upgrade.inf").endswith(b"{again}\r\n"))
        self.assertEqual(fetch(self.service.url + "/files/Vokaro-Setup-0.9.0.0.exe"), b"earlier")


class Refusals(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.tree = os.path.join(self.folder, "tree")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def refused(self, build, *options, base="http://127.0.0.1:8765"):
        result = publish(build, base, self.tree, *options)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.tree, "upgrade")), "an offer was published")
        return result.stderr

    def test_builds_that_cannot_be_published(self):
        text = os.path.join(self.folder, "text.exe")
        with open(text, "wb") as file:
            file.write(b"MZ but nothing after")
        unversioned = os.path.join(self.folder, "unversioned.exe")
        subprocess.run([OBJCOPY, "--remove-section", ".rsrc", VOKARO_EXE, unversioned], check=True)
        cases = [
            ("no program", dict(program=None), "has no app/Vokaro.exe"),
            ("not a program", dict(program=text), "not a Windows program"),
            ("no version resource", dict(program=unversioned), "no version resource"),
            ("no installer", dict(setup=None), "has no installer for its version " + VERSION),
        ]
        for name, files, reason in cases:
            with self.subTest(name):
                case = os.path.join(self.folder, name)
                os.makedirs(case)
                stderr = self.refused(Build(case, **files).path)
                self.assertIn("refused", stderr)
                self.assertIn(reason, stderr)

    def test_offers_the_client_would_misread(self):
        build = Build(self.folder).path
        cases = [
            ("a brace ends the message early", ["--message", "a}b"], "cannot contain '}'"),
            ("not writable in GBK", ["--message", "Vokaro \U0001F3B5"], "GBK cannot write"),
            # The reader takes the first url2 marker anywhere, also inside the message.
            ("a marker in the message", ["--message", "see #url2=http://127.0.0.1/x.exe"],
             "the client would misread the information file"),
        ]
        for name, options, reason in cases:
            with self.subTest(name):
                self.assertIn(reason, self.refused(build, *options))
        self.assertIn("http or https", self.refused(build, base="file:///C:/tree"))
        self.assertIn("the home page", self.refused(build, "--home-url", "http://播放.example/"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
