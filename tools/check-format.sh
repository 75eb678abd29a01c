#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says.
# Prints the files that differ, one per line, and exits 1 if there are any;
# `clang-format-14 -i FILE` fixes a file.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14

if ! command -v "$formatter" >/dev/null; then
  echo "check-format: $formatter not found (tools/install-deps.sh installs it)" >&2
  exit 2
fi

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.c')
((${#files[@]} > 0)) || exit 0

# One run for all files is quick; only when it fails is each file run on
# its own, to name the ones that differ.
if "$formatter" --dry-run --Werror -- "${files[@]}" >/dev/null 2>&1; then
  exit 0
fi

differing=()
for file in "${files[@]}"; do
  if ! "$formatter" --dry-run --Werror -- "$file" >/dev/null 2>&1; then
    differing+=("$file")
  fi
done

if ((${#differing[@]} == 0)); then
  echo "check-format: $formatter failed on the files together but on none alone" >&2
  exit 1
fi
echo "check-format: ${#differing[@]} file(s) differ from .clang-format:" >&2
printf '%s\n' "${differing[@]}"
exit 1
