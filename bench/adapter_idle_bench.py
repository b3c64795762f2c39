"""The running client's idle processor time with its skin adapter against without it, under Wine.

usage: python3 bench/adapter_idle_bench.py [--build DIR] [--rounds N] [--idle SECONDS] [--settle SECONDS]
(the options and defaults of bench/client_bench.py)

Runs DIR/app/Vokaro.exe and DIR/bench/VokaroWithoutAdapter.exe (the same client, its main
window's adapter freed at start) alternately, one at a time, ROUNDS times each, against the demo
service on the port the build was made for, each from a scratch folder of its own with the
Skins beside it, exactly as bench/client_bench.py runs the client. The baseline is the run
without the adapter. Prints the medians of the idle processor time (per cent of one core over
SECONDS, after the home page's request and SETTLE seconds) and their ratio; it never fails on a
figure. The environment is Wine's (WINEPREFIX, DISPLAY, ...), as scripts/bench-all.sh sets it
up; build the tree with

    cmake --preset windows -B build/bench -DVOKARO_SITE_URL=http://127.0.0.1:8781 \\
        -DVOKARO_HOME_URL=http://127.0.0.1:8781/player.html
    cmake --build build/bench --target Vokaro VokaroWithoutAdapter --parallel 2
"""
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import client_bench  # noqa: E402

PROGRAMS = [("with adapter", os.path.join("app", "Vokaro.exe")),
            ("without adapter", os.path.join("bench", "VokaroWithoutAdapter.exe"))]


def program_run(build, program, scratch_root, arrivals, options):
    folder = tempfile.mkdtemp(prefix="client-", dir=scratch_root)
    shutil.copy2(os.path.join(build, program), folder)
    shutil.copytree(os.path.join(build, "app", "Skins"), os.path.join(folder, "Skins"))
    return client_bench.measure([os.path.join(folder, os.path.basename(program))], folder, arrivals, options)


def main(argv):
    # The client benchmark's options: --build, --rounds, --idle, --settle (--sizes is not used).
    options = client_bench.parse_arguments(argv)
    build = os.path.abspath(options.build)
    home_url = client_bench.cache_value(build, "VOKARO_HOME_URL")
    scratch_root = os.path.join(build, "adapter-bench-runs")
    shutil.rmtree(scratch_root, ignore_errors=True)
    os.makedirs(scratch_root)
    idle = {name: [] for name, _ in PROGRAMS}

    def runner(name, program):
        return lambda arrivals: idle[name].append(program_run(build, program, scratch_root, arrivals, options)[3])

    if not client_bench.run_rounds(home_url, scratch_root, options.rounds,
                                   [(name, runner(name, program)) for name, program in PROGRAMS]):
        return 1
    with_adapter = statistics.median(idle["with adapter"])
    without_adapter = statistics.median(idle["without adapter"])
    print("Medians of %d rounds; idle over %g s after %g s of settling (one tick of %g ms is %.3f%% of one"
          " core over that window)." % (options.rounds, options.idle, options.settle,
                                        1000 / client_bench.TICKS_PER_SECOND,
                                        100 / client_bench.TICKS_PER_SECOND / options.idle))
    print()
    print("| idle (% of one core) | without adapter | with adapter | with / without |")
    print("|---|---:|---:|---:|")
    print("| Vokaro.exe | %.3f | %.3f | %s |" % (
        without_adapter, with_adapter, "%.2f" % (with_adapter / without_adapter) if without_adapter > 0 else "-"))
    print()
    print("each run: without %s; with %s" % (", ".join("%.3f" % value for value in idle["without adapter"]),
                                             ", ".join("%.3f" % value for value in idle["with adapter"])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
