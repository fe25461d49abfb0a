#!/usr/bin/env bash
# Checks that every C++ source of the tree follows .clang-format; lists the
# files that do not and fails. Fix them with: clang-format -i <file>...
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp')
else
    mapfile -t files < <(find app data tests bench tools -name '*.h' -o -name '*.cpp')
fi

# One run over all files; each place that differs is reported as
# "file:line:column: error: ...".
mapfile -t unformatted < <(clang-format --dry-run "${files[@]}" 2>&1 |
    sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' |
    sort -u)

if ((${#unformatted[@]})); then
    echo "These files do not follow .clang-format:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "Formatting: ${#files[@]} files follow .clang-format."
