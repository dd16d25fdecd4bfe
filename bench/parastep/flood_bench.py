#!/usr/bin/env python3
"""How long parastep stays behind a flood of keys, measured in a private Xvfb.

Usage: flood_bench.py [path/to/parastep] [--keys N] [--runs N]
(the default program is build/parastep/parastep of this tree)

The program is taken to the rate prompt of the enlarged view (key 1). Then one xdotool
command sends N nines with no delay between them and 13 Backspaces: the line takes
the first fourteen nines, finds the row full for the others, and keeps one nine.
Reported per run: the time from xdotool's return (every key is with the X server)
until the end of the first screenshot that shows that one nine alone (ImageMagick's
import, taken back to back, some 60 ms each), with the start of the last screenshot
without it as the lower bound, and the CPU time of all the program's threads from the
first key to that moment, per key. Then Backspace, "50" and Return must bring the
first pass's message, or the run fails.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from xserver import private_server  # noqa: E402

PLANE_WIDTH, PLANE_HEIGHT = 640, 400
TITLE = "放物線のグラフ"


def run(args, env):
    return subprocess.run(args, env=env, capture_output=True).stdout


def find_window(env):
    out = run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"], env).split()
    return out[0].decode() if out else None


def geometry(window, env):
    out = run(["xdotool", "getwindowgeometry", "--shell", window], env).decode()
    fields = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return int(fields["WIDTH"]), int(fields["HEIGHT"])


def screenshot(window, env):
    """The window as (width, height, its pixels as 8-bit RGB); None when there is none."""
    width, height = geometry(window, env)
    # The root window cut to the client area (no window manager: its X window).
    data = run(["import", "-silent", "-window", "root", "-crop", f"{width}x{height}+0+0", "+repage", "-depth", "8",
                "rgb:-"], env)
    if len(data) != 3 * width * height:
        return None
    return width, height, data


def ink(shot, column, row, cells):
    """Whether any lit pixel shows in `cells` text cells from (column, row)."""
    width, height, pixels = shot
    zoom = max(1, min(width // PLANE_WIDTH, height // PLANE_HEIGHT))
    left = (width - PLANE_WIDTH * zoom) // 2 + column * 8 * zoom
    top = (height - PLANE_HEIGHT * zoom) // 2 + row * 16 * zoom
    for y in range(top, top + 16 * zoom):
        line = pixels[3 * (y * width + left): 3 * (y * width + left + cells * 8 * zoom)]
        if any(line):
            return True
    return False


def wait_for(window, env, cond, what, timeout=60):
    """(start of the last screenshot that did not show it, end of the first that did)."""
    t0 = time.monotonic()
    last_without = t0
    while time.monotonic() - t0 < timeout:
        start = time.monotonic()
        shot = screenshot(window, env)
        if shot and cond(shot):
            return last_without, time.monotonic()
        last_without = start
    sys.exit(f"the screen never showed {what}")


def cpu_seconds(pid):
    ns = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                ns += int(f.read().split()[0])
        except FileNotFoundError:
            pass
    return ns / 1e9


def flood_once(exe, env, keys):
    program = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = None
        while not window:
            window = find_window(env)
        # The menu's first line, then the rate prompt at (29, 14).
        wait_for(window, env, lambda shot: ink(shot, 28, 5, 24), "the menu")
        run(["xdotool", "windowfocus", "--sync", window, "key", "1"], env)
        wait_for(window, env, lambda shot: ink(shot, 29, 14, 36), "the rate prompt")
        cpu0 = cpu_seconds(program.pid)
        sent0 = time.monotonic()
        sender = subprocess.Popen(["xdotool", "key", "--delay", "0"] + ["9"] * keys + ["BackSpace"] * 13, env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The program has read every key once one nine is left on the line.
        sender.wait()
        sent = time.monotonic()
        # The cursor shows in the cell after the nine.
        before, answered = wait_for(window, env, lambda shot: ink(shot, 65, 14, 1) and not ink(shot, 67, 14, 12),
                                    "the end of the flood", timeout=300)
        cpu = cpu_seconds(program.pid) - cpu0
        # The program still answers: a rate of 50 starts the view.
        run(["xdotool", "key", "BackSpace", "5", "0", "Return"], env)
        wait_for(window, env, lambda shot: ink(shot, 0, 0, 42), "the pass message")
        return sent - sent0, max(0.0, before - sent), answered - sent, cpu
    finally:
        program.kill()
        program.wait()


def main():
    parser = argparse.ArgumentParser()
    tree = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("exe", nargs="?", default=os.path.join(tree, "build", "parastep", "parastep"))
    parser.add_argument("--keys", type=int, default=10000)
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()

    with private_server() as env:
        lows, lags, cpus = [], [], []
        for i in range(options.runs):
            sending, low, lag, cpu = flood_once(options.exe, env, options.keys)
            lows.append(low)
            lags.append(lag)
            cpus.append(cpu)
            print(f"run {i + 1}: keys sent in {sending:.3f} s; the flood was read {1000 * lag:.0f} ms after the "
                  f"last key at most ({1000 * low:.0f} ms at least); CPU {cpu:.3f} s, "
                  f"{1e6 * cpu / options.keys:.1f} us a key")
        print(f"median over {options.runs} runs: read {1000 * statistics.median(lags):.0f} ms after the last key at "
              f"most ({1000 * statistics.median(lows):.0f} ms at least), "
              f"{1e6 * statistics.median(cpus) / options.keys:.1f} us of CPU a key ({options.keys} keys)")


if __name__ == "__main__":
    main()
