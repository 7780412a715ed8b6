#!/usr/bin/env bash
# The browser test: builds the page (scripts/web) and plays it in headless Chromium
# (scripts/browser_test.py), comparing its summary with the desktop build's in BUILD_DIR and
# its golden runs' hashes with the desktop's, and has Lighthouse score it. Screenshots stay in
# build-web/screenshots. Skipped, saying why, where emscripten or Chromium is missing and cannot
# be installed, or where Debian's source packages it compiles cannot be fetched;
# LANEFIRE_SKIP_WEB=1 skips it on purpose. Without the npm registry only
# Lighthouse's scores are skipped.
# Usage: scripts/web-test.sh [BUILD_DIR]   (default: build-release, the tree scripts/test builds)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$LANEFIRE_ROOT"
desktop=${1:-build-release}

if [ "${LANEFIRE_SKIP_WEB:-0}" = "1" ]; then
  echo "lanefire: browser test skipped (LANEFIRE_SKIP_WEB=1)" >&2
  exit 0
fi
if ! (lanefire_install_packages "${LANEFIRE_WEB_PACKAGES[@]}" "${LANEFIRE_BROWSER_PACKAGES[@]}"); then
  echo "lanefire: browser test SKIPPED: emscripten or Chromium is missing and could not be" \
       "installed (apt-get install ${LANEFIRE_WEB_PACKAGES[*]} ${LANEFIRE_BROWSER_PACKAGES[*]})" >&2
  exit 0
fi
web=${LANEFIRE_WEB_BUILD:-build-web}
# The libraries the page compiles from Debian's source packages (scripts/web), fetched here
# first: without the archive's sources there is no page to test.
if ! (lanefire_fetch_sources "$web/deps" bullet imgui); then
  echo "lanefire: browser test SKIPPED: Debian's source packages of bullet and imgui could not" \
       "be fetched (apt-get source, above), and the page compiles them" >&2
  exit 0
fi
LANEFIRE_WERROR=ON scripts/web

# Lighthouse, for the page's scores: npm puts it into the build tree once (version 13 needs a
# newer node than Debian's). Without the npm registry the scores are skipped, saying so.
lighthouse_version=12.2.3
lighthouse_cli="$web/lighthouse/node_modules/lighthouse/cli/index.js"
lighthouse_installed() {
  [ -f "$lighthouse_cli" ] && grep -q "\"version\": \"$lighthouse_version\"" \
    "$web/lighthouse/node_modules/lighthouse/package.json"
}
if ! lighthouse_installed; then
  command -v npm >/dev/null 2>&1 || (lanefire_install_packages "${LANEFIRE_LIGHTHOUSE_PACKAGES[@]}") ||
    echo "lanefire: npm could not be installed" >&2
  if command -v npm >/dev/null 2>&1; then
    mkdir -p "$web/lighthouse"
    # A project of its own, so that npm installs here and nowhere above.
    [ -f "$web/lighthouse/package.json" ] || echo '{"private": true}' >"$web/lighthouse/package.json"
    (cd "$web/lighthouse" && timeout 600 npm install --save-exact --no-audit --no-fund \
       --loglevel=error "lighthouse@$lighthouse_version" >&2) ||
      echo "lanefire: Lighthouse could not be installed from the npm registry" >&2
  fi
fi
lighthouse=()
if lighthouse_installed; then lighthouse=(--lighthouse "$lighthouse_cli"); fi

# The golden runs as WebAssembly, beside the page (not in it).
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} \
  cmake --build "$web" --parallel "$LANEFIRE_JOBS" --target lanefire_golden >&2
python3 scripts/browser_test.py --page "$web/page" --golden "$web/golden" \
  --shots "$web/screenshots" --lanefire "$desktop/src/app/lanefire" "${lighthouse[@]}"
