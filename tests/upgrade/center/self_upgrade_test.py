"""The client upgrades itself, end to end, as a user's machine sees it: the real client under
Wine, built against a local service (the demo service) that publishes a newer build of the same
client; the real helper embedded in it replaces the program and starts the new version.

usage: self_upgrade_test.py --client EXE --next EXE --next-version A.B.C.D --site URL
                            --prefix WINEPREFIX --probe WindowProbe.exe --skins DIR
"""
import argparse
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tests", "app"))
from check_image import Image  # noqa: E402

RT_VERSION = 16
SERVICE = os.path.join(ROOT, "tools", "demo-service", "demo_service.py")
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run")
OPTIONS = None
EXIT_COMMAND = "102"


def file_version(path):
    """The four numbers of the file's fixed version information (its version resource)."""
    with open(path, "rb") as file:
        data = Image(file.read()).resource(RT_VERSION)
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    most, least = struct.unpack_from("<II", data, at + 8)
    return (most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF)


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.25)
    return condition()


def offered_versions(prefix):
    """The offer kept in each user settings file of the client in the prefix."""
    values = []
    for path in glob.glob(os.path.join(prefix, "drive_c", "users", "*", "**", "Vokaro.ini"), recursive=True):
        with open(path, "rb") as file:
            for line in file.read().decode("latin-1").splitlines():
                if line.startswith("OfferedVersion="):
                    values.append(line.split("=", 1)[1])
    return values


class SelfUpgradeTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vokaro-upgrade-")
        self.install = os.path.join(self.folder, "Program Files", "Vokaro Test")
        os.makedirs(self.install)
        shutil.copy(OPTIONS.client, os.path.join(self.install, "Vokaro.exe"))
        shutil.copytree(OPTIONS.skins, os.path.join(self.install, "Skins"))
        for stale in glob.glob(os.path.join(OPTIONS.prefix, "drive_c", "users", "*", "**", "Vokaro.ini"),
                               recursive=True):
            os.remove(stale)
        site = urllib.parse.urlsplit(OPTIONS.site)
        publish = os.path.join(self.folder, "site")
        os.makedirs(os.path.join(publish, "upgrade", "vkroting"))
        os.makedirs(os.path.join(publish, "files"))
        shutil.copy(OPTIONS.next, os.path.join(publish, "files", "Vokaro.exe"))
        with open(os.path.join(publish, "upgrade", "vkroting", "vkro_upgrade.inf"), "wb") as info:
            info.write(("Upgrade information\r\n#version=%s\r\n#method=0\r\n#url=%s/files/Vokaro.exe\r\n"
                        "#message={Faster start.}\r\n" % (OPTIONS.next_version, OPTIONS.site)).encode())
        self.log = os.path.join(self.folder, "requests.log")
        port_file = os.path.join(self.folder, "port")
        self.service = subprocess.Popen([sys.executable, SERVICE, "--port", str(site.port), "--log", self.log,
                                         "--port-file", port_file, "--publish", publish],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertTrue(wait_for(lambda: os.path.exists(port_file), 10), "the service did not start")

    def tearDown(self):
        self.probe("post", "TfmLirraClient", EXIT_COMMAND)
        self.service.terminate()
        self.service.wait(timeout=10)
        shutil.rmtree(self.folder, ignore_errors=True)

    def wine(self, program, *arguments):
        return subprocess.Popen([WINE_RUN, OPTIONS.prefix, program] + list(arguments),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def probe(self, *arguments):
        return self.wine(OPTIONS.probe, *arguments).wait(timeout=120)

    def requests(self):
        with open(self.log, encoding="utf-8", errors="replace") as file:
            return file.read()

    def test_the_client_replaces_itself_by_the_newer_build_and_starts_it(self):
        program = os.path.join(self.install, "Vokaro.exe")
        next_version = tuple(int(n) for n in OPTIONS.next_version.split("."))
        self.assertLess(file_version(program), next_version)
        client = self.wine(program)
        self.assertEqual(self.probe("wait", "TfmLirraClient", "60"), 0, "the client's window did not show")

        # Checked, downloaded, counted down (15 s) and ended; the offer is kept before the restart.
        self.assertTrue(wait_for(lambda: OPTIONS.next_version in offered_versions(OPTIONS.prefix),
                                 90), "no offer was kept before the restart")
        self.assertEqual(client.wait(timeout=60), 0)
        self.assertIn("GET /upgrade/vkroting/vkro_upgrade.inf", self.requests())
        self.assertIn("GET /files/Vokaro.exe", self.requests())

        # The helper put the new version in place and started it; the restarted client saw the
        # version it was restarted for and showed its notice, which forgets the kept offer.
        self.assertTrue(wait_for(lambda: file_version(program) == next_version, 60), file_version(program))
        self.assertEqual(glob.glob(os.path.join(self.install, "*.uTMP")), [])
        self.assertEqual(self.probe("wait", "TfmLirraClient", "60"), 0, "the new version did not start")
        self.assertTrue(wait_for(lambda: offered_versions(OPTIONS.prefix) == [], 30), offered_versions(OPTIONS.prefix))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("--client", "--next", "--next-version", "--site", "--prefix", "--probe", "--skins"):
        parser.add_argument(name, required=True)
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
