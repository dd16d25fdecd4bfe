#!/usr/bin/env bash
# host_boundary_test.sh <c++ compiler> <source-dir> [--allow FILE]... -- <folder or file>...:
# the sources given, and every header of the tree that they reach, include no Qt header:
# the same sources build for any host of the forms layer. Each source (every .cpp file of
# a folder, or a file named) is preprocessed for its dependencies with the tree's folders
# as its only include path, so that a Qt header shows as a missing file; then each file it
# reached is read for a Qt include. An allowed file (by file name) may still include Qt,
# and is not checked as a source either.
set -euo pipefail

usage() {
    echo "usage: host_boundary_test.sh <c++ compiler> <source-dir> [--allow FILE]... -- <folder or file>..." >&2
    exit 2
}

cxx="${1:-}"
tree="${2:-}"
[[ -n "$cxx" && -d "$tree" ]] || usage
shift 2
allowed=()
while (($# > 0)) && [[ "$1" != "--" ]]; do
    [[ "$1" == "--allow" && $# -ge 2 ]] || usage
    allowed+=("$2")
    shift 2
done
[[ "${1:-}" == "--" ]] || usage
shift
(($# > 0)) || usage

is_allowed() {
    local name
    for name in "${allowed[@]}"; do
        [[ "$(basename "$1")" == "$name" ]] && return 0
    done
    return 1
}

sources=()
for given in "$@"; do
    if [[ -d "$given" ]]; then
        sources+=("$given"/*.cpp)
    elif [[ -f "$given" ]]; then
        sources+=("$given")
    else
        usage
    fi
done

failures=0
checked=0
for source in "${sources[@]}"; do
    is_allowed "$source" && continue
    # -MM lists the files read, -MG names a header that is not found instead of stopping;
    # a header is read as C++ too.
    deps="$("$cxx" -std=c++20 -x c++ -MM -MG -I"$tree/core" -I"$tree/forms" -I"$tree/classroom" \
        -I"$(dirname "$source")" "$source" | tr -d '\\' | tr ' ' '\n' | sed '1d;/^$/d')"
    while IFS= read -r file; do
        [[ -f "$file" ]] || continue
        is_allowed "$file" && continue
        checked=$((checked + 1))
        while IFS= read -r line; do
            echo "FAIL: ${source#"$tree"/} reaches a Qt header: ${file#"$tree"/}: $line" >&2
            failures=$((failures + 1))
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q|q[a-z]+\.h)' "$file" || true)
    done <<<"$deps"
done

echo "$checked files read, $failures Qt includes"
# A check that read nothing would pass whatever the tree includes.
((checked > 0)) || { echo "FAIL: no file read" >&2; exit 1; }
((failures == 0))
