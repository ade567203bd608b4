#!/usr/bin/env bash
# The layering, checked on what the build made: the toolkit-free core links no Qt library
# and needs no Qt symbol, so a program built on the core alone needs no Qt library; the
# companion, which also reads the store, needs no widgets.
#   check-no-qt.sh CORE_ARCHIVE CORE_PROGRAM "CORE_LINK_LIBRARIES" COMPANION
set -euo pipefail
core=$1 core_program=$2 links=$3 companion=$4
fail() { echo "check-no-qt: $*" >&2; exit 1; }

case ";$links;" in
  *Qt*) fail "tellaby_core links $links" ;;
esac

# Every symbol the core's objects need from elsewhere: none may be Qt's.
qt_symbols=$(nm --undefined-only --demangle "$core" | grep -E '\bQ[A-Z][A-Za-z]+::|\bqt_|\bQt::' || true)
[ -z "$qt_symbols" ] || fail "tellaby_core needs Qt symbols:"$'\n'"$qt_symbols"

needed_by() {
  local needed
  needed=$(readelf -d "$1" | grep NEEDED || true)
  [ -n "$needed" ] || fail "cannot read the libraries $1 needs"
  printf '%s\n' "$needed"
}

needed=$(needed_by "$core_program")
if grep -qi 'libQt' <<<"$needed"; then
  fail "$core_program needs a Qt library:"$'\n'"$needed"
fi
needed=$(needed_by "$companion")
if grep -qi 'libQt[0-9]*Widgets' <<<"$needed"; then
  fail "$companion needs Qt Widgets:"$'\n'"$needed"
fi
echo "tellaby_core and $(basename "$core_program") link no Qt; $(basename "$companion") no widgets"
