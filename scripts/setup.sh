#!/usr/bin/env bash
# Shared set-up for scripts/play and scripts/test: Debian packages and a configured build tree.
set -euo pipefail

LANEFIRE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export LANEFIRE_ROOT
# Build and test jobs; every core unless LANEFIRE_JOBS says otherwise (a shared machine).
LANEFIRE_JOBS=${LANEFIRE_JOBS:-$(nproc)}

LANEFIRE_PACKAGES=(
  g++ cmake ninja-build pkg-config git
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libstb-dev
  nlohmann-json3-dev libglm-dev libsqlite3-dev libcli11-dev libspdlog-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core libgl1-mesa-dri libgl1 libegl1 xvfb xauth
)
# The browser build (scripts/web): emscripten, dpkg-source for the source packages it compiles,
# the header-only libraries, the fonts it packs, fontTools to cut them and Brotli to compress
# the page.
LANEFIRE_WEB_PACKAGES=(
  emscripten cmake ninja-build dpkg-dev python3
  libstb-dev nlohmann-json3-dev libcli11-dev fonts-dejavu-core python3-fonttools python3-brotli
)
# The browser test: Chromium itself, driven headless over its DevTools pipe; npm, where no npm
# is at hand, to fetch Lighthouse into the build tree.
LANEFIRE_BROWSER_PACKAGES=(chromium)
LANEFIRE_LIGHTHOUSE_PACKAGES=(npm)
# The package test: Debian's package tools (dpkg-shlibdeps and file for CPack's dependencies)
# and the checkers of packages, desktop entries and AppStream metadata.
LANEFIRE_PACKAGING_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream)

# lanefire_install_packages [PACKAGE...]: installs what is missing of the given packages (by
# default the desktop build's).
lanefire_install_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${LANEFIRE_PACKAGES[@]}")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "lanefire: installing ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "lanefire: missing packages (${missing[*]}) and no root or sudo to install them" >&2
      exit 1
    fi
  fi
  # Another install on the machine holds dpkg's lock for a while: wait for it rather than fail.
  local apt=(apt-get -o DPkg::Lock::Timeout=600)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -q >&2 || true
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends \
    "${missing[@]}" >&2
}

# lanefire_build DIR [cmake args...]: configure (the arguments apply to an existing tree too) and
# build with LANEFIRE_JOBS jobs; LANEFIRE_TARGET, when set, builds only that target.
lanefire_build() {
  local dir=$1; shift
  cmake -S "$LANEFIRE_ROOT" -B "$dir" -G Ninja "$@" >&2
  cmake --build "$dir" --parallel "$LANEFIRE_JOBS" ${LANEFIRE_TARGET:+--target "$LANEFIRE_TARGET"} >&2
}
