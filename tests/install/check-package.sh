#!/usr/bin/env bash
# Builds the Debian package from the build tree, into a temporary folder, and checks it:
# lintian reports no error, the package pulls in no QML or Qt Quick (which the game does
# not use) through what apt installs by default, and its changelog's latest entry is for
# the package's version.
#
# usage: check-package.sh CPACK BUILD-DIR
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 CPACK BUILD-DIR" >&2
    exit 2
fi
cpack=$1 build=$2

# Without the Debian tools there is no package to build or check: skip, not pass.
for tool in dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool not found"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tellaby-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
    { cat "$work/cpack.log" >&2; fail "cpack did not write exactly one .deb"; }
deb=${debs[0]}
echo "built $(basename "$deb")"

# --- lintian ----------------------------------------------------------------------------

# Every tag is shown (lintian limits nothing when its output is not a terminal), so
# that the warnings that remain are on record; only errors fail. The caller's lintian
# settings play no part, and CI runs it as root.
status=0
lintian --no-cfg --ignore-lintian-env --allow-root --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
    status=$?
cat "$work/lintian.log"
if grep -q '^E: ' "$work/lintian.log"; then
    fail "lintian reports errors"
fi
[ "$status" -eq 0 ] || fail "lintian ended with status $status"

# --- What apt installs with it ----------------------------------------------------------

# qt6-wayland brings QML and Qt Quick, so it may only be suggested; apt installs what is
# depended on and, by default, what is recommended.
field() { dpkg-deb --field "$deb" "$1"; }
for name in Depends Pre-Depends Recommends; do
    value=$(field "$name")
    if grep -q -E '(^|[ ,|])(qt6-wayland|libqt6qml[^ ,|]*|libqt6quick[^ ,|]*|qml6-[^ ,|]*)' <<<"$value"; then
        fail "$name pulls in QML or Qt Quick: $value"
    fi
done
# The SQLite driver is a plug-in, and libzip and PortAudio are loaded on demand: no
# shared-library scan finds them.
for needed in libqt6sql6-sqlite libzip4 libportaudio2; do
    grep -q -E "(^|[ ,|])$needed([ ,|(]|\$)" <<<"$(field Depends)" ||
        fail "Depends does not name $needed, which the game loads at run time: $(field Depends)"
done
# The companion's diagrams are drawn by Qt SVG, a shared library the scan finds.
grep -q -E "(^|[ ,|])libqt6svg6([ ,|(]|\$)" <<<"$(field Depends)" ||
    fail "Depends does not name libqt6svg6, which the companion's diagrams need: $(field Depends)"
grep -q -E '(^|[ ,|])qt6-wayland([ ,|(]|$)' <<<"$(field Suggests)" ||
    fail "Suggests does not name qt6-wayland, which a Wayland desktop may want: $(field Suggests)"

# --- The changelog ----------------------------------------------------------------------

package=$(field Package)
version=$(field Version)
changelog=./usr/share/doc/$package/changelog.gz
dpkg-deb --fsys-tarfile "$deb" | tar -xO "$changelog" 2>/dev/null | gunzip >"$work/changelog" ||
    fail "the package holds no readable $changelog"
latest=$(dpkg-parsechangelog -l "$work/changelog" -S Version) ||
    fail "dpkg-parsechangelog cannot read the package's changelog"
[ "$latest" = "$version" ] ||
    fail "the changelog's latest entry is for version $latest, but the package is $version: add an entry to resources/changelog"

echo "package check passed"
