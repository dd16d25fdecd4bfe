#!/usr/bin/env python3
"""Wake-ups of a program while it waits, counted in a private Xvfb.

Usage: wakeups.py PROGRAM [--do "XDOTOOL ARGS"]... [--settle S] [--seconds S] [--runs N]

PROGRAM is a path, or the name of a program that this tree's build lists in
build/programs.txt (funcboard, ratetri, parastep). The script starts it on a fresh X server (no window manager), waits until its
window is mapped, runs each --do as one xdotool command line (%w stands for the
window's id), lets it settle, and then counts the context switches of all its
threads over --seconds: the sum of voluntary_ctxt_switches and
nonvoluntary_ctxt_switches in /proc/PID/task/*/status at the start and the end,
in all and by thread.
A thread that sleeps until an event arrives adds nothing while nothing happens.

Examples:
  wakeups.py parastep                                   # at the menu
  wakeups.py parastep --do "windowfocus --sync %w key 2"  # at the first pass prompt
  wakeups.py funcboard --do "mousemove --window %w 100 100 click 1"
"""

import argparse
import os
import shlex
import statistics
import subprocess
import sys
import time

from xserver import private_server

TREE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def built_programs():
    """Name to executable, as the build lists its programs."""
    try:
        with open(os.path.join(TREE, "build", "programs.txt")) as f:
            return dict(line.split(" ", 1) for line in f.read().splitlines() if " " in line)
    except FileNotFoundError:
        return {}


def executable(name):
    return built_programs().get(name, name)


def switches(pid):
    """Per thread id: (voluntary, nonvoluntary) context switches so far."""
    counts = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
        except FileNotFoundError:
            continue  # the thread ended meanwhile
        counts[task] = (int(fields["voluntary_ctxt_switches"]), int(fields["nonvoluntary_ctxt_switches"]))
    return counts


def count_over(pid, seconds):
    """(voluntary, nonvoluntary) switches of all threads during the interval; a thread
    that starts meanwhile counts from zero, one that ends is counted to its last read."""
    before = switches(pid)
    time.sleep(seconds)
    after = switches(pid)
    voluntary = nonvoluntary = 0
    busy = {}
    for task, (v, n) in after.items():
        v0, n0 = before.get(task, (0, 0))
        voluntary += v - v0
        nonvoluntary += n - n0
        if v + n > v0 + n0:
            busy[f"{thread_name(pid, task)} ({task})"] = v + n - v0 - n0
    return voluntary, nonvoluntary, len(after), busy


def thread_name(pid, task):
    try:
        with open(f"/proc/{pid}/task/{task}/comm") as f:
            return f.read().strip()
    except FileNotFoundError:
        return "?"


def find_window(pid, env, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.05)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("program")
    parser.add_argument("--do", action="append", default=[], metavar="XDOTOOL_ARGS",
                        help="an xdotool command line run once the window is mapped; %%w is its id")
    parser.add_argument("--settle", type=float, default=2, help="seconds between the last --do and counting")
    parser.add_argument("--seconds", type=float, default=10, help="length of one count")
    parser.add_argument("--runs", type=int, default=3, help="counts in a row, reported with their median")
    options = parser.parse_args()

    with private_server() as env:
        program = None
        try:
            program = subprocess.Popen([executable(options.program)], env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            window = find_window(program.pid, env)
            if not window:
                sys.exit("the program mapped no window")
            for action in options.do:
                args = [a.replace("%w", window) for a in shlex.split(action)]
                subprocess.run(["xdotool", *args], env=env, check=True)
            time.sleep(options.settle)

            totals = []
            for run in range(options.runs):
                if program.poll() is not None:
                    sys.exit("the program ended while it was measured")
                voluntary, nonvoluntary, threads, busy = count_over(program.pid, options.seconds)
                total = voluntary + nonvoluntary
                totals.append(total)
                print(f"run {run + 1}: {total} context switches in {options.seconds:g} s "
                      f"({voluntary} voluntary, {nonvoluntary} nonvoluntary, {threads} threads), "
                      f"{total / options.seconds:.1f} a second")
                if busy:
                    print("  by thread:", ", ".join(f"{name} {n}" for name, n in sorted(busy.items())))
            median = statistics.median(totals)
            print(f"{os.path.basename(options.program)}: median {median:g} context switches in "
                  f"{options.seconds:g} s over {options.runs} runs, {median / options.seconds:.1f} a second")
        finally:
            if program:
                program.kill()
                program.wait()


if __name__ == "__main__":
    main()
