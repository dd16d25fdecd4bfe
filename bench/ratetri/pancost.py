#!/usr/bin/env python3
"""Processor time of ratetri per mouse move, measured from outside on a real X server.

Usage: pancost.py [PROGRAM...] [--sizes WxH,...] [--moves N] [--gap S] [--rounds N]

Each PROGRAM (a path, or a name the build lists in build/programs.txt, with its
arguments after it in the same word; ratetri by default) is started on a fresh Xvfb
without a window manager, sized to each client size, and 変化の割合 is ticked, which
shows the parabola and the triangle. Then xdotool presses the mouse and swings it
--moves times between two places 3 px apart, --gap seconds apart so that no move is
merged into the next: once away from both points (a pan), once on the first point (a
point drag). The program's user and system time over the moves, from /proc/PID/stat,
divided by the moves, is the cost of one move with everything it causes, its repaint
and the image sent to the server included; the X server's own time over the moves is
reported beside it. Several programs are measured in turns, round by round, so that
they share the machine's mood; the medians of the rounds are reported.

The floor beneath ratetri's figures: build/bench/ratetri/ratetri_fill_floor, a bare Qt
window that fills its whole client area on every move of a drag, and the same with
"--empty", which paints nothing.
"""

import argparse
import os
import shlex
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from wakeups import executable, find_window  # noqa: E402
from xserver import started_server  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")

# The view at the start spans x from -12 to 12 across the client width, and the height
# the start size gives (571 / 750 of that) across the client height, centred on 0; a
# resize keeps both spans. The first point stands at (2, 2) for y = 0.5 x^2.
X_SPAN = 24.0
Y_SPAN = 24.0 * 571 / 750
FIRST_POINT = (2.0, 2.0)
# Away from both points, the axes' numbers and the controls: (-6, -6).
PAN_PLACE = (-6.0, -6.0)
# 変化の割合's box, a fixed place at the top left.
RATE_CHECK = (14, 209)


def to_pixels(size, x, y):
    width, height = size
    return round(width / 2 + x * width / X_SPAN), round(height / 2 - y * height / Y_SPAN)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def xdotool(env, *args):
    subprocess.run(["xdotool", *map(str, args)], env=env, check=True)


def swing(env, window, pid, server_pid, start, moves, gap):
    """Per move seconds of processor time of the program and of the server: press at start,
    swing 3 px to and fro, release."""
    x, y = start
    xdotool(env, "mousemove", "--window", window, x, y, "mousedown", "1")
    time.sleep(0.3)
    chain = []
    for i in range(moves):
        dx = 3 if i % 2 == 0 else 0
        chain += ["mousemove", "--window", window, x + dx, y - dx, "sleep", gap]
    before = cpu_seconds(pid), cpu_seconds(server_pid)
    xdotool(env, *chain)
    time.sleep(0.3)
    spent = cpu_seconds(pid) - before[0], cpu_seconds(server_pid) - before[1]
    xdotool(env, "mouseup", "1")
    return spent[0] / moves, spent[1] / moves


def measure(program, size, moves, gap):
    width, height = size
    with started_server(screen=f"{max(width, 1280) + 100}x{max(height, 1024) + 100}x24") as (env, server):
        words = shlex.split(program)
        process = subprocess.Popen([executable(words[0]), *words[1:]], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = find_window(process.pid, env)
            if not window:
                sys.exit(f"{program} mapped no window")
            xdotool(env, "windowsize", "--sync", window, width, height)
            time.sleep(0.5)
            xdotool(env, "mousemove", "--window", window, *RATE_CHECK, "click", "1")
            time.sleep(0.5)
            pan = swing(env, window, process.pid, server.pid, to_pixels(size, *PAN_PLACE), moves, gap)
            drag = swing(env, window, process.pid, server.pid, to_pixels(size, *FIRST_POINT), moves, gap)
            if process.poll() is not None:
                sys.exit(f"{program} ended while it was measured")
            return pan, drag
        finally:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("programs", nargs="*", default=["ratetri"])
    parser.add_argument("--sizes", default="750x571,1024x768,1920x1080")
    parser.add_argument("--moves", type=int, default=600)
    parser.add_argument("--gap", type=float, default=0.012, help="seconds between moves")
    parser.add_argument("--rounds", type=int, default=3)
    options = parser.parse_args()
    sizes = [tuple(int(v) for v in s.split("x")) for s in options.sizes.split(",")]

    results = {}
    for _ in range(options.rounds):
        for size in sizes:
            for program in options.programs:
                results.setdefault((program, size), []).append(measure(program, size, options.moves, options.gap))
    for (program, size), runs in results.items():
        pans = [pan[0] * 1e6 for pan, _ in runs]
        drags = [drag[0] * 1e6 for _, drag in runs]
        pan_server = statistics.median(pan[1] * 1e6 for pan, _ in runs)
        drag_server = statistics.median(drag[1] * 1e6 for _, drag in runs)
        print(f"{program} {size[0]}x{size[1]}: pan {statistics.median(pans):.0f} us, "
              f"drag {statistics.median(drags):.0f} us a move (medians of {len(runs)}; "
              f"pans {', '.join(f'{p:.0f}' for p in pans)}; drags {', '.join(f'{d:.0f}' for d in drags)}); "
              f"X server {pan_server:.0f} us a pan move, {drag_server:.0f} a drag move")


if __name__ == "__main__":
    main()
