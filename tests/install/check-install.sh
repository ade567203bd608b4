#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user gets: the layout, a
# methods file beside the game that the game accepts as it stands, and that the installed
# game and companion, started through their bin/ links, read that file and write nothing.
#
# usage: check-install.sh CMAKE BUILD-DIR GAME-DIR BIN-DIR DATA-DIR APP-ID GUI
#   GAME-DIR, BIN-DIR and DATA-DIR are the install folders below the prefix; GUI is ON
#   when the game and its desktop files are built.
set -euo pipefail

if [ $# -ne 7 ]; then
    echo "usage: $0 CMAKE BUILD-DIR GAME-DIR BIN-DIR DATA-DIR APP-ID GUI" >&2
    exit 2
fi
cmake=$1 build=$2 game_rel=$3 bin_rel=$4 data_rel=$5 app_id=$6 gui=$7

for dir in "$game_rel" "$bin_rel" "$data_rel"; do
    case $dir in
    /*)
        echo "SKIP: install folder $dir is absolute; this check installs below a temporary prefix"
        exit 77
        ;;
    esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tellaby-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix=$work/prefix
game_dir=$prefix/$game_rel
bin_dir=$prefix/$bin_rel
data_dir=$prefix/$data_rel
methods=$game_dir/Methods.tby

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }

# --- Layout -----------------------------------------------------------------------------

[ -f "$methods" ] || fail "no Methods.tby in $game_rel"
programs=(tellaby-course)
[ "$gui" = ON ] && programs+=(tellaby)
for program in "${programs[@]}"; do
    if [ ! -f "$game_dir/$program" ] || [ ! -x "$game_dir/$program" ]; then
        fail "$game_rel/$program is missing or not executable"
    fi
    link=$bin_dir/$program
    [ -L "$link" ] || fail "$bin_rel/$program is not a link"
    case $(readlink "$link") in
    /*) fail "$bin_rel/$program is an absolute link; the installed tree could not be moved" ;;
    esac
    [ "$(readlink -f "$link")" = "$(readlink -f "$game_dir/$program")" ] ||
        fail "$bin_rel/$program leads to $(readlink -f "$link"), not to $game_rel/$program"
done

# The methods file: a version line, then the methods, every line ending in CR LF.
[ "$(head -n 1 "$methods")" = $'Version 1.2\r' ] || fail "Methods.tby does not begin with the version line"
lines=$(wc -l <"$methods")
crlf_lines=$(grep -c $'\r$' "$methods" || true)
[ "$lines" -eq 30 ] || fail "Methods.tby has $lines lines, not the version line and 29 methods"
[ "$crlf_lines" -eq "$lines" ] || fail "Methods.tby has lines that do not end in CR LF"
[ "$(tail -c 1 "$methods" | od -An -c | tr -d ' ')" = '\n' ] || fail "Methods.tby does not end with a line break"

if [ "$gui" = ON ]; then
    desktop=$data_dir/applications/$app_id.desktop
    metainfo=$data_dir/metainfo/$app_id.metainfo.xml
    [ -f "$desktop" ] || fail "no $data_rel/applications/$app_id.desktop"
    [ -f "$metainfo" ] || fail "no $data_rel/metainfo/$app_id.metainfo.xml"

    # The menu entry starts a program that bin/ holds, with an icon that is installed.
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    if [ -z "$exec_name" ] || [ ! -x "$bin_dir/$exec_name" ]; then
        fail "the desktop file starts \"$exec_name\", which is not in $bin_rel"
    fi
    icon_name=$(sed -n 's/^Icon=//p' "$desktop")
    [ -f "$data_dir/icons/hicolor/scalable/apps/$icon_name.svg" ] ||
        fail "the desktop file names icon \"$icon_name\", which is not installed"

    # The metadata names the component and the desktop file by the application id.
    grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo id is not $app_id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $app_id.desktop"
fi

# --- The installed game -----------------------------------------------------------------

# Runs a program headless, with a home, settings and runtime folder of its own. When
# the game knows TELLABY_QUIT_AFTER_FIRST_PAINT it ends by itself after its first paint
# (status 0), and the timeout only guards against a hang; otherwise it runs until the
# timeout ends it (status 124), which shows that it started and stayed up.
home=$work/home
mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
chmod 700 "$home/runtime"

run_game() {
    local program=$1 status=0 expected limit
    if grep -q -a TELLABY_QUIT_AFTER_FIRST_PAINT "$program"; then
        expected=0 limit=120
    else
        expected=124 limit=5
    fi
    # Only the sanitizers' settings pass through from the caller's environment.
    local keep=() var
    for var in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        [ -n "${!var:-}" ] && keep+=("$var=${!var}")
    done
    (cd "$home" && env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
        QT_QPA_PLATFORM=offscreen TELLABY_QUIT_AFTER_FIRST_PAINT=1 "${keep[@]}" \
        timeout "$limit" "$program") >"$work/game.log" 2>&1 || status=$?
    if [ "$status" -ne "$expected" ]; then
        cat "$work/game.log" >&2
        fail "$program ended with status $status, not $expected"
    fi
}

# A listing of a folder with each file's inode, size, time and checksum: any write, even
# one that puts back the same bytes through a rename, changes it.
snapshot() {
    (cd "$1" && find . -printf '%p %y %i %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

if [ "$gui" = ON ]; then
    # The game beside no methods file writes its built-in one: the installed file must
    # be exactly that, or the installed game would want to replace it.
    mkdir "$work/fresh"
    cp "$game_dir/tellaby" "$work/fresh/"
    run_game "$work/fresh/tellaby"
    [ -f "$work/fresh/Methods.tby" ] || fail "the game did not write its methods file"
    cmp "$work/fresh/Methods.tby" "$methods" ||
        fail "the installed Methods.tby differs from the one the game writes"

    # Started through its bin/ link, the game finds the file beside the real program
    # and writes nothing: not there, not beside the link, not in its working folder.
    before_game=$(snapshot "$game_dir")
    before_bin=$(snapshot "$bin_dir")
    run_game "$bin_dir/tellaby"
    [ "$(snapshot "$game_dir")" = "$before_game" ] || fail "the game changed $game_rel"
    [ "$(snapshot "$bin_dir")" = "$before_bin" ] || fail "the game wrote into $bin_rel"
    [ -z "$(find "$home" -name 'Methods.tby*')" ] || fail "the game wrote a methods file in its working folder"
fi

# --- The installed companion ------------------------------------------------------------

# It runs with the home of its own as the game did, so that no methods database of the
# caller's is listed; it creates none there.
course=$bin_dir/tellaby-course
databases_before=$(find "$home" -name '*.sqlite*' | sort)
run_course() {
    (cd "$home" && env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
        "$course" "$@")
}

# Through its bin/ link it lists the methods of the installed file, in order, then the
# fourteen built-in plain hunts, which are left aside here.
file_methods() { grep -v '^Plain Hunt on ' "$work/all.txt" >"$work/list.txt"; }
run_course --list >"$work/all.txt" || fail "tellaby-course --list failed"
file_methods
[ "$(wc -l <"$work/all.txt")" -eq 43 ] || { cat "$work/all.txt" >&2; fail "tellaby-course did not list 14 plain hunts"; }
[ "$(wc -l <"$work/list.txt")" -eq 29 ] || { cat "$work/list.txt" >&2; fail "tellaby-course did not list 29 methods"; }
! grep -q 'error:' "$work/list.txt" || { cat "$work/list.txt" >&2; fail "a built-in method does not build"; }
listed_names() { sed -E 's/ +[0-9] bells .*$//' "$@"; }
file_names() { tail -n +2 "$methods" | tr -d '\r' | cut -d '^' -f 1; }
[ "$(listed_names "$work/list.txt")" = "$(file_names)" ] || fail "tellaby-course lists other names than Methods.tby holds"

# A method added to the installed file appears: the companion read that file, not its
# own built-in table.
printf 'Install Check Doubles^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n' >>"$methods"
run_course --list >"$work/all.txt" || fail "tellaby-course --list failed on the extended file"
file_methods
if [ "$(wc -l <"$work/list.txt")" -ne 30 ] ||
    [ "$(tail -n 1 "$work/list.txt" | listed_names)" != "Install Check Doubles" ]; then
    cat "$work/list.txt" >&2
    fail "tellaby-course does not read Methods.tby beside the installed program"
fi

[ "$(find "$home" -name '*.sqlite*' | sort)" = "$databases_before" ] ||
    fail "tellaby-course created a methods database"

echo "install check passed"
