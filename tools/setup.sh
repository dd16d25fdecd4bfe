# Shared set-up of ./run and ./test, sourced by both: installs what is missing,
# configures the build directory once and builds.

SUITE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SUITE_BUILD="$SUITE_ROOT/build"
SUITE_SANITIZE_BUILD="$SUITE_ROOT/build-sanitize"

# Debian 12 packages the build, the programs and the tests need. qt6-base-dev
# brings the GL and Vulkan headers that Qt's CMake package looks for; libgl-dev is
# named as well since find_package(Qt6 Gui) fails without it.
SUITE_PACKAGES=(
    build-essential g++ cmake ninja-build
    qt6-base-dev qt6-qpa-plugins libgl-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    fonts-ipafont-gothic fonts-ipafont-mincho
    xvfb xdotool imagemagick x11-utils
    desktop-file-utils dpkg-dev
)

suite_fail() {
    echo "error: $*" >&2
    exit 1
}

suite_missing_packages() {
    local installed
    # dpkg-query fails when it knows some name not at all; its output still counts.
    installed="$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${SUITE_PACKAGES[@]}" 2>/dev/null |
        awk '$2 == "ii" { print $1 }' || true)"
    local package
    for package in "${SUITE_PACKAGES[@]}"; do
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
  - GoogleTest with GoogleMock, and Google Benchmark
  - the IPA fonts: IPAGothic, IPAPGothic, IPAMincho, IPAPMincho
  - Xvfb, xdotool, ImageMagick (import), xwininfo, desktop-file-utils
On Debian or Ubuntu these are the packages:
  ${SUITE_PACKAGES[*]}
To skip this check on such a system, set SUITE_SKIP_INSTALL=1.
EOF
    exit 1
}

suite_install_packages() {
    [[ "${SUITE_SKIP_INSTALL:-}" == 1 ]] && return 0
    if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
        suite_explain_manual_install
    fi
    local missing
    mapfile -t missing < <(suite_missing_packages)
    ((${#missing[@]} == 0)) && return 0

    local sudo=()
    if [[ "$(id -u)" != 0 ]]; then
        command -v sudo >/dev/null 2>&1 ||
            suite_fail "missing packages (${missing[*]}); run this as root or install sudo"
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=300)
    "${apt[@]}" update || suite_fail "apt-get update failed"
    "${apt[@]}" install -y "${missing[@]}" || suite_fail "apt-get install failed"
    missing=()
    mapfile -t missing < <(suite_missing_packages)
    ((${#missing[@]} == 0)) || suite_fail "still missing after apt-get: ${missing[*]}"
}

# A configured build directory is reused; the build itself re-runs CMake when a
# CMakeLists.txt changed.
suite_configure() {
    if [[ -f "$SUITE_BUILD/CMakeCache.txt" && (-f "$SUITE_BUILD/build.ninja" || -f "$SUITE_BUILD/Makefile") ]]; then
        return 0
    fi
    cmake -S "$SUITE_ROOT" -B "$SUITE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ||
        suite_fail "configuring $SUITE_BUILD failed"
}

# suite_build [target...]: builds the given targets, or everything.
# The second build of the test command: the same tree with AddressSanitizer and
# UndefinedBehaviorSanitizer, whose unit tests run after the plain ones.
suite_configure_sanitized() {
    [[ -f "$SUITE_SANITIZE_BUILD/CMakeCache.txt" && -f "$SUITE_SANITIZE_BUILD/build.ninja" ]] && return 0
    cmake -S "$SUITE_ROOT" -B "$SUITE_SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON ||
        suite_fail "configuring $SUITE_SANITIZE_BUILD failed"
}

suite_build() {
    local targets=()
    (($# > 0)) && targets=(--target "$@")
    cmake --build "$SUITE_BUILD" -j"$(nproc)" "${targets[@]}" || suite_fail "the build failed"
}

suite_setup() {
    suite_install_packages
    suite_configure
    suite_build "$@"
}
