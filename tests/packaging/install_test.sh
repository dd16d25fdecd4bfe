#!/usr/bin/env bash
# install_test.sh <build-dir>: installs the build into a staging folder, lists what
# was installed and checks that each program, desktop entry and icon is in place.
set -euo pipefail

build="${1:?usage: install_test.sh <build-dir>}"
stage="$(mktemp -d "${TMPDIR:-/tmp}/suite-install.XXXXXX")"
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage" >/dev/null

echo "Installed into the staging folder:"
(cd "$stage" && find . -type f | sed 's|^\./|  |' | sort)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for program in funcboard ratetri parastep; do
    [[ -f "$stage/bin/$program" && -x "$stage/bin/$program" ]] ||
        fail "bin/$program is missing or not executable"
    [[ -s "$stage/share/applications/$program.desktop" ]] ||
        fail "share/applications/$program.desktop is missing"
    icon="$stage/share/icons/hicolor/scalable/apps/$program.svg"
    if [[ ! -s "$icon" ]]; then
        fail "share/icons/hicolor/scalable/apps/$program.svg is missing"
    elif ! grep -q '<svg[^>]*viewBox=' "$icon" || ! grep -q '</svg>' "$icon"; then
        fail "$program.svg is not a complete SVG document with a viewBox"
    fi
done

# Everything lies in the places a desktop looks in; a stray library or header
# installed by some target would show up here.
while IFS= read -r file; do
    case "$file" in
    bin/* | share/applications/*.desktop | share/icons/hicolor/*) ;;
    *) fail "unexpected installed file $file" ;;
    esac
done < <(cd "$stage" && find . -type f | sed 's|^\./||')

((failures == 0)) || exit 1
echo "All programs, desktop entries and icons are installed."
