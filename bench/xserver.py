"""A private X server for the measuring scripts: Xvfb on a display it picks itself."""

import contextlib
import os
import subprocess
import sys
import time


@contextlib.contextmanager
def private_server(screen="1920x1080x24"):
    """Starts Xvfb and yields the environment a program and xdotool run in there; ends it after."""
    with started_server(screen) as (env, _):
        yield env


@contextlib.contextmanager
def started_server(screen="1920x1080x24"):
    """As private_server, yielding the server's process too."""
    # -displayfd: the server takes a free display and names it once it listens, so that
    # scripts run side by side never race for one. -noreset: a server resets whenever its
    # last client leaves (an xdotool call), and turns away a program that connects meanwhile.
    server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    number = server.stdout.readline().strip()
    if not number:
        server.wait()
        sys.exit("Xvfb did not start")
    display = f":{number}"
    # A UTF-8 locale, so that a Japanese title is stored as UTF8_STRING for xdotool.
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        while subprocess.run(["xdotool", "getdisplaygeometry"], env=env, capture_output=True).returncode != 0:
            if server.poll() is not None:
                sys.exit("Xvfb did not start")
            time.sleep(0.05)
        yield env, server
    finally:
        server.terminate()
        server.wait()
