#!/usr/bin/env python3
"""Peak resident memory of a program after start, measured in a private Xvfb.

Usage: memory.py PROGRAM... [--settle S] [--runs N] [--parts N]

PROGRAM is a path, or a name that this tree's build lists in build/programs.txt
(funcboard, ratetri, parastep). Each is started on a fresh X server (no window
manager); once its window is mapped and --settle seconds have passed, VmHWM (the
peak resident set) and VmRSS are read from /proc/PID/status. The median over --runs
starts is reported, and for the last run the --parts largest contributors to the
resident set, by mapping, from /proc/PID/smaps: the heap, anonymous memory (Qt's
images and caches), each shared library and each mapped file (fonts).
"""

import argparse
import collections
import os
import statistics
import subprocess
import sys
import time

from wakeups import executable, find_window
from xserver import private_server


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def resident_parts(pid):
    """Resident KiB by mapping name, anonymous mappings together."""
    parts = collections.Counter()
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if not fields:
                continue
            if "-" in fields[0] and len(fields) >= 5 and not fields[0].endswith(":"):
                name = fields[5] if len(fields) > 5 else "[anonymous]"
            elif fields[0] == "Rss:":
                parts[name] += int(fields[1])
    return parts


def measure(program, settle):
    with private_server() as env:
        process = subprocess.Popen([executable(program)], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if not find_window(process.pid, env):
                sys.exit(f"{program} mapped no window")
            time.sleep(settle)
            return (status_kib(process.pid, "VmHWM"), status_kib(process.pid, "VmRSS"), resident_parts(process.pid))
        finally:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--settle", type=float, default=2, help="seconds after the window maps")
    parser.add_argument("--runs", type=int, default=3, help="starts per program, reported with their median")
    parser.add_argument("--parts", type=int, default=12, help="largest mappings listed")
    options = parser.parse_args()

    for program in options.programs:
        peaks, residents = [], []
        for _ in range(options.runs):
            peak, resident, parts = measure(program, options.settle)
            peaks.append(peak)
            residents.append(resident)
        name = os.path.basename(program)
        print(f"{name}: peak {statistics.median(peaks) / 1024:.1f} MiB, resident {statistics.median(residents) / 1024:.1f}"
              f" MiB (medians of {options.runs}; peaks {', '.join(f'{p / 1024:.1f}' for p in peaks)})")
        for mapping, kib in parts.most_common(options.parts):
            print(f"  {kib / 1024:7.1f} MiB  {mapping}")


if __name__ == "__main__":
    main()
