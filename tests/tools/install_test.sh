#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix, and once more staged with DESTDIR, checks the
# layout (programs in lib/zefirano, the dictionary in share/zefirano, relative links, the
# manifest, documentation, desktop files, icons) and runs the programs through their links.
# Usage: install_test.sh BUILD_FOLDER APP_ID
set -euo pipefail
BUILD="$1"
APP_ID="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
E_ACUTE="$(printf '\xc3\x89')"

status=0
fail() {
  echo "FAILED: $*"
  status=1
}

# check_layout ROOT: the installed tree under ROOT (a prefix, or DESTDIR plus prefix).
check_layout() {
  local root="$1" path link target
  for path in lib/zefirano/zefirano lib/zefirano/zefirano-window lib/zefirano/zefirano-lookup \
              lib/zefirano/zefirano-import \
              share/zefirano/dizionari/ei_A.txt "share/zefirano/dizionari/ei_$E_ACUTE.txt" \
              share/doc/zefirano/copyright share/doc/zefirano/LICENSE \
              "share/applications/$APP_ID.desktop" "share/metainfo/$APP_ID.metainfo.xml" \
              "share/icons/hicolor/scalable/apps/$APP_ID.svg" \
              share/man/man1/zefirano.1.gz share/man/man1/zefirano-lookup.1.gz \
              share/man/man1/zefirano-import.1.gz; do
    [ -f "$root/$path" ] || fail "$path is not installed"
  done
  for size in 16 32 48 64 128 256; do
    [ -f "$root/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png" ] || fail "no ${size}x${size} icon"
  done
  [ -d "$root/share/zefirano/dizionari" ] && [ ! -L "$root/share/zefirano/dizionari" ] ||
    fail "share/zefirano/dizionari is not a folder"
  # Each link relative, and leading where it should.
  for link in bin/zefirano:../lib/zefirano/zefirano bin/zefirano-lookup:../lib/zefirano/zefirano-lookup \
              bin/zefirano-import:../lib/zefirano/zefirano-import \
              lib/zefirano/dizionari:../../share/zefirano/dizionari; do
    path="${link%%:*}"
    if [ ! -L "$root/$path" ]; then
      fail "$path is not a symbolic link"
      continue
    fi
    target="$(readlink "$root/$path")"
    [ "$target" = "${link#*:}" ] || fail "$path -> $target, expected ${link#*:}"
  done
  if gzip -t "$root/share/man/man1/zefirano.1.gz" 2>/dev/null; then
    zcat "$root/share/man/man1/zefirano.1.gz" | grep -q '^\.SH COPYRIGHT' ||
      fail "the installed zefirano.1 has no COPYRIGHT section"
  else
    fail "share/man/man1/zefirano.1.gz is not gzip"
  fi
}

# check_lookup ROOT: the programs started through their links from another folder find the
# dictionary through lib/zefirano/dizionari.
check_lookup() {
  local root="$1" out
  if out="$(cd / && "$root/bin/zefirano-lookup" 'Cat.')"; then
    case "$out" in
      "CAT == "*) echo "ok: $root/bin/zefirano-lookup: $out" ;;
      *) fail "unexpected output from $root/bin/zefirano-lookup: $out" ;;
    esac
  else
    fail "$root/bin/zefirano-lookup exited $?"
  fi
  "$root/bin/zefirano-import" --help >/dev/null || fail "$root/bin/zefirano-import --help exited $?"
}

# Into a prefix.
PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
check_layout "$PREFIX"
check_lookup "$PREFIX"
grep -q '^Exec=zefirano$' "$PREFIX/share/applications/$APP_ID.desktop" || fail "desktop file's Exec"

# The manifest names every file and link installed, so that they can be uninstalled.
for path in bin/zefirano bin/zefirano-lookup bin/zefirano-import lib/zefirano/dizionari \
            lib/zefirano/zefirano-lookup share/zefirano/dizionari/ei_A.txt share/doc/zefirano/copyright \
            "share/metainfo/$APP_ID.metainfo.xml"; do
  grep -qx "$PREFIX/$path" "$BUILD/install_manifest.txt" || fail "install_manifest.txt lacks $path"
done
while IFS= read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || fail "install_manifest.txt names $path, which is missing"
done <"$BUILD/install_manifest.txt"

# The tree moved elsewhere still works: nothing points at the prefix by its full name.
mv "$PREFIX" "$WORK/moved"
check_lookup "$WORK/moved"

# Staged for a package: DESTDIR plus /usr, nothing written into /usr itself.
had_usr_lib_zefirano=no
[ -e /usr/lib/zefirano ] && had_usr_lib_zefirano=yes
DESTDIR="$WORK/stage" cmake --install "$BUILD" --prefix /usr >/dev/null
check_layout "$WORK/stage/usr"
check_lookup "$WORK/stage/usr"
# The manifest names the files as they will be, without DESTDIR.
for path in /usr/bin/zefirano-lookup /usr/lib/zefirano/dizionari; do
  grep -qx "$path" "$BUILD/install_manifest.txt" || fail "install_manifest.txt lacks the staged $path"
done
while IFS= read -r path; do
  [ -e "$WORK/stage$path" ] || [ -L "$WORK/stage$path" ] || fail "the staged $path is missing"
done <"$BUILD/install_manifest.txt"
if [ "$had_usr_lib_zefirano" = no ] && [ -e /usr/lib/zefirano ]; then
  fail "a DESTDIR install wrote into /usr/lib/zefirano"
fi

# An older install kept the dictionary itself in lib/zefirano: installing again puts the link
# in its place.
rm "$WORK/moved/lib/zefirano/dizionari"
mkdir "$WORK/moved/lib/zefirano/dizionari"
touch "$WORK/moved/lib/zefirano/dizionari/ei_A.txt"
cmake --install "$BUILD" --prefix "$WORK/moved" >/dev/null
[ -L "$WORK/moved/lib/zefirano/dizionari" ] || fail "the older lib/zefirano/dizionari was not replaced"
check_lookup "$WORK/moved"
exit $status
