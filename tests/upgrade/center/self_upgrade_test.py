"""The client upgrades itself, end to end, as a user's machine sees it: the real client under
Wine, built against a local service (the demo service) that publishes a newer build of the same
client; the real helper embedded in it replaces the program and starts the new version.

usage: fixture_server.py self_upgrade_test.py --client EXE --next EXE --next-version A.B.C.D
                            --site URL --prefix WINEPREFIX --probe WindowProbe.exe
                            --command-probe CommandLineProbe.exe --balloon-probe BalloonProbe.exe
                            --skins DIR --setup EXE

Run under the fixture server, which serves a download that trickles. The Wine prefix is the
test's own: its wineserver and the X server that the Wine wrapper gave it are ended at the end.
"""
import argparse
import glob
import os
import shutil
import signal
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
CLIENT_CLASS = "TfmLirraClient"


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


def windows_path(path):
    """The path as the programs under Wine see it."""
    return "Z:" + path.replace("/", "\\")


def user_files(prefix, name):
    return glob.glob(os.path.join(prefix, "drive_c", "users", "*", "**", name), recursive=True)


def offered_versions(prefix):
    """The offer kept in each user settings file of the client in the prefix."""
    values = []
    for path in user_files(prefix, "Vokaro.ini"):
        with open(path, "rb") as file:
            for line in file.read().decode("latin-1").splitlines():
                if line.startswith("OfferedVersion="):
                    values.append(line.split("=", 1)[1])
    return values


RESTART_NOTICE = "%s 刚刚重新启动最新更新的版本，请继续使用，给您带来的不便尽请原谅，谢谢！"
SETUP_SWITCHES = "/VERYSILENT /SUPPRESSMSGBOXES /LOG /NOCANCEL /NORESTART /RESTARTEXITCODE=0"


class SelfUpgradeTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vokaro-upgrade-")
        self.install = os.path.join(self.folder, "Program Files", "Vokaro Test")
        os.makedirs(self.install)
        self.program = os.path.join(self.install, "Vokaro.exe")
        shutil.copy(OPTIONS.client, self.program)
        shutil.copytree(OPTIONS.skins, os.path.join(self.install, "Skins"))
        for stale in user_files(OPTIONS.prefix, "Vokaro.ini"):
            os.remove(stale)
        self.publish = os.path.join(self.folder, "site")
        os.makedirs(os.path.join(self.publish, "upgrade", "vkroting"))
        os.makedirs(os.path.join(self.publish, "files"))
        self.log = os.path.join(self.folder, "requests.log")
        port_file = os.path.join(self.folder, "port")
        self.service = subprocess.Popen([sys.executable, SERVICE, "--port", str(urllib.parse.urlsplit(OPTIONS.site).port),
                                         "--log", self.log, "--port-file", port_file, "--publish", self.publish],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertTrue(wait_for(lambda: os.path.exists(port_file), 10), "the service did not start")
        self.next_version = tuple(int(n) for n in OPTIONS.next_version.split("."))
        self.old_version = file_version(self.program)
        self.assertLess(self.old_version, self.next_version)

    def tearDown(self):
        self.probe("post", CLIENT_CLASS, EXIT_COMMAND)
        self.service.terminate()
        self.service.wait(timeout=10)
        shutil.rmtree(self.folder, ignore_errors=True)

    def wine(self, program, *arguments):
        return subprocess.Popen([WINE_RUN, OPTIONS.prefix, program] + list(arguments),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def probe(self, *arguments):
        return self.wine(OPTIONS.probe, *arguments).wait(timeout=120)

    def command_line(self):
        """The command line of the running client, read from its process."""
        probe = subprocess.run([WINE_RUN, OPTIONS.prefix, OPTIONS.command_probe, CLIENT_CLASS],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=120)
        self.assertEqual(probe.returncode, 0, "the client's command line could not be read")
        return probe.stdout.decode("gbk")

    def restart_command(self):
        return '"%s" %s' % (windows_path(self.program), SETUP_SWITCHES)

    def balloons(self):
        """The texts of the balloons that the notification area shows."""
        probe = subprocess.run([WINE_RUN, OPTIONS.prefix, OPTIONS.balloon_probe],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=120)
        return probe.stdout.decode("gbk").splitlines() if probe.returncode == 0 else []

    def requests(self, path):
        with open(self.log, encoding="utf-8", errors="replace") as file:
            return file.read().count("GET " + path)

    def offer(self, method, files):
        """Publishes the newer version as these files (name, local file or address) with the
        method."""
        lines = ["Upgrade information", "#version=" + OPTIONS.next_version, "#method=%d" % method,
                 "#message={Faster start.}"]
        for number, (name, source) in enumerate(files, 1):
            if source.startswith("http://"):
                lines.append("#url%d=%s" % (number, source))
                continue
            shutil.copy(source, os.path.join(self.publish, "files", name))
            lines.append("#url%d=%s/files/%s" % (number, OPTIONS.site, name))
        with open(os.path.join(self.publish, "upgrade", "vkroting", "vkro_upgrade.inf"), "wb") as info:
            info.write("\r\n".join(lines).encode() + b"\r\n")

    def run_until_restart(self, first_file):
        """Starts the client and waits through its check, download, count-down and end."""
        client = self.wine(self.program)
        self.assertEqual(self.probe("wait", CLIENT_CLASS, "60"), 0, "the client's window did not show")
        # The offer is kept before the restart; the count-down lasts 15 s.
        self.assertTrue(wait_for(lambda: OPTIONS.next_version in offered_versions(OPTIONS.prefix), 90),
                        "no offer was kept before the restart")
        self.assertEqual(client.wait(timeout=60), 0)
        self.assertEqual(self.requests("/upgrade/vkroting/vkro_upgrade.inf"), 1)
        self.assertEqual(self.requests("/files/" + first_file), 1)

    def assert_restarted_as_new_version(self):
        # The restarted client saw the version it was restarted for and showed its notice,
        # which forgets the kept offer.
        self.assertTrue(wait_for(lambda: file_version(self.program) == self.next_version, 60),
                        file_version(self.program))
        self.assertEqual(glob.glob(os.path.join(self.install, "*.uTMP")), [])
        self.assertEqual(self.probe("wait", CLIENT_CLASS, "60"), 0, "the new version did not start")
        self.assertTrue(wait_for(lambda: offered_versions(OPTIONS.prefix) == [], 30), offered_versions(OPTIONS.prefix))
        notice = RESTART_NOTICE % ("Vokaro(%s)" % urllib.parse.urlsplit(OPTIONS.site).netloc)
        self.assertTrue(wait_for(lambda: notice in self.balloons(), 30), self.balloons())
        # Started by the helper with the restart parameters, which are the setup switches; the
        # method digit is the helper's alone.
        self.assertEqual(self.command_line(), self.restart_command())

    def setup_runs(self):
        path = os.path.join(self.install, "setup-command.txt")
        if not os.path.exists(path):
            return []
        with open(path, encoding="latin-1") as file:
            return file.read().splitlines()

    def test_the_client_replaces_itself_by_the_newer_build_and_starts_it(self):
        self.offer(0, [("Vokaro.exe", OPTIONS.next)])
        self.run_until_restart("Vokaro.exe")
        self.assert_restarted_as_new_version()

    def test_a_setup_program_runs_silently_then_the_new_version_starts(self):
        self.offer(1, [("VokaroSetup.exe", OPTIONS.setup), ("Vokaro.new", OPTIONS.next)])
        self.run_until_restart("VokaroSetup.exe")
        self.assert_restarted_as_new_version()
        runs = self.setup_runs()
        self.assertEqual(len(runs), 1, runs)
        self.assertTrue(runs[0].endswith(SETUP_SWITCHES), runs)
        # The helper removes the setup program once it has run.
        self.assertTrue(wait_for(lambda: not os.path.exists(os.path.join(self.install, "VokaroSetup.exe")), 10))

    def test_a_setup_that_installs_nothing_restarts_once_not_in_a_loop(self):
        self.offer(1, [("VokaroSetup.exe", OPTIONS.setup)])
        self.run_until_restart("VokaroSetup.exe")
        self.assertTrue(wait_for(lambda: len(self.setup_runs()) == 1, 60), self.setup_runs())
        self.assertEqual(self.probe("wait", CLIENT_CLASS, "60"), 0, "the old version did not start again")
        self.assertEqual(self.command_line(), self.restart_command())
        # Its first check comes 3 s after the start and finds the same offer: it leaves it alone.
        self.assertTrue(wait_for(lambda: self.requests("/upgrade/vkroting/vkro_upgrade.inf") == 2, 60))
        time.sleep(20)
        self.assertEqual(self.requests("/files/VokaroSetup.exe"), 1)
        self.assertEqual(len(self.setup_runs()), 1)
        self.assertEqual(file_version(self.program), self.old_version)
        self.assertEqual(offered_versions(OPTIONS.prefix), [OPTIONS.next_version])

    def test_exit_during_a_download_ends_the_client_at_once_and_leaves_nothing(self):
        # Twenty megabytes at twenty kilobytes a second: the download outlasts the test.
        trickle = os.environ["VOKARO_FIXTURE_URL"] + "/f/size=20000000&chunk=4096&chunk_delay_ms=200/Vokaro.exe"
        self.offer(0, [("Vokaro.exe", trickle)])
        with open(self.program, "rb") as file:
            program = file.read()
        client = self.wine(self.program)
        self.assertEqual(self.probe("wait", CLIENT_CLASS, "60"), 0, "the client's window did not show")
        partial = os.path.join(self.install, "Vokaro.exe.uTMP")
        self.assertTrue(wait_for(lambda: os.path.exists(partial) and os.path.getsize(partial) > 0, 60),
                        "no download began")
        self.assertEqual(self.probe("post", CLIENT_CLASS, EXIT_COMMAND), 0)
        self.assertEqual(client.wait(timeout=30), 0)
        self.assertEqual(glob.glob(os.path.join(self.install, "*.uTMP")), [])
        with open(self.program, "rb") as file:
            self.assertEqual(file.read(), program)
        # No helper was written out (the client deletes one left from an earlier run at its
        # start) and no offer kept.
        self.assertEqual(user_files(OPTIONS.prefix, "Upgrader.exe"), [])
        self.assertEqual(offered_versions(OPTIONS.prefix), [])


def stop_wine(prefix):
    """Ends the prefix's wineserver and the private X server that the Wine wrapper started for it."""
    subprocess.run(["wineserver", "--kill"], env=dict(os.environ, WINEPREFIX=prefix),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    display_file = prefix + ".display"
    if not os.path.exists(display_file):
        return
    with open(display_file) as file:
        display = file.read().strip()
    try:
        # Xvfb keeps its process id in its lock file.
        with open("/tmp/.X%s-lock" % display.lstrip(":")) as lock:
            os.kill(int(lock.read().strip()), signal.SIGTERM)
    except (OSError, ValueError):
        pass
    os.remove(display_file)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("--client", "--next", "--next-version", "--site", "--prefix", "--probe", "--command-probe",
                 "--balloon-probe", "--skins", "--setup"):
        parser.add_argument(name, required=True)
    OPTIONS, rest = parser.parse_known_args()
    try:
        result = unittest.main(argv=[sys.argv[0]] + rest, exit=False).result
    finally:
        stop_wine(OPTIONS.prefix)
    sys.exit(0 if result.wasSuccessful() else 1)
