#!/usr/bin/env bash
# The layering, checked on what the build made: the toolkit-free core and the companion
# built on it link no Qt library and need no Qt symbol.
#   check-no-qt.sh CORE_ARCHIVE COMPANION "CORE_LINK_LIBRARIES"
set -euo pipefail
core=$1 companion=$2 links=$3
fail() { echo "check-no-qt: $*" >&2; exit 1; }

case ";$links;" in
  *Qt*) fail "tellaby_core links $links" ;;
esac

# Every symbol the core's objects need from elsewhere: none may be Qt's.
qt_symbols=$(nm --undefined-only --demangle "$core" | grep -E '\bQ[A-Z][A-Za-z]+::|\bqt_|\bQt::' || true)
[ -z "$qt_symbols" ] || fail "tellaby_core needs Qt symbols:"$'\n'"$qt_symbols"

needed=$(readelf -d "$companion" | grep NEEDED || true)
[ -n "$needed" ] || fail "cannot read the libraries $companion needs"
if grep -qi 'libQt' <<<"$needed"; then
  fail "$companion needs a Qt library:"$'\n'"$needed"
fi
echo "tellaby_core and tellaby-course link no Qt"
