#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The files a desktop and a distribution read, as the build configured them: the metainfo
# (appstreamcli), the desktop entry (desktop-file-validate), the man pages (mandoc -Tlint), all
# clean and all with the one version; and the icons, whose scalable drawing must look like the
# painted ones at every size.
# Usage: desktop_files_test.sh BUILD_FOLDER VERSION APP_ID
set -euo pipefail
BUILD="$1"
VERSION="$2"
APP_ID="$3"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

status=0
fail() {
  echo "FAILED: $*"
  status=1
}

metainfo="$BUILD/share/metainfo/$APP_ID.metainfo.xml"
desktop="$BUILD/share/applications/$APP_ID.desktop"
icons="$BUILD/icons/hicolor"
mapfile -t pages < <(find "$BUILD/man" -maxdepth 1 -name '*.1' | sort)
[ ${#pages[@]} -ge 3 ] || fail "expected at least three man pages in $BUILD/man, found ${#pages[@]}"

# A placeholder left unconfigured shows as @NAME@.
for file in "$metainfo" "$desktop" "${pages[@]}"; do
  if grep -n '@[A-Z_]*@' "$file"; then fail "$file keeps a placeholder"; fi
done

if out="$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)"; then
  echo "ok: appstreamcli validate $(basename "$metainfo")"
else
  fail "appstreamcli validate: $out"
fi
grep -q "<release version=\"$VERSION\"" "$metainfo" || fail "the metainfo's release is not $VERSION"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $APP_ID.desktop"
for binary in zefirano zefirano-lookup zefirano-import; do
  grep -q "<binary>$binary</binary>" "$metainfo" || fail "the metainfo does not provide $binary"
done

# desktop-file-validate exits 0 on hints ("more than one main category"): any output fails.
out="$(desktop-file-validate "$desktop" 2>&1)" || true
if [ -n "$out" ]; then fail "desktop-file-validate: $out"; else echo "ok: desktop-file-validate"; fi
grep -qx "Icon=$APP_ID" "$desktop" || fail "the desktop entry's icon is not $APP_ID"

for page in "${pages[@]}"; do
  out="$(mandoc -Tlint "$page" 2>&1)" || true
  if [ -n "$out" ]; then fail "mandoc -Tlint: $out"; else echo "ok: mandoc -Tlint $(basename "$page")"; fi
  grep -q "^\.TH [^ ]* 1 \"[0-9-]*\" \"Zefirano $VERSION\"" "$page" ||
    fail "$(basename "$page") does not carry version $VERSION"
  grep -q '^\.SH COPYRIGHT' "$page" || fail "$(basename "$page") has no COPYRIGHT section"
  grep -q 'share/doc/zefirano/copyright' "$page" || fail "$(basename "$page") does not name the copyright file"
done

# The scalable icon rendered at each size against the painted one: antialiasing differs along
# the edges only, so at most 1/80 of the pixels (at least one row's worth) may differ by more
# than 10 %.
svg="$icons/scalable/apps/$APP_ID.svg"
[ -f "$svg" ] || fail "no scalable icon $svg"
for size in 16 32 48 64 128 256; do
  png="$icons/${size}x${size}/apps/$APP_ID.png"
  if [ ! -f "$png" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  geometry="$(identify -format '%wx%h' "$png")"
  [ "$geometry" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $geometry"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$WORK/scalable-$size.png"
  differing="$(compare -metric AE -fuzz 10% "$WORK/scalable-$size.png" "$png" null: 2>&1)" || true
  limit=$((size * size / 80 > size ? size * size / 80 : size))
  if [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le "$limit" ]; then
    echo "ok: ${size}x${size} icon, $differing pixels differ from the scalable one (at most $limit)"
  else
    fail "the ${size}x${size} icon differs from the scalable one: $differing pixels (at most $limit)"
  fi
done
exit $status
