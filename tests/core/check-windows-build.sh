#!/usr/bin/env bash
# The core claims every platform: it is compiled here for Windows with Debian's mingw-w64,
# warnings as errors, archived, and linked whole into the program built on the core alone,
# so that nothing ELF-only (ifunc, dlopen …) creeps into it unnoticed.
#   check-windows-build.sh SOURCE_DIR "CORE_SOURCES" PROGRAM_SOURCE
set -euo pipefail
src=$1 sources=$2 program=$3
cxx=x86_64-w64-mingw32-g++-posix
if ! command -v "$cxx" >/dev/null 2>&1; then
  # CI installs it through scripts/setup: there its absence is a failure, not a skip.
  [ -n "${CI:-}" ] && { echo "check-windows-build: $cxx not found" >&2; exit 1; }
  echo "check-windows-build: $cxx not found (scripts/setup installs it); skipped"
  exit 77
fi
out=$(mktemp -d "${TMPDIR:-/tmp}/tellaby-windows.XXXXXX")
trap 'rm -rf "$out"' EXIT
flags=(-std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -I"$src")

IFS=';' read -r -a files <<<"$sources"
printf '%s\n' "${files[@]}" | grep -E '\.cpp$' |
  xargs -P "$(nproc)" -I{} sh -c '
    f=$1; shift
    case "$f" in /*) ;; *) f="'"$src"'/$f" ;; esac
    "$@" -c "$f" -o "'"$out"'/$(echo "$f" | tr / _).o"' _ {} "$cxx" "${flags[@]}"
x86_64-w64-mingw32-ar rcs "$out/libtellaby_core.a" "$out"/*.o
"$cxx" "${flags[@]}" -static "$src/$program" \
  -Wl,--whole-archive "$out/libtellaby_core.a" -Wl,--no-whole-archive -o "$out/program.exe"
file "$out/program.exe" | grep -q 'PE32+ executable' ||
  { echo "check-windows-build: not a Windows program: $(file "$out/program.exe")" >&2; exit 1; }
echo "check-windows-build: the core compiles and links for Windows"
