#!/usr/bin/env bash
# install_test.sh <build-dir> <program>...: installs the build into a staging folder, lists what
# was installed and checks that each program, desktop entry, icon, metainfo file and
# manual page, and the package's copyright and changelog, are where Debian and the
# desktops look for them, and the browser page where the build makes one.
set -euo pipefail

build="${1:?usage: install_test.sh <build-dir> <program>...}"
shift
programs=("$@")
((${#programs[@]} > 0)) || { echo "FAIL: no programs named" >&2; exit 1; }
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

# gzipped PATH: the file is installed and is whole gzip data without a name or time
# stamp (gzip -n), as Debian wants manual pages and changelogs.
gzipped() {
    local file="$stage/$1"
    if [[ ! -s "$file" ]]; then
        fail "$1 is missing"
    elif ! gzip -t "$file" 2>/dev/null; then
        fail "$1 is not whole gzip data"
    elif (($(od -An -tu1 -j3 -N1 "$file") & 8)) || [[ "$(od -An -tu4 -j4 -N4 "$file" | tr -d ' ')" != 0 ]]; then
        fail "$1 keeps a file name or time stamp (not gzip -n)"
    fi
}

for program in "${programs[@]}"; do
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
    metainfo=("$stage"/share/metainfo/*."$program".metainfo.xml)
    [[ -s "${metainfo[0]}" ]] || fail "share/metainfo/*.$program.metainfo.xml is missing"
    gzipped "share/man/man1/$program.1.gz"
done
gzipped share/doc/learning-suite/changelog.Debian.gz
copyright="$stage/share/doc/learning-suite/copyright"
if [[ ! -s "$copyright" ]]; then
    fail "share/doc/learning-suite/copyright is missing"
elif ! head -n 1 "$copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'; then
    fail "the copyright file is not in the machine-readable format"
fi

# A build with the browser page installs it beside the programs' shared data.
if grep -qxE 'SUITE_WEB:BOOL=(ON|TRUE|1)' "$build/CMakeCache.txt"; then
    page="$stage/share/learning-suite/web/parastep.html"
    if [[ ! -s "$page" ]]; then
        fail "share/learning-suite/web/parastep.html is missing"
    elif ! grep -q '<title>放物線のグラフ</title>' "$page"; then
        fail "share/learning-suite/web/parastep.html is not parastep's page"
    fi
fi

# Everything lies in the places a desktop looks in; a stray library or header
# installed by some target would show up here.
while IFS= read -r file; do
    case "$file" in
    bin/* | share/applications/*.desktop | share/icons/hicolor/* | share/metainfo/*.metainfo.xml) ;;
    share/man/man1/*.1.gz | share/doc/learning-suite/* | share/lintian/overrides/learning-suite) ;;
    share/learning-suite/web/*.html) ;;
    *) fail "unexpected installed file $file" ;;
    esac
done < <(cd "$stage" && find . -type f | sed 's|^\./||')

((failures == 0)) || exit 1
echo "All programs, desktop entries, icons, metainfo files, manual pages, package documents and pages are installed."
