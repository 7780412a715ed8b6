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
  fonts-dejavu-core libgl1-mesa-dri libgl1 libegl1 xvfb xauth gettext clang-format-14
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
# The arm64 test (scripts/arm64-test.sh): Debian's cross compiler, qemu-user to run what it
# builds, dpkg-source for Bullet's source package, and the arm64 libraries of a build without a
# window through multiarch.
LANEFIRE_ARM64_PACKAGES=(
  g++-aarch64-linux-gnu qemu-user cmake ninja-build pkg-config dpkg-dev
  nlohmann-json3-dev libcli11-dev libglm-dev
  libsqlite3-dev:arm64 libspdlog-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
)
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
  local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  # An archive that cannot be read is an error here, not apt's warning: installing from package
  # lists that are stale or missing would fail later with a message that hides the cause.
  if ! "${apt[@]}" update -q --error-on=any >&2; then
    echo "lanefire: FAILED: apt-get update could not read the package archives (see above: the" \
         "network, a proxy or an entry in /etc/apt/sources.list*), so ${missing[*]} cannot be" \
         "installed" >&2
    exit 1
  fi
  if ! "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}" >&2; then
    echo "lanefire: FAILED: apt-get install ${missing[*]} (see above)" >&2
    exit 1
  fi
}

# Writes into DIR deb-src entries for every Debian archive in the machine's own apt sources
# (one-line and deb822 files alike), so that apt-get source works without touching them.
lanefire_write_source_parts() {
  local dir=$1 f
  : >"$dir/web.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" >>"$dir/web.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb/ && /(^|\n)Suites:/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >"$dir/web-$(basename "$f")"
  done
}

# lanefire_fetch_sources DEPS PACKAGE...: Debian's source packages, unpacked into DEPS/PACKAGE
# once (through an apt configuration of DEPS's own); returns 1, saying why, when they cannot be
# fetched.
lanefire_fetch_sources() {
  local deps=$1; shift
  local packages=() p
  for p in "$@"; do [ -d "$deps/$p" ] || packages+=("$p"); done
  [ ${#packages[@]} -eq 0 ] && return 0
  echo "lanefire: fetching Debian's source packages of ${packages[*]}" >&2
  local apt
  mkdir -p "$deps"
  apt=$(cd "$deps" && pwd)/apt
  rm -rf "$apt" "$deps/download"
  mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial" "$deps/download"
  lanefire_write_source_parts "$apt/parts"
  local options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/parts"
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
                 -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")
  # An archive without sources (a third-party one) only warns; the packages come from Debian.
  apt-get "${options[@]}" -q update >&2 || true
  # Each step says when it fails and returns 1, so that a caller can test for it (where errexit
  # does not hold) and skip, saying why.
  if ! (cd "$deps/download" &&
        apt-get "${options[@]}" -q source --download-only "${packages[@]}" >&2); then
    echo "lanefire: Debian's source packages of ${packages[*]} could not be fetched (apt-get" \
         "source: the archive's deb-src entries or the network)" >&2
    return 1
  fi
  for p in "${packages[@]}"; do
    local dsc
    dsc=$(cd "$deps/download" && ls "${p}_"*.dsc 2>/dev/null | head -n 1)
    rm -rf "$deps/download/$p"
    if [ -z "$dsc" ] || ! (cd "$deps/download" && dpkg-source --no-check -x "$dsc" "$p" >&2); then
      echo "lanefire: Debian's source package of $p could not be unpacked" >&2
      return 1
    fi
    mv "$deps/download/$p" "$deps/$p" || return 1
  done
}

# lanefire_add_architecture ARCH: lets dpkg install ARCH's packages beside the machine's own.
lanefire_add_architecture() {
  dpkg --print-foreign-architectures | grep -qx "$1" && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "lanefire: adding the $1 architecture to dpkg (multiarch)" >&2
  "${sudo[@]}" dpkg --add-architecture "$1"
}

# lanefire_build DIR [cmake args...]: configure (the arguments apply to an existing tree too) and
# build with LANEFIRE_JOBS jobs; LANEFIRE_TARGET, when set, builds only that target.
lanefire_build() {
  local dir=$1; shift
  cmake -S "$LANEFIRE_ROOT" -B "$dir" -G Ninja "$@" >&2
  cmake --build "$dir" --parallel "$LANEFIRE_JOBS" ${LANEFIRE_TARGET:+--target "$LANEFIRE_TARGET"} >&2
}
