#!/usr/bin/env bash
# debian_package_test.sh <build-dir> <program>...: makes the Debian package with the build's own
# CPack settings into a temporary folder, checks its control data and contents, and
# lets lintian check it: any error, and any warning not overridden (with its reason)
# in packaging/lintian-overrides, fails.
set -euo pipefail

build="${1:?usage: debian_package_test.sh <build-dir> <program>...}"
shift
programs=("$@")
((${#programs[@]} > 0)) || { echo "FAIL: no programs named" >&2; exit 1; }
out="$(mktemp -d "${TMPDIR:-/tmp}/suite-deb.XXXXXX")"
trap 'rm -rf "$out"' EXIT

# -B keeps CPack's working folders out of the build directory as well.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; echo "FAIL: cpack -G DEB failed" >&2; exit 1; }
mapfile -t debs < <(find "$out" -maxdepth 1 -name '*.deb')
((${#debs[@]} == 1)) || { echo "FAIL: expected one .deb, found ${#debs[@]}" >&2; exit 1; }
deb="${debs[0]}"

echo "Control data of $(basename "$deb"):"
dpkg-deb -f "$deb" | sed 's/^/  /'

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The dependency names, one a line, without versions or alternatives.
depends="$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//')"
# Later Debian releases rename the libraries (t64); either name serves.
for pattern in 'libqt6core6(t64)?' 'libqt6gui6(t64)?' 'libqt6widgets6(t64)?' \
    qt6-qpa-plugins fonts-ipafont-gothic fonts-ipafont-mincho; do
    grep -qxE "$pattern" <<<"$depends" || fail "Depends does not name $pattern"
done

[[ "$(dpkg-deb -f "$deb" Section)" == education ]] || fail "Section is not education"
[[ "$(dpkg-deb -f "$deb" Architecture)" == "$(dpkg --print-architecture)" ]] ||
    fail "Architecture is not $(dpkg --print-architecture)"
[[ "$(dpkg-deb -f "$deb" Maintainer)" =~ .+\<.+@.+\> ]] || fail "Maintainer has no name and address"
[[ -n "$(dpkg-deb -f "$deb" Description)" ]] || fail "Description is empty"

contents="$(dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|')"
has() {
    grep -qxE "$1" <<<"$contents" || fail "the package lacks $1"
}
for program in "${programs[@]}"; do
    has "/usr/bin/$program"
    has "/usr/share/applications/$program.desktop"
    has "/usr/share/icons/hicolor/scalable/apps/$program.svg"
    has "/usr/share/metainfo/.+\.$program\.metainfo\.xml"
    has "/usr/share/man/man1/$program\.1\.gz"
done
package="$(dpkg-deb -f "$deb" Package)"
has "/usr/share/doc/$package/copyright"
has "/usr/share/doc/$package/changelog\.Debian\.gz"
has "/usr/share/lintian/overrides/$package"
if grep -qxE 'SUITE_WEB:BOOL=(ON|TRUE|1)' "$build/CMakeCache.txt"; then
    has "/usr/share/$package/web/parastep\.html"
fi

# The changelog's first entry is this package's version.
dpkg-deb -x "$deb" "$out/root"
changelog_version="$(dpkg-parsechangelog -l "$out/root/usr/share/doc/$package/changelog.Debian.gz" -S Version 2>&1)" ||
    changelog_version="unreadable: $changelog_version"
[[ "$changelog_version" == "$(dpkg-deb -f "$deb" Version)" ]] ||
    fail "the changelog's version ($changelog_version) is not the package's ($(dpkg-deb -f "$deb" Version))"

if ! command -v lintian >/dev/null; then
    fail "lintian is not installed"
else
    echo "lintian:"
    lintian --fail-on error,warning --display-info "$deb" 2>&1 | sed 's/^/  /' ||
        fail "lintian reports errors or warnings not overridden in packaging/lintian-overrides"
fi

((failures == 0)) || exit 1
echo "The package names its dependencies, holds the programs and their desktop files, and lintian accepts it."
