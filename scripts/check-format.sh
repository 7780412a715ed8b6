#!/usr/bin/env bash
# Checks that every C++ source of the project is laid out as .clang-format says, with Debian 12's
# clang-format-14 (another version lays some lines out differently). Lists the files that differ
# and how to fix them. Usage: scripts/check-format.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
format=clang-format-14
if ! command -v "$format" >/dev/null 2>&1; then
  echo "lanefire: $format is missing (apt-get install clang-format-14)" >&2
  exit 1
fi
differ=()
while IFS= read -r -d '' file; do
  "$format" --dry-run --Werror "$file" >/dev/null 2>&1 || differ+=("$file")
done < <(if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
           git ls-files -z -- '*.cpp' '*.h'
         else  # a source tarball
           find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0
         fi)
if [ "${#differ[@]}" -gt 0 ]; then
  printf 'lanefire: not laid out as .clang-format says: %s\n' "${differ[@]}" >&2
  echo "lanefire: $format -i FILE... lays them out" >&2
  exit 1
fi
echo "lanefire: every source is laid out as .clang-format says" >&2
