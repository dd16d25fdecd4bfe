# Shared set-up of ./run and ./test, sourced by both: installs what is missing,
# configures the build directory once and builds. The terminal gets one line per
# stage; apt-get's, CMake's and the compiler's output go to $SUITE_LOG, whose end is
# shown when a stage fails.

SUITE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SUITE_BUILD="$SUITE_ROOT/build"
SUITE_SANITIZE_BUILD="$SUITE_ROOT/build-sanitize"
SUITE_LOG="$SUITE_BUILD/setup.log"

# Parallel build and test jobs; set SUITE_JOBS lower on a shared machine.
SUITE_JOBS="${SUITE_JOBS:-$(nproc)}"

# Debian 12 packages that building and running the programs need. qt6-base-dev
# brings the GL and Vulkan headers that Qt's CMake package looks for; libgl-dev is
# named as well since find_package(Qt6 Gui) fails without it. qt6-qpa-plugins holds
# the xcb platform plugin the windows open on.
SUITE_RUN_PACKAGES=(
    build-essential cmake ninja-build
    qt6-base-dev qt6-qpa-plugins libgl-dev
    fonts-ipafont-gothic fonts-ipafont-mincho
    libqt6svg6
)

# What the tests add: the test and benchmark libraries, an X server and the tools
# that drive and photograph it, the packaging tools (CPack's Debian generator needs
# file; lintian and appstreamcli check the package), and clang-format (14 on Debian 12)
# and git for tools/format-check, which checks the sources git tracks.
SUITE_TEST_PACKAGES=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool imagemagick x11-utils openbox xclip
    desktop-file-utils dpkg-dev file lintian appstream
    clang-format git
)

# What the browser page adds: Debian's emscripten builds it, chromium runs its tests,
# node runs the browser driver (playwright-core, from npm into the build tree) and the
# page's little web server. A node from elsewhere brings its own npm, which Debian's
# npm package would conflict with.
SUITE_WEB_PACKAGES=(emscripten chromium nodejs)
suite_web_packages() {
    printf '%s\n' "${SUITE_WEB_PACKAGES[@]}"
    command -v npm >/dev/null 2>&1 || echo npm
}
SUITE_WEB_TEST="$SUITE_BUILD/web-test"

suite_fail() {
    echo "error: $*" >&2
    exit 1
}

# suite_fail_logged MESSAGE: fails with the end of the log and where to find all of it.
suite_fail_logged() {
    printf '\n' >&2
    echo "error: $*" >&2
    if [[ -s "$SUITE_LOG" ]]; then
        echo "--- the last lines of $SUITE_LOG:" >&2
        tail -n 30 "$SUITE_LOG" >&2
        echo "--- the whole log: $SUITE_LOG" >&2
    fi
    exit 1
}

suite_stage() {
    echo "$*"
}

suite_check_jobs() {
    [[ "$SUITE_JOBS" =~ ^[1-9][0-9]*$ ]] || suite_fail "SUITE_JOBS must be a whole number of jobs (1 or more), not '$SUITE_JOBS'"
}

suite_start_log() {
    mkdir -p "$SUITE_BUILD" || suite_fail "cannot make the build folder $SUITE_BUILD"
    : >"$SUITE_LOG" || suite_fail "cannot write the log $SUITE_LOG"
}

# suite_missing_packages PACKAGE...: prints those of the packages that are not installed.
suite_missing_packages() {
    local installed
    # dpkg-query fails when it knows some name not at all; its output still counts.
    installed="$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "$@" 2>/dev/null |
        awk '$2 == "ii" { print $1 }' || true)"
    local package
    for package in "$@"; do
        grep -qxF "$package" <<<"$installed" || echo "$package"
    done
}

suite_explain_manual_install() {
    cat >&2 <<EOF
error: this set-up installs its packages with apt-get and dpkg (Debian 12), which
this system does not have. Install these yourself, then run the command again:
  - a C++20 compiler (GCC 12 or later) and the usual build tools
  - CMake 3.21 or later and Ninja
  - Qt 6 (6.4 or later) base development files (Core, Gui, Widgets, Test) with the
    xcb and offscreen platform plugins, and the OpenGL development files Qt needs
  - the IPA fonts: IPAGothic, IPAPGothic, IPAMincho, IPAPMincho
  - the Qt 6 SVG plugins (the window icons)
and for ./test also:
  - GoogleTest with GoogleMock, and Google Benchmark
  - Xvfb, xdotool, ImageMagick (import), xwininfo, openbox, xclip, desktop-file-utils
  - dpkg-dev, file, lintian and appstreamcli for the package checks
  - for the browser page: emscripten, chromium, Node.js and npm
  - clang-format 14 for the layout check of the sources
On Debian or Ubuntu these are the packages:
  $*
To skip this check on such a system, set SUITE_SKIP_INSTALL=1.
EOF
    exit 1
}

# suite_install_packages PACKAGE...: installs those of the packages that are missing.
suite_install_packages() {
    [[ "${SUITE_SKIP_INSTALL:-}" == 1 ]] && return 0
    if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
        suite_explain_manual_install "$@"
    fi
    local missing
    mapfile -t missing < <(suite_missing_packages "$@")
    ((${#missing[@]} == 0)) && return 0

    local sudo=()
    if [[ "$(id -u)" != 0 ]]; then
        command -v sudo >/dev/null 2>&1 ||
            suite_fail "missing packages (${missing[*]}); run this as root or install sudo"
        sudo=(sudo)
    fi
    suite_stage "Installing ${#missing[@]} packages: ${missing[*]}"
    # sudo asks for a password on the terminal itself, so its prompt is not lost in the log.
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=300)
    "${apt[@]}" update >>"$SUITE_LOG" 2>&1 || suite_fail_logged "apt-get update failed"
    "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >>"$SUITE_LOG" 2>&1 ||
        suite_fail_logged "apt-get install failed"
    missing=()
    mapfile -t missing < <(suite_missing_packages "$@")
    ((${#missing[@]} == 0)) || suite_fail "still missing after apt-get: ${missing[*]}"
}

# suite_configure DIR [CMAKE-OPTION...]: configures DIR unless it is configured with the
# options already; the build itself re-runs CMake when a CMakeLists.txt changed.
suite_configure() {
    local dir="$1"
    shift
    if [[ -f "$dir/CMakeCache.txt" && -f "$dir/build.ninja" ]]; then
        local option missing=0
        for option in "$@"; do
            # -DNAME=VALUE is in the cache as NAME:TYPE=VALUE.
            local name="${option#-D}" value="${option#*=}"
            name="${name%%=*}"
            grep -qE "^${name}:[A-Z]+=${value}\$" "$dir/CMakeCache.txt" || missing=1
        done
        ((missing == 0)) && return 0
    fi
    suite_stage "Configuring $dir"
    cmake -S "$SUITE_ROOT" -B "$dir" -G Ninja "$@" >>"$SUITE_LOG" 2>&1 ||
        suite_fail_logged "configuring $dir failed"
}

# suite_build DIR [TARGET...]: builds the targets, or everything, showing Ninja's n/N.
suite_build() {
    local dir="$1"
    shift
    local targets=()
    (($# > 0)) && targets=(--target "$@")
    local tty=0
    [[ -t 1 ]] && tty=1
    if ! cmake --build "$dir" -j"$SUITE_JOBS" "${targets[@]}" 2>&1 | suite_show_progress "Building${*:+ $*}" "$tty"; then
        suite_fail_logged "the build in $dir failed"
    fi
}

# Copies the build's output into the log and shows Ninja's progress: in place on a
# terminal, elsewhere (a CI log) a line at each quarter.
suite_show_progress() {
    local what="$1" tty="$2" line step total quarter shown=0 last=""
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$SUITE_LOG"
        [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
        step="${BASH_REMATCH[1]}"
        total="${BASH_REMATCH[2]}"
        last="$step/$total"
        if ((tty)); then
            printf '\r%s %s' "$what" "$last"
            continue
        fi
        quarter=$((step * 4 / total))
        if ((quarter > shown)); then
            shown=$quarter
            echo "$what $last"
        fi
    done
    if [[ -z "$last" ]]; then
        echo "$what: nothing to do"
    elif ((tty)); then
        printf '\n'
    fi
}

# ./run: only what building and starting a program needs; configures the build
# folder, whose programs.txt names the programs, and leaves the build to the caller.
suite_setup_program() {
    suite_check_jobs
    suite_start_log
    suite_install_packages "${SUITE_RUN_PACKAGES[@]}"
    # A build folder that ./test configured keeps its tests; a new one builds none.
    if [[ -f "$SUITE_BUILD/CMakeCache.txt" && -f "$SUITE_BUILD/build.ninja" ]]; then
        suite_configure "$SUITE_BUILD"
    else
        suite_configure "$SUITE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
    fi
    # Ninja re-runs CMake here if a CMakeLists.txt changed, so the list is current.
    cmake --build "$SUITE_BUILD" --target build.ninja >>"$SUITE_LOG" 2>&1 ||
        suite_fail_logged "configuring $SUITE_BUILD failed"
    [[ -f "$SUITE_BUILD/programs.txt" ]] || suite_fail_logged "the configured build names no programs ($SUITE_BUILD/programs.txt)"
}

# ./run web: the browser pages, built into build/web.
suite_setup_web() {
    suite_check_jobs
    suite_start_log
    local packages
    mapfile -t packages < <(suite_web_packages)
    suite_install_packages "${SUITE_RUN_PACKAGES[@]}" "${packages[@]}"
    if [[ -f "$SUITE_BUILD/CMakeCache.txt" && -f "$SUITE_BUILD/build.ninja" ]]; then
        suite_configure "$SUITE_BUILD" -DSUITE_WEB=ON
    else
        suite_configure "$SUITE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DSUITE_WEB=ON
    fi
    suite_build "$SUITE_BUILD" web_pages
}

# The browser driver of the web tests, from npm at the versions the lock file pins,
# into the build tree (nothing global); again only when the lock file changed.
suite_setup_web_driver() {
    local lock="$SUITE_ROOT/tests/web/package-lock.json"
    if [[ -d "$SUITE_WEB_TEST/node_modules/playwright-core" ]] && cmp -s "$lock" "$SUITE_WEB_TEST/package-lock.json"; then
        return 0
    fi
    suite_stage "Installing the browser driver (npm ci) into $SUITE_WEB_TEST"
    mkdir -p "$SUITE_WEB_TEST" || suite_fail "cannot make $SUITE_WEB_TEST"
    rm -f "$SUITE_WEB_TEST/package-lock.json"
    cp "$SUITE_ROOT/tests/web/package.json" "$SUITE_WEB_TEST/package.json" ||
        suite_fail "cannot copy package.json into $SUITE_WEB_TEST"
    cp "$lock" "$SUITE_WEB_TEST/package-lock.json" || suite_fail "cannot copy the lock file into $SUITE_WEB_TEST"
    (cd "$SUITE_WEB_TEST" && npm ci --no-audit --no-fund --loglevel=error) >>"$SUITE_LOG" 2>&1 || {
        rm -f "$SUITE_WEB_TEST/package-lock.json"
        suite_fail_logged "npm ci of the browser driver failed"
    }
}

# ./test: everything, with the tests and the browser pages.
suite_setup_tests() {
    suite_check_jobs
    suite_start_log
    local packages
    mapfile -t packages < <(suite_web_packages)
    suite_install_packages "${SUITE_RUN_PACKAGES[@]}" "${SUITE_TEST_PACKAGES[@]}" "${packages[@]}"
    suite_setup_web_driver
    suite_configure "$SUITE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DSUITE_WEB=ON
    suite_build "$SUITE_BUILD"
}

# The second build of the test command: the same tree with AddressSanitizer and
# UndefinedBehaviorSanitizer, whose unit tests run after the plain ones. The browser
# page is not built there: its tests run in the first build only.
suite_setup_sanitized() {
    suite_configure "$SUITE_SANITIZE_BUILD" -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON -DBUILD_TESTING=ON -DSUITE_WEB=OFF
    suite_build "$SUITE_SANITIZE_BUILD"
}
