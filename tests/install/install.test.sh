#!/usr/bin/env bash
# The install: `cmake --install` into a temporary prefix puts the game, its assets, its
# default settings and the desktop's files in place; the desktop entry and the AppStream
# metadata validate; the installed game runs headless from another directory, finding
# its assets and settings from its own place; CPack packs the same into a .deb, with the
# game in /usr/games, that lintian accepts.
#   $1: the brimble binary (in the build directory)   $2: the asset directory
set -euo pipefail

build=$(dirname "$(realpath "$1")")
for tool in cmake desktop-file-validate appstreamcli identify; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }

app=com.example.brimble
for file in bin/brimble share/brimble/config/links.json share/brimble/assets/menuBack.png \
  share/applications/$app.desktop share/metainfo/$app.metainfo.xml share/man/man6/brimble.6.gz \
  share/doc/brimble/copyright share/doc/brimble/changelog.gz \
  share/icons/hicolor/256x256/apps/$app.png share/icons/hicolor/512x512/apps/$app.png; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for size in 256 512; do
  got=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png")
  [ "$got" = "${size}x${size}" ] || fail "the ${size} icon is $got"
done
grep -q "^Icon=$app$" "$prefix/share/applications/$app.desktop" || fail "the desktop entry names another icon"
version=$("$prefix/bin/brimble" --version)
grep -q "<release version=\"${version#Brimble }\"" "$prefix/share/metainfo/$app.metainfo.xml" ||
  fail "the metadata's release is not $version"

desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" || fail "appstreamcli validate"

# The installed settings are the ones read: their probe address shows in the trace.
sed -i 's|"connectivityProbeUrl": "[^"]*"|"connectivityProbeUrl": "http://127.0.0.1:9/installed-probe"|' \
  "$prefix/share/brimble/config/links.json"
mkdir "$work/elsewhere"
(
  cd "$work/elsewhere"
  env -u BRIMBLE_ASSETS -u BRIMBLE_SETTINGS HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
    "$prefix/bin/brimble" --headless --trace trace.jsonl --script - <<SCRIPT
wait 1000
state state.json
shot menu.png
SCRIPT
) || fail "the installed game did not run headless"
grep -q '"scene": "balance_menu"' "$work/elsewhere/state.json" || fail "the installed game shows no menu"
[ "$(identify -format '%wx%h' "$work/elsewhere/menu.png")" = 320x480 ] || fail "no picture of the menu"
grep -q 'installed-probe' "$work/elsewhere/trace.jsonl" || fail "the installed game read other settings"
echo "installed into $prefix: files, validation and a headless run from another directory pass"

if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  (cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
  deb=$(ls "$work"/package/*.deb)
  dpkg-deb -c "$deb" >"$work/contents.txt"
  grep -q "\./usr/games/brimble$" "$work/contents.txt" || fail "the .deb holds no /usr/games/brimble"
  grep -q "\./usr/share/applications/$app.desktop$" "$work/contents.txt" || fail "the .deb holds no desktop entry"
  dpkg-deb -f "$deb" Depends >"$work/depends.txt"
  grep -q "libsdl2" "$work/depends.txt" || fail "the .deb does not depend on SDL"
  if command -v lintian >/dev/null; then
    # Information lines may stay; an error or a warning fails.
    lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
    if grep -E "^[EW]: " "$work/lintian.txt"; then fail "lintian finds fault with the .deb"; fi
  else
    echo "(lintian missing: the .deb's policy is not checked)"
  fi
  echo "packed $(basename "$deb"), $(stat -c %s "$deb") bytes"
else
  echo "(cpack, dpkg-deb or dpkg-shlibdeps missing: the .deb is not checked)"
fi
echo "PASS"
