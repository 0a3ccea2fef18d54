#!/usr/bin/env bash
# Renders the three dialogs in English and in the Russian translation to docs/pictures/*.png:
#   render_pictures.sh BUILD_DIR
# The Russian pictures run in the locale whose ANSI code page is 1251, as on a Russian reader's
# system. Wine finds the fonts of Debian's fonts-wine only in the prefix's own font folder, so they
# are copied there first; without them "MS Sans Serif" falls back to a wider font.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
prefix=$build/wineprefix
bin=$build/mingw/bin
out=$root/docs/pictures
work=$build/pictures

fonts=$prefix/drive_c/windows/Fonts
mkdir -p "$fonts" "$out" "$work"
[ -e "$fonts/sserife.fon" ] || cp /usr/share/wine/fonts/* "$fonts/"

wine="$root/tools/wine.sh $prefix"
$wine --start
rc=0
$wine "$bin/render_dialogs.exe" "$bin/mtffconv.dll" "Z:$work" en || rc=$?
WINE_LOCALE=ru_RU.UTF-8 $wine "$bin/render_dialogs.exe" "$bin/mtffconv.dll" "Z:$work" ru \
  "Z:$root/languages" Russian 2> >(grep -v 'setlocale: LC_ALL' >&2) || rc=$?
$wine --stop
[ $rc -eq 0 ] || exit $rc

for bmp in "$work"/*.bmp; do
  name=$(basename "$bmp" .bmp)
  python3 "$root/tools/bmp_to_png.py" "$bmp" "$out/$name.png"
  echo "docs/pictures/$name.png"
done
