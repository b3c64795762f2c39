"""The client's start, memory and idle processor time against its floor, under Wine.

usage: python3 bench/client_bench.py [--build DIR] [--rounds N] [--idle SECONDS] [--settle SECONDS]
                                     [--sizes RELEASE-BUILD]

The floor is bench/BareBrowserHost.exe: a plain window hosting the same browser control and
opening the same home page. The two run alternately, one at a time, ROUNDS times each, against
the demo service (tools/demo-service) served from this process on the port the client was built
for (its VOKARO_HOME_URL in DIR/CMakeCache.txt). Every client run gets a scratch folder of its
own with a copy of Vokaro.exe and its Skins, so each starts as on a first run.

  start   process start to the home page's request arriving at the service
  memory  after start and SETTLE seconds: the process's private resident memory and its working
          set, read from outside twice: as Linux sees the Wine process (/proc) and as Windows
          counts them (GetProcessMemoryInfo's private bytes and working set, from
          bench/MemoryProbe.exe)
  idle    processor time (user and system) over the next SECONDS, in per cent of one core

The environment is Wine's (WINEPREFIX, DISPLAY, ...): scripts/bench-all.sh sets it up. Prints
one table of medians with the ratios and their targets, and below them the shipped files' sizes
from the release build (bench/sizes.py); it reports, it never fails on a figure.
"""
import argparse
import http.server
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "demo-service"))
import demo_service  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "bench"))
import sizes  # noqa: E402

START_TIMEOUT = 120
TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")


class ArrivalLog:
    """When each request for the home page arrived, on the monotonic clock."""

    def __init__(self, home_path):
        self.home_path = home_path
        self.condition = threading.Condition()
        self.arrivals = []

    def note(self, target):
        if urllib.parse.urlsplit(target).path != self.home_path:
            return
        with self.condition:
            self.arrivals.append(time.monotonic())
            self.condition.notify_all()

    def first_after(self, start, timeout):
        """The first arrival after start, or None when none came within timeout."""
        deadline = start + timeout
        with self.condition:
            while True:
                later = [when for when in self.arrivals if when >= start]
                if later:
                    return later[0]
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    return None
                self.condition.wait(remaining)


class QuietLog(demo_service.RequestLog):
    """The service's request log in its file only: stdout carries the table."""

    def write(self, line):
        with self.lock:
            self.file.write(line + "\n")
            self.file.flush()


def start_service(home_url, log_path):
    address = urllib.parse.urlsplit(home_url)
    arrivals = ArrivalLog(address.path)

    class TimedHandler(demo_service.Handler):
        def do_GET(self):
            arrivals.note(self.path)
            super().do_GET()

    server = http.server.ThreadingHTTPServer((address.hostname, address.port), TimedHandler)
    server.daemon_threads = True
    server.site = demo_service.DemoSite(None)
    server.site.site_url = "%s://%s" % (address.scheme, address.netloc)
    server.log = QuietLog(log_path)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, arrivals


def cache_value(build, name):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as file:
        found = re.search(r"^%s:[A-Z]+=(.*)$" % name, file.read(), re.MULTILINE)
    if not found:
        sys.exit("bench: %s has no %s; configure it for a local service" % (build, name))
    return found.group(1)


def memory_kib(pid):
    """Private resident and working set (resident) memory in KiB."""
    fields = {}
    with open("/proc/%d/smaps_rollup" % pid) as file:
        for line in file:
            parts = line.split()
            if len(parts) == 3 and parts[2] == "kB":
                fields[parts[0].rstrip(":")] = int(parts[1])
    return fields["Private_Clean"] + fields["Private_Dirty"], fields["Rss"]


def windows_memory_kib(build, program):
    """Private bytes (the commit charge) and working set in KiB as the Windows side reports them
    for the program started from that file."""
    probe = subprocess.run(["wine", os.path.join(build, "bench", "MemoryProbe.exe"), "Z:" + program],
                           capture_output=True, text=True, timeout=60)
    found = re.search(r"commit=(\d+) private_usage=\d+ working_set=(\d+)", probe.stdout)
    if probe.returncode != 0 or not found:
        raise RuntimeError("MemoryProbe found no process for %s (exit code %d)" % (program, probe.returncode))
    return int(found.group(1)) // 1024, int(found.group(2)) // 1024


def processor_seconds(pid):
    with open("/proc/%d/stat" % pid) as file:
        # The name in parentheses may hold spaces; the fields after it are fixed.
        after_name = file.read().rsplit(")", 1)[1].split()
    return (int(after_name[11]) + int(after_name[12])) / TICKS_PER_SECOND


def stop(process):
    process.kill()
    process.wait()


def measure(build, command, folder, arrivals, options):
    """One run: start seconds, private KiB, working-set KiB, idle per cent of one core, and the
    private and working-set KiB of the Windows view."""
    started = time.monotonic()
    process = subprocess.Popen(["wine"] + command, cwd=folder, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        arrived = arrivals.first_after(started, START_TIMEOUT)
        if arrived is None:
            raise RuntimeError("%s: no home-page request within %d s" % (command[0], START_TIMEOUT))
        time.sleep(options.settle)
        if process.poll() is not None:
            raise RuntimeError("%s ended early with exit code %d" % (command[0], process.returncode))
        private, working_set = memory_kib(process.pid)
        windows_private, windows_working_set = windows_memory_kib(build, command[0])
        # The probe's own start is not part of the idle window.
        before = processor_seconds(process.pid)
        time.sleep(options.idle)
        idle = (processor_seconds(process.pid) - before) / options.idle * 100
        return arrived - started, private, working_set, idle, windows_private, windows_working_set
    finally:
        stop(process)


def client_run(build, scratch_root, arrivals, options):
    folder = tempfile.mkdtemp(prefix="client-", dir=scratch_root)
    shutil.copy2(os.path.join(build, "app", "Vokaro.exe"), folder)
    shutil.copytree(os.path.join(build, "app", "Skins"), os.path.join(folder, "Skins"))
    return measure(build, [os.path.join(folder, "Vokaro.exe")], folder, arrivals, options)


def floor_run(build, scratch_root, home_url, arrivals, options):
    return measure(build, [os.path.join(build, "bench", "BareBrowserHost.exe"), home_url], scratch_root,
                   arrivals, options)


# (label, unit, index in a run's figures, scale, target ratio or None)
ROWS = [
    ("start", "s", 0, 1, 1.2),
    ("private memory", "MiB", 1, 1 / 1024, 1.3),
    ("working set", "MiB", 2, 1 / 1024, 1.3),
    ("private bytes, Windows view", "MiB", 4, 1 / 1024, 1.3),
    ("working set, Windows view", "MiB", 5, 1 / 1024, 1.3),
]
IDLE_TARGET = 0.5


def print_table(floor, client, options):
    print("Medians of %d rounds; idle over %g s after %g s of settling (processor time is counted in"
          " ticks of %g ms: %.3f%% of one core over that window)." % (
              options.rounds, options.idle, options.settle, 1000 / TICKS_PER_SECOND,
              100 / TICKS_PER_SECOND / options.idle))
    print()
    print("| measure | floor | client | client / floor | target | within |")
    print("|---|---:|---:|---:|---|---|")
    for label, unit, index, scale, target in ROWS:
        floor_value = statistics.median(run[index] for run in floor) * scale
        client_value = statistics.median(run[index] for run in client) * scale
        ratio = client_value / floor_value
        print("| %s (%s) | %.2f | %.2f | %.2f | <= %.1fx | %s |" % (
            label, unit, floor_value, client_value, ratio, target, "yes" if ratio <= target else "NO"))
    floor_idle = statistics.median(run[3] for run in floor)
    client_idle = statistics.median(run[3] for run in client)
    print("| idle (%% of one core) | %.3f | %.3f | %s | < %.1f%% | %s |" % (
        floor_idle, client_idle, "%.2f" % (client_idle / floor_idle) if floor_idle > 0 else "-",
        IDLE_TARGET, "yes" if client_idle < IDLE_TARGET else "NO"))
    for label, size, limit, path in sizes.measured(options.sizes):
        if size is None:
            print("| size of %s (KiB) | | not built: %s | | | |" % (label, path))
            continue
        print("| size of %s (KiB) | | %.1f | | %s | %s |" % (
            label, size / 1024, "" if limit is None else "<= %d bytes" % limit,
            "" if limit is None else ("yes" if size <= limit else "NO")))


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description="The client's start, memory and idle time against its floor.")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "bench"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--idle", type=float, default=60.0, help="the idle window in seconds")
    parser.add_argument("--settle", type=float, default=5.0, help="seconds between start and the memory reading")
    parser.add_argument("--sizes", default=os.path.join(ROOT, "build", "release"),
                        help="the release build whose shipped files' sizes the table ends with")
    options = parser.parse_args(argv)
    if options.rounds < 1 or options.idle <= 0 or options.settle < 0:
        parser.error("rounds and idle must be positive, settle not negative")
    return options


def run_rounds(home_url, scratch_root, rounds, named_runs):
    """Serves the demo service and makes each named run (a name and a function of the arrival
    log) once a round; False when one failed."""
    server, arrivals = start_service(home_url, os.path.join(scratch_root, "service.log"))
    try:
        for round_number in range(rounds):
            # Alternating which goes first evens out what one leaves warm for the other.
            order = named_runs if round_number % 2 == 0 else list(reversed(named_runs))
            for name, run in order:
                print("bench: round %d, %s" % (round_number + 1, name), file=sys.stderr, flush=True)
                run(arrivals)
    except RuntimeError as error:
        print("bench: %s" % error, file=sys.stderr)
        return False
    finally:
        server.shutdown()
        server.server_close()
    return True


def main(argv):
    options = parse_arguments(argv)
    build = os.path.abspath(options.build)
    home_url = cache_value(build, "VOKARO_HOME_URL")
    scratch_root = os.path.join(build, "bench-runs")
    shutil.rmtree(scratch_root, ignore_errors=True)
    os.makedirs(scratch_root)
    floor, client = [], []
    runs = [("floor", lambda arrivals: floor.append(floor_run(build, scratch_root, home_url, arrivals, options))),
            ("client", lambda arrivals: client.append(client_run(build, scratch_root, arrivals, options)))]
    if not run_rounds(home_url, scratch_root, options.rounds, runs):
        return 1
    print_table(floor, client, options)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
