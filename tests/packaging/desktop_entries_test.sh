#!/usr/bin/env bash
# desktop_entries_test.sh <build-dir> <program>...: installs the build into a staging folder and
# checks the installed desktop entries: desktop-file-validate finds nothing to report,
# each names its program's Japanese and English names, launches an installed program
# and shows an installed icon.
set -euo pipefail

build="${1:?usage: desktop_entries_test.sh <build-dir> <program>...}"
shift
programs=("$@")
((${#programs[@]} > 0)) || { echo "FAIL: no programs named" >&2; exit 1; }
command -v desktop-file-validate >/dev/null ||
    { echo "FAIL: desktop-file-validate (desktop-file-utils) is not installed" >&2; exit 1; }

stage="$(mktemp -d "${TMPDIR:-/tmp}/suite-desktop.XXXXXX")"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage" >/dev/null

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The value of one key of the [Desktop Entry] group.
entry_value() {
    local file="$1" key="$2"
    awk -v key="$key" '
        /^\[/ { group = $0; next }
        group == "[Desktop Entry]" && index($0, key "=") == 1 {
            print substr($0, length(key) + 2); exit
        }' "$file"
}

for program in "${programs[@]}"; do
    entry="$stage/share/applications/$program.desktop"
    [[ -f "$entry" ]] || { fail "$program.desktop is not installed"; continue; }

    # desktop-file-validate exits 0 on hints; any line it prints is a finding.
    report="$(desktop-file-validate "$entry" 2>&1)" || fail "$program.desktop does not validate"
    [[ -z "$report" ]] || fail "desktop-file-validate on $program.desktop: $report"

    # The Japanese name is written in Japanese, not a copy of the English one.
    japanese="$(entry_value "$entry" 'Name[ja]')"
    [[ -n "$japanese" && "$japanese" != "$(entry_value "$entry" Name)" ]] &&
        LC_ALL=C grep -q '[^ -~]' <<<"$japanese" ||
        fail "$program.desktop: Name[ja] '$japanese' is no Japanese name"
    for key in Name Comment 'Comment[ja]'; do
        [[ -n "$(entry_value "$entry" "$key")" ]] || fail "$program.desktop has no $key"
    done
    [[ "$(entry_value "$entry" Type)" == Application ]] || fail "$program.desktop: Type is not Application"
    [[ "$(entry_value "$entry" Terminal)" == false ]] || fail "$program.desktop: Terminal is not false"
    categories="$(entry_value "$entry" Categories)"
    [[ ";$categories" == *";Education;"* && ";$categories" == *";Math;"* ]] ||
        fail "$program.desktop: Categories '$categories' lack Education or Math"

    exec_line="$(entry_value "$entry" Exec)"
    [[ -x "$stage/bin/${exec_line%% *}" ]] ||
        fail "$program.desktop: Exec '$exec_line' is no installed program"
    icon="$(entry_value "$entry" Icon)"
    [[ -f "$stage/share/icons/hicolor/scalable/apps/$icon.svg" ]] ||
        fail "$program.desktop: Icon '$icon' is no installed icon"
done

((failures == 0)) || exit 1
echo "The ${#programs[@]} desktop entries validate and point at installed programs and icons."
