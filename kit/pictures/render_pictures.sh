#!/usr/bin/env bash
# Renders the three dialogs, and the stand-in reader's window with the plug-in's menu open, in
# English and in the Russian translation to docs/pictures/*.png:
#   render_pictures.sh BUILD_DIR
# The Russian pictures run in the locale whose ANSI code page is 1251, as on a Russian reader's
# system. The prefix carries the fonts of Debian's fonts-wine (kit/scripts/wine.sh --boot), so "MS Sans
# Serif" is the real font and the dialogs have their true size.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
prefix=$build/wineprefix
bin=$build/mingw/bin
out=$root/docs/pictures
work=$build/pictures

mkdir -p "$out" "$work"

run_wine() { "$root/kit/scripts/wine.sh" "$prefix" "$@"; }
# The plug-in's file, as the profile names it.
dll=$(sed -n 's/^set(CONVERTER_NAME "\(.*\)")$/\1/p' "$root/converter.cmake").dll
run_wine --start
rc=0
run_wine "$bin/render_dialogs.exe" "$bin/$dll" "Z:$work" en || rc=$?
WINE_LOCALE=ru_RU.UTF-8 run_wine "$bin/render_dialogs.exe" "$bin/$dll" "Z:$work" ru \
  "Z:$bin/languages" Russian 2> >(grep -v 'setlocale: LC_ALL' >&2) || rc=$?
# The reader's window shows the bundled sample.
sample=$(ls "$bin/samples/"* | head -n 1)
run_wine "$bin/render_reader.exe" "$bin/$dll" "Z:$sample" "Z:$work/reader-en.bmp" || rc=$?
WINE_LOCALE=ru_RU.UTF-8 run_wine "$bin/render_reader.exe" "$bin/$dll" "Z:$sample" \
  "Z:$work/reader-ru.bmp" Russian 2> >(grep -v 'setlocale: LC_ALL' >&2) || rc=$?
run_wine --stop
[ $rc -eq 0 ] || exit $rc

for bmp in "$work"/*.bmp; do
  name=$(basename "$bmp" .bmp)
  python3 "$root/kit/pictures/bmp_to_png.py" "$bmp" "$out/$name.png"
  echo "docs/pictures/$name.png"
done
