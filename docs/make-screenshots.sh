#!/usr/bin/env bash
# docs/make-screenshots.sh [build-dir]: makes docs/funcboard.png, docs/ratetri.png and
# docs/parastep.png from the programs in an existing build (default ./build; this
# script builds nothing). Each program runs alone in its own Xvfb, without a window
# manager, so a screenshot is exactly the window's client area. Needs Xvfb, xdotool
# and ImageMagick's import.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
docs="$root/docs"

for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "error: $tool is not installed" >&2; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/suite-screenshots.XXXXXX")"
server_pid=""
program_pid=""
stop_all() {
    local pid
    for pid in $program_pid $server_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    program_pid=""
    server_pid=""
}
trap 'stop_all; rm -rf "$work"' EXIT

# The programs and xdotool run in a UTF-8 locale so that Japanese titles and texts
# pass unharmed; no scaling from the environment, so the pictures are at 100 %.
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY XAUTHORITY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_ENABLE_HIGHDPI_SCALING QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI QT_QPA_PLATFORMTHEME

# start_server: a fresh Xvfb on a display it picks itself; sets DISPLAY.
start_server() {
    local fifo="$work/display"
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -dpi 96 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
    server_pid=$!
    local number
    read -r -t 10 number <"$fifo" || { echo "error: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$number"
}

# start_program <name>: starts the program and waits until its window is mapped;
# sets window to its X window id.
start_program() {
    local program="$1" executable="$build/$1/$1"
    [[ -x "$executable" ]] || { echo "error: $executable is not built" >&2; exit 1; }
    mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$executable" &
    program_pid=$!
    window=""
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        window="$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1 || true)"
        [[ -n "$window" ]] && break
        kill -0 "$program_pid" 2>/dev/null || { echo "error: $program ended at start" >&2; exit 1; }
        sleep 0.1
    done
    [[ -n "$window" ]] || { echo "error: no window of $program appeared" >&2; exit 1; }
    echo "$program: window \"$(xdotool getwindowname "$window")\""
    settle
}

# Gives the program time to handle what it was sent and to paint.
settle() {
    sleep 1
}

click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    settle
}

# Without a window manager nothing gives the window the keyboard focus.
key() {
    xdotool windowfocus "$window" key "$1"
    settle
}

# A window that has not painted yet shows one flat colour; such a picture is refused.
save() {
    import -window "$window" "$work/$1.png"
    local colours
    colours="$(identify -format '%k' "$work/$1.png")"
    ((colours > 2)) || { echo "error: the $1 window shows nothing yet" >&2; exit 1; }
    mv "$work/$1.png" "$docs/$1.png"
    echo "  saved docs/$1.png ($(identify -format '%wx%h' "$docs/$1.png"), $colours colours)"
}

# funcboard: the initial screen, as a teacher first sees it.
start_server
start_program funcboard
save funcboard
stop_all

# ratetri: the rate-of-change triangle; ticking 変化の割合 ticks グラフを描く as well.
start_server
start_program ratetri
click 18 208
save ratetri
stop_all

# parastep: the normal view after four of the seven passes.
start_server
start_program parastep
key 2
for pass in 1 2 3 4; do
    key space
done
save parastep
stop_all
