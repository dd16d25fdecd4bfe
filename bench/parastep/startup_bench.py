#!/usr/bin/env python3
"""Start-up time and idle CPU of parastep, measured in a private Xvfb.

Usage: startup_bench.py [path/to/parastep] [--runs N] [--idle SECONDS]
(the default program is build/parastep/parastep of this tree)

Start-up: from just before the program is started until a screenshot of its window
(ImageMagick's import, as XWD) first shows lit pixels where the menu's first line ("倍率の選択をして下さい。",
row 5 from column 28) is drawn. Screenshots are taken back to back, so the figure is
an upper bound; the time of the last screenshot without the menu is the lower bound.

Idle CPU: user + system time of all the program's threads, read from
/proc/<pid>/task/*/schedstat (nanoseconds) and /proc/<pid>/stat (clock ticks), while
it waits at the menu, and then while it waits for the key of the first pass.
"""

import argparse
import os
import statistics
import struct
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


def screenshot(window, env):
    """The window as (width, height, bytes per line, bytes per pixel, pixel bytes) in ZPixmap."""
    data = run(["import", "-silent", "-window", window, "xwd:-"], env)
    if len(data) < 100:
        return None
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bits_per_pixel, bytes_per_line, ncolors = fields[11], fields[12], fields[19]
    if bits_per_pixel not in (24, 32):
        sys.exit("expected a 24-bit screen")
    offset = header_size + 12 * ncolors
    return width, height, bytes_per_line, bits_per_pixel // 8, data[offset:]


def menu_shown(shot):
    width, height, bytes_per_line, step, pixels = shot
    zoom = max(1, min(width // PLANE_WIDTH, height // PLANE_HEIGHT))
    left = (width - PLANE_WIDTH * zoom) // 2 + 28 * 8 * zoom
    top = (height - PLANE_HEIGHT * zoom) // 2 + 5 * 16 * zoom
    for y in range(top, top + 16 * zoom):
        row = pixels[y * bytes_per_line + step * left: y * bytes_per_line + step * (left + 24 * 8 * zoom)]
        if any(b != 0 for i, b in enumerate(row) if i % step < 3):
            return True
    return False


def cpu_seconds(pid):
    """(schedstat seconds over all threads, stat utime+stime seconds)."""
    ns = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            ns += int(f.read().split()[0])
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    return ns / 1e9, ticks / os.sysconf("SC_CLK_TCK")


def idle_share(pid, seconds):
    sched0, stat0 = cpu_seconds(pid)
    wall0 = time.monotonic()
    time.sleep(seconds)
    sched1, stat1 = cpu_seconds(pid)
    wall = time.monotonic() - wall0
    return 100 * (sched1 - sched0) / wall, 100 * (stat1 - stat0) / wall


def start_once(exe, env):
    t0 = time.monotonic()
    program = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = None
    last_without = 0.0
    while time.monotonic() - t0 < 30:
        window = window or find_window(env)
        if window:
            shot = screenshot(window, env)
            if shot and menu_shown(shot):
                return program, window, time.monotonic() - t0, last_without
        last_without = time.monotonic() - t0
    program.kill()
    sys.exit("the menu never appeared")


def main():
    parser = argparse.ArgumentParser()
    tree = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("exe", nargs="?", default=os.path.join(tree, "build", "parastep", "parastep"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=10)
    options = parser.parse_args()

    with private_server() as env:
        upper, lower = [], []
        for i in range(options.runs):
            program, window, shown, before = start_once(options.exe, env)
            upper.append(shown)
            lower.append(before)
            if i < options.runs - 1:
                program.kill()
                program.wait()

        print(f"start to first painted menu over {options.runs} runs (s): "
              f"median {statistics.median(upper):.3f} (last screenshot without it "
              f"{statistics.median(lower):.3f}), min {min(upper):.3f}, max {max(upper):.3f}")
        print("  each run:", ", ".join(f"{u:.3f}" for u in upper))

        sched, stat = idle_share(program.pid, options.idle)
        print(f"CPU while waiting at the menu for {options.idle:.0f} s: "
              f"{sched:.3f} % of one core (schedstat), {stat:.2f} % (stat ticks)")

        run(["xdotool", "windowfocus", window, "key", "2"], env)
        time.sleep(1)
        sched, stat = idle_share(program.pid, options.idle)
        print(f"CPU while waiting for the first pass's key for {options.idle:.0f} s: "
              f"{sched:.3f} % of one core (schedstat), {stat:.2f} % (stat ticks)")

        program.kill()
        program.wait()


if __name__ == "__main__":
    main()
