"""The GUI test bench: drives a Windows program of the client under Wine from
outside.

- gui_probe (Probe.cpp) lists window trees as JSON lines, reads message boxes
  and presses buttons;
- xdotool gives real mouse and keyboard input on the X display;
- ImageMagick's `import` takes screenshots, kept under the artifacts folder;
- the address recorder installed by tools/gui-setup writes every page the
  program tries to open into urls.log in the artifacts folder.

Every wait is bounded. The display comes from $DISPLAY (tools/test starts a
virtual one when there is none).
"""

import json
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, "tools", "wine-run")
GUI_SETUP = os.path.join(ROOT, "tools", "gui-setup")


def windows_path(unix_path):
    """The Wine drive Z: path of a Unix path."""
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


class Bench:
    def __init__(self, probe, artifacts):
        self.probe_exe = probe
        self.artifacts = artifacts
        os.makedirs(artifacts, exist_ok=True)
        self.url_log = os.path.join(artifacts, "urls.log")
        if os.path.exists(self.url_log):
            os.remove(self.url_log)
        self.processes = []

    # -- Wine programs -----------------------------------------------------
    def setup(self):
        subprocess.run([GUI_SETUP], check=True, timeout=300)

    def start(self, exe, *args):
        env = dict(os.environ, OSTRANE_URL_LOG=windows_path(self.url_log))
        process = subprocess.Popen([WINE_RUN, exe, *args], env=env, cwd=os.path.dirname(exe),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def stop_all(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait(timeout=30)

    def probe(self, *args):
        """Runs gui_probe; returns (exit code, list of JSON objects). Now and
        then Wine holds a new process up for minutes (seen when the client
        started its desktop process a moment before); a probe that has not
        ended 15 s after its own wait is stopped and tried once more."""
        waited_ms = int(args[args.index("--timeout-ms") + 1]) if "--timeout-ms" in args else 0
        for attempt in (1, 2):
            try:
                result = subprocess.run([WINE_RUN, self.probe_exe, *args], capture_output=True,
                                        timeout=waited_ms / 1000 + 15)
                break
            except subprocess.TimeoutExpired:
                if attempt == 2:
                    raise
                print(f"gui_probe {' '.join(args)}: no end, tried again", file=sys.stderr, flush=True)
        objects = [json.loads(line) for line in result.stdout.decode("utf-8").splitlines() if line.strip()]
        return result.returncode, objects

    def wait_window(self, title, timeout_ms=30000):
        # In short probes, so that a probe held up costs little.
        deadline = time.monotonic() + timeout_ms / 1000
        while True:
            left_ms = max(0, int((deadline - time.monotonic()) * 1000))
            code, found = self.probe("find", "--title", title, "--timeout-ms", str(min(left_ms, 5000)))
            if code == 0 and found:
                return found[0]
            if left_ms <= 5000:
                raise AssertionError(f"no window titled {title!r}")

    def tree(self, title):
        return self.probe("list", "--title", title)[1]

    def message_box(self, timeout_ms=10000):
        code, found = self.probe("messagebox", "--timeout-ms", str(timeout_ms))
        return found[0] if code == 0 and found else None

    def popup_menu(self, timeout_ms=10000):
        code, found = self.probe("popupmenu", "--timeout-ms", str(timeout_ms))
        return found[0] if code == 0 and found else None

    def press(self, hwnd):
        code, _ = self.probe("click", "--hwnd", hwnd)
        if code != 0:
            raise AssertionError(f"cannot press {hwnd}")

    # -- Real input and screenshots ------------------------------------------
    @staticmethod
    def centre(window):
        left, top, right, bottom = window["rect"]
        return (left + right) // 2, (top + bottom) // 2

    def mouse_move(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True, timeout=30)

    def mouse_click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True, timeout=30)

    def screenshot(self, rect, name):
        left, top, right, bottom = rect
        path = os.path.join(self.artifacts, name)
        subprocess.run(["import", "-window", "root", "-crop", f"{right - left}x{bottom - top}+{left}+{top}", path],
                       check=True, timeout=60)
        return path

    @staticmethod
    def differing_pixels(a, b):
        result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, timeout=60)
        return int(float(result.stderr.decode().split()[0]))

    # -- Addresses the program tried to open ----------------------------------
    def opened_urls(self):
        if not os.path.exists(self.url_log):
            return []
        with open(self.url_log, encoding="utf-8") as f:
            return [line.strip().strip('"') for line in f if line.strip()]


def wait_until(condition, timeout_s=20.0, step_s=0.2):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step_s)
    return condition()


def find(tree, **wanted):
    """The first window of a tree whose fields match."""
    for window in tree:
        if all(window.get(key) == value for key, value in wanted.items()):
            return window
    raise AssertionError(f"no window with {wanted}")


SKIPPED = 77  # the exit code ctest reads as "skipped" (no display)


def start_bench(program_option):
    """Parses --probe, --<program_option> and --artifacts and sets the bench
    up: (bench, program path), or None when there is no display."""
    import argparse

    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument(f"--{program_option}", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        print("no display: skipped")
        return None
    bench = Bench(args.probe, args.artifacts)
    bench.setup()
    return bench, getattr(args, program_option)


def run_main(program_option, scenarios):
    """The whole of a GUI test script: the bench set up, then the scenarios
    run with the program given as --<program_option>; the exit code (77,
    skipped, without a display)."""
    started = start_bench(program_option)
    if started is None:
        return SKIPPED
    bench, program = started
    return run_scenarios(bench, program, scenarios)


def run_scenarios(bench, program, scenarios):
    """Runs every scenario(bench, program), reporting each, and answers the
    exit code: 1 when any failed."""
    import traceback

    failed = 0
    for scenario in scenarios:
        try:
            scenario(bench, program)
            print(f"{scenario.__name__}: passed", flush=True)
        except Exception as error:  # report every scenario, then fail
            failed += 1
            print(f"{scenario.__name__}: FAILED: {error!r}", flush=True)
            traceback.print_exc()
    print(f"{len(scenarios) - failed} passed, {failed} failed")
    return 1 if failed else 0
