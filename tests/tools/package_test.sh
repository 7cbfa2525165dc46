#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package from a build folder with cpack, passes it through lintian (no error
# allowed), unpacks it into a throw-away root and runs the installed zefirano-lookup there.
# Usage: package_test.sh BUILD_FOLDER VERSION
set -euo pipefail
BUILD="$1"
VERSION="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

status=0
fail() {
  echo "FAILED: $*"
  status=1
}

if ! timeout 300 cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1; then
  cat "$WORK/cpack.log"
  echo "FAILED: cpack"
  exit 1
fi
debs=("$WORK"/out/zefirano_"$VERSION"-1_*.deb)
deb="${debs[0]}"
[ -f "$deb" ] || { echo "FAILED: no zefirano_$VERSION-1 package in $(ls "$WORK/out")"; exit 1; }
echo "ok: $(basename "$deb")"

# The control fields a package needs; dependencies computed from the binaries.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zefirano ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION-1" ] || fail "Version: $(field Version)"
[ "$(field Recommends)" = "fonts-liberation2, qt6-wayland, hunspell-en-us, hunspell-en-gb" ] || fail "Recommends: $(field Recommends)"
for dependency in libqt6widgets6 libstdc++6 libc6 zlib1g; do
  [[ "$(field Depends)" == *"$dependency "* ]] || fail "Depends lacks $dependency: $(field Depends)"
done
for name in Section Maintainer Description Homepage; do
  [ -n "$(field "$name")" ] || fail "no $name field"
done

# lintian: errors fail; warnings are shown.
if timeout 300 lintian --fail-on error "$deb" >"$WORK/lintian.log" 2>&1; then
  echo "ok: lintian"
else
  fail "lintian"
fi
grep -E '^[EW]: ' "$WORK/lintian.log" || true

# Unpacked into a root of its own.
ROOT="$WORK/root"
dpkg -x "$deb" "$ROOT"
for path in usr/share/doc/zefirano/copyright usr/share/doc/zefirano/changelog.Debian.gz \
            usr/share/man/man1/zefirano-lookup.1.gz usr/share/zefirano/dizionari/ei_C.txt; do
  [ -f "$ROOT/$path" ] || fail "$path is not in the package"
done
[ ! -e "$ROOT/usr/share/doc/zefirano/LICENSE" ] ||
  fail "the package carries LICENSE beside /usr/share/common-licenses/GPL-3"
for program in zefirano zefirano-window zefirano-lookup zefirano-import; do
  binary="$ROOT/usr/lib/zefirano/$program"
  [ -f "$binary" ] || { fail "$program is not in the package"; continue; }
  if readelf -S "$binary" | grep -qE '\.(symtab|debug_info)'; then fail "$program is not stripped"; fi
  readelf -d "$binary" | grep -q 'NEEDED.*libstdc++\.so' || fail "$program links libstdc++ statically"
done

out="$(cd / && "$ROOT/usr/bin/zefirano-lookup" cat)" || fail "zefirano-lookup cat exited $?"
case "$out" in
  "CAT == "*) echo "ok: the packaged zefirano-lookup: $out" ;;
  *) fail "the packaged zefirano-lookup printed: $out" ;;
esac
if "$ROOT/usr/bin/zefirano-lookup" --help | grep -q -- '--version'; then
  version="$("$ROOT/usr/bin/zefirano-lookup" --version)" || fail "zefirano-lookup --version exited $?"
  [ "$version" = "zefirano-lookup $VERSION" ] || fail "zefirano-lookup --version: $version"
  echo "ok: $version"
fi
exit $status
