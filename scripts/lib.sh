# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the project's scripts: installing what is missing and building.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the build, the tests and the program need.
CORE_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev zlib1g-dev
  dict-freedict-eng-ita dict-freedict-ita-eng wordnet-base
  libhunspell-dev hunspell-en-us hunspell-en-gb libespeak-ng-dev libasound2-dev)
APP_PACKAGES=(qt6-base-dev qt6-wayland fonts-liberation2 xdg-utils)
TEST_PACKAGES=(xvfb xauth openbox xdotool xclip x11-utils imagemagick hyperfine time weston python3
  appstream desktop-file-utils mandoc librsvg2-bin dpkg-dev file lintian
  hunspell-it at-spi2-core python3-pyatspi dbus)
# The formatter, pinned by version: another version formats some constructs differently.
CLANG_FORMAT=clang-format-14
# What scripts/package needs besides the build's packages.
PACKAGE_PACKAGES=(dpkg-dev file lintian)

log() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
    log "need root to run: $*"; return 1
  fi
}

# Installs the packages that are not installed yet; updates the package lists only then.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# Configures and builds a build folder: configure_and_build DIR [cmake options...]
# Of configure's output only the line that says which default dictionary the build makes
# (the team's with FreeDict's lines, or the team's alone when FreeDict is not installed) is
# shown; all of it when configuring fails.
configure_and_build() {
  local dir="$1"
  shift
  local output
  # The code model, for the test of the libraries' edges, from the first configure on.
  mkdir -p "$ROOT/$dir/.cmake/api/v1/query"
  touch "$ROOT/$dir/.cmake/api/v1/query/codemodel-v2"
  if ! output="$(cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja "$@")"; then
    printf '%s\n' "$output" >&2
    return 1
  fi
  grep '^-- Default dictionary:' <<<"$output" >&2 || true
  cmake --build "$ROOT/$dir"
}
