#!/usr/bin/env bash
# Checks the catalogue of player texts (data/locale) with Debian's gettext tools: every
# translation is a valid PO file (msgfmt --check: header, plural forms, format), holds every
# phrase of the template (msgcmp) and has no fuzzy or untranslated entry (msgfmt --statistics).
# Placeholders ({0}) and the fit of every text on screen are the test suite's (Languages,
# TextFitTest). Usage: scripts/check-catalogue.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
locale="$root/data/locale"
if ! command -v msgfmt >/dev/null 2>&1; then
  echo "lanefire: msgfmt is missing (apt-get install gettext)" >&2
  exit 1
fi
msgfmt --check -o /dev/null "$locale/lanefire.pot"
status=0
for code in $(sed 's/#.*//' "$locale/LINGUAS"); do
  po="$locale/$code.po"
  if [ ! -f "$po" ]; then
    echo "lanefire: $po is missing (listed in LINGUAS)" >&2
    status=1
    continue
  fi
  stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) || { echo "$stats" >&2; status=1; continue; }
  echo "lanefire: $code: $stats" >&2
  case "$stats" in
    *fuzzy*|*untranslated*) echo "lanefire: $po has fuzzy or untranslated entries" >&2; status=1 ;;
  esac
  msgcmp --use-untranslated "$po" "$locale/lanefire.pot" || status=1
  # Nothing beyond the template either: a phrase the template lost is stale.
  extra=$(msgcomm --less-than=2 --unique "$po" "$locale/lanefire.pot" 2>/dev/null | grep -c '^msgid' || true)
  if [ "$extra" -gt 0 ]; then
    echo "lanefire: $po holds phrases the template does not" >&2
    status=1
  fi
done
exit $status
