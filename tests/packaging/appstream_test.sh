#!/usr/bin/env bash
# appstream_test.sh <build-dir> <program>...: installs the build into a staging root as under /usr
# and lets appstreamcli validate the tree: each metainfo file, and that the desktop
# entry it launches is installed beside it. Any error or warning fails.
set -euo pipefail

build="${1:?usage: appstream_test.sh <build-dir> <program>...}"
shift
programs=("$@")
command -v appstreamcli >/dev/null ||
    { echo "FAIL: appstreamcli (appstream) is not installed" >&2; exit 1; }

stage="$(mktemp -d "${TMPDIR:-/tmp}/suite-appstream.XXXXXX")"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null

metainfo=("$stage"/usr/share/metainfo/*.metainfo.xml)
((${#programs[@]} > 0 && ${#metainfo[@]} == ${#programs[@]})) && [[ -f "${metainfo[0]}" ]] ||
    { echo "FAIL: ${#metainfo[@]} metainfo files installed for ${#programs[@]} programs" >&2; exit 1; }

# --no-net: the screenshots' web addresses are checked for their form only.
appstreamcli validate-tree --no-net --explain "$stage" ||
    { echo "FAIL: appstreamcli validate-tree found errors or warnings" >&2; exit 1; }
echo "The ${#metainfo[@]} metainfo files validate."
