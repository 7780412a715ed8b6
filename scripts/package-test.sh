#!/usr/bin/env bash
# The game as a player installs it. In a temporary folder:
#   1. the desktop entry and the AppStream metadata pass desktop-file-validate and appstreamcli,
#      and the manual page names every option of --help;
#   2. `cmake --install` into a prefix, which is then moved elsewhere, with the build tree's
#      data moved out of reach: the installed program plays 600 headless frames on its own data
#      (the same run as the build tree's program), a window on its own fonts (under Xvfb, when
#      there), and says what is missing once its data is gone;
#   3. the Debian package (`cpack -G DEB`) shows no lintian error, depends on the libraries and
#      the fonts, and unpacked (`dpkg-deb -x`) plays the same run; so does the tarball.
# Usage: scripts/package-test.sh [BUILD_DIR]   (default: build-release, built by scripts/test)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build-release}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
built="$build/src/app/lanefire"
for tool in cmake cpack dpkg-deb lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "lanefire: $tool is missing (scripts/test installs it)" >&2; exit 1; }
done
[ -x "$built" ] || { echo "lanefire: $built is not built" >&2; exit 1; }

tmp=$(mktemp -d)
link="$build/src/app/data"
restore() {
  if [ -e "$tmp/build-data" ] || [ -L "$tmp/build-data" ]; then mv "$tmp/build-data" "$link"; fi
  rm -rf "$tmp"
}
trap restore EXIT
fail() { echo "lanefire: package test: $*" >&2; exit 1; }

# A run's summary without what the machine's speed changes.
steady() { tail -n 1 "$1" | sed -E 's/"real_seconds":[^,]*,//; s/,"timing":.*$//'; }

# play NAME PROGRAM: 600 headless frames of the bot on a fresh data folder; the same summary as
# the build tree's program, a log whose first line is the version and which names the data used.
play() {
  local name=$1 program=$2 data="$tmp/data-$1"
  local prefix
  prefix=$(cd "$(dirname "$program")/.." && pwd)
  "$program" --headless --autoplay --frames 600 --seed 3 --data-dir "$data" \
    >"$tmp/$name.out" 2>"$tmp/$name.err" || { cat "$tmp/$name.err" >&2; fail "$name: the run failed"; }
  [ "$(steady "$tmp/$name.out")" = "$(steady "$tmp/reference.out")" ] ||
    fail "$name: a run unlike the build tree's: $(steady "$tmp/$name.out" | cut -c1-300)"
  head -n 1 "$data/lanefire.log" | grep -qF "] lanefire $version" ||
    fail "$name: the log's first line is not the version: $(head -n 1 "$data/lanefire.log")"
  grep -qF "shipped data: $prefix/share/lanefire" "$data/lanefire.log" ||
    fail "$name: not the data of its own prefix: $(grep 'shipped data' "$data/lanefire.log")"
  echo "lanefire: package test: $name plays" >&2
}

# 1. The files a desktop reads, as shipped.
desktop-file-validate "$root/packaging/org.lanefire.game.desktop"
appstreamcli validate --no-net "$root/packaging/org.lanefire.game.metainfo.xml" >&2 ||
  fail "the AppStream metadata does not validate"
manual=$(sed 's/\\-/-/g' "$root/packaging/lanefire.6")
for option in $("$built" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$manual" || fail "the manual page lacks $option"
done

version=$("$built" --version | sed 's/^lanefire //')
release=$(grep -oE '<release version="[^"]+"' "$root/packaging/org.lanefire.game.metainfo.xml" |
  head -n 1 | sed -E 's/.*"(.*)"/\1/')
[ "$release" = "${version%% *}" ] ||
  fail "the AppStream metadata's newest release is $release, the game is ${version%% *}"
"$built" --headless --autoplay --frames 600 --seed 3 --data-dir "$tmp/data-reference" \
  >"$tmp/reference.out" 2>/dev/null

# 2. An install into a prefix, moved away from where it was made.
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
mv "$tmp/prefix" "$tmp/moved"
prefix="$tmp/moved"
mv "$link" "$tmp/build-data"
for file in bin/lanefire share/lanefire/BanditParams.json share/lanefire/Garage.json \
    share/lanefire/fonts/DejaVuSans.ttf share/lanefire/fonts/DejaVuSans-Bold.ttf \
    share/applications/org.lanefire.game.desktop share/metainfo/org.lanefire.game.metainfo.xml \
    share/man/man6/lanefire.6.gz share/doc/lanefire/copyright \
    share/icons/hicolor/scalable/apps/org.lanefire.game.svg; do
  [ -f "$prefix/$file" ] || fail "the install lacks $file"
done
for size in 16 24 32 48 64 128 256 512; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/org.lanefire.game.png" ] ||
    fail "the install lacks the ${size}px icon"
done
[ ! -e "$prefix/games" ] && [ ! -e "$prefix/share/lintian" ] || fail "Debian's own files in a plain install"
desktop-file-validate "$prefix/share/applications/org.lanefire.game.desktop"
[ "$("$prefix/bin/lanefire" --version)" = "lanefire $version" ] || fail "the installed --version differs"
play installed "$prefix/bin/lanefire"
if command -v xvfb-run >/dev/null; then
  LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 600x1000x24" \
    "$prefix/bin/lanefire" --frames 30 --data-dir "$tmp/data-window" >/dev/null 2>&1 ||
    fail "the installed game did not open its window"
  grep -qF "interface fonts: $prefix/share/lanefire/fonts" "$tmp/data-window/lanefire.log" ||
    fail "the window does not draw with the installed fonts"
  echo "lanefire: package test: installed window draws with its own fonts" >&2
fi
mv "$prefix/share/lanefire" "$tmp/data-gone"
status=0
"$prefix/bin/lanefire" --headless --frames 10 --data-dir "$tmp/data-none" >/dev/null 2>"$tmp/none.err" ||
  status=$?
[ "$status" = 2 ] && grep -qF "$prefix/share/lanefire/BanditParams.json" "$tmp/none.err" ||
  fail "without its data the installed game should say so and exit 2 (got $status: $(cat "$tmp/none.err"))"
mv "$tmp/data-gone" "$prefix/share/lanefire"

# 3. The packages.
(cd "$build" && cpack -G DEB -B "$tmp/packages" >/dev/null && cpack -G TGZ -B "$tmp/packages" >/dev/null)
deb=$(ls "$tmp"/packages/lanefire_*.deb)
lint=0
lintian --fail-on error "$deb" >"$tmp/lintian.txt" 2>&1 || lint=$?
grep -v "running with root privileges" "$tmp/lintian.txt" >&2 || true
[ "$lint" = 0 ] || fail "lintian finds errors in $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-dejavu-core libsdl2-2.0-0 libsdl2-mixer-2.0-0 libbullet libsqlite3-0; do
  grep -qF "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
dpkg-deb -x "$deb" "$tmp/deb"
[ ! -e "$tmp/deb/usr/share/lanefire/fonts" ] || fail "the Debian package carries the fonts"
play package "$tmp/deb/usr/games/lanefire"
mkdir "$tmp/tgz"
tar -xzf "$(ls "$tmp"/packages/lanefire-*.tar.gz)" -C "$tmp/tgz"
play tarball "$(ls -d "$tmp"/tgz/lanefire-*)/bin/lanefire"
echo "lanefire: package test passed ($(basename "$deb"))" >&2
