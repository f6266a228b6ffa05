#!/usr/bin/env bash
# Refreshes the user guide's pictures: runs the guide's steps of the screenshot tour (the real
# application, in a private network namespace under Xvfb) once in Chinese and once in English and
# puts the pictures in place under docs/user-guide/images/zh and .../en, replacing the old ones.
# The build only embeds them (tools/guide_pdf); run this after a screen has changed and look at
# the pictures before committing them.
# Usage: scripts/guide_pictures.sh [LAST_STEP]   (as scripts/tour.sh: stop after that step)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
guide="$root/docs/user-guide"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for pair in zh_CN:zh en_US:en; do
  language="${pair%%:*}"
  folder="${pair##*:}"
  "$root/scripts/tour.sh" --guide "$language" "$work/$folder" "${1:-}"
done

# Every picture the guide names must have been written, in both languages, before anything moves.
missing=0
for picture in $(grep -o 'images/\(zh\|en\)/[A-Za-z0-9_-]*\.png' "$guide/user-guide.md" | sed 's|^images/||' | sort -u); do
  if [ ! -f "$work/$picture" ]; then
    echo "guide_pictures.sh: the tour wrote no $picture" >&2
    missing=1
  fi
done
if [ -z "${1:-}" ] && [ "$missing" -ne 0 ]; then
  exit 1
fi

for folder in zh en; do
  mkdir -p "$guide/images/$folder"
  # A whole run replaces the set, so a picture the tour no longer takes goes too.
  if [ -z "${1:-}" ]; then
    rm -f "$guide/images/$folder"/*.png
  fi
  cp "$work/$folder"/*.png "$guide/images/$folder/"
done
echo "guide_pictures.sh: $(ls "$guide/images/zh" | wc -l) pictures per language in $guide/images"
