#!/usr/bin/env bash
# One command for each job; each first installs what is missing and prepares the Wine prefix.
#   ./make.sh demo    build the plug-in and convert the bundled sample through the stand-in reader
#   ./make.sh test    build the Windows and the native trees and run every test
#   ./make.sh build   build both trees only
set -euo pipefail

root=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$root/build}
export BUILD_DIR=$build
jobs=$(nproc)
wine="$root/tools/wine.sh $build/wineprefix"

build_windows() {
  cmake -S "$root" -B "$build/mingw" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DWINE_PREFIX="$build/wineprefix" >/dev/null
  cmake --build "$build/mingw" -j "$jobs"
}

build_native() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$build/native" -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$build/native" -j "$jobs"
}

# Runs ctest in one tree; the Wine server is stopped afterwards without hiding ctest's status.
run_ctest() {
  local tree=$1 rc=0
  ctest --test-dir "$tree" -j "$jobs" --timeout 300 --output-on-failure >"$tree/ctest.log" 2>&1 || rc=$?
  grep -E '^[0-9]+% tests passed|^The following tests FAILED|^\s+[0-9]+ - .*\(Failed|Timeout|Not Run' "$tree/ctest.log" || true
  [ $rc -eq 0 ] || tail -n 60 "$tree/ctest.log"
  return $rc
}

"$root/tools/setup.sh"

case "${1:-}" in
  demo)
    build_windows
    $wine --start
    rc=0
    $wine "$build/mingw/bin/convert_sample.exe" "$build/mingw/bin/mtffconv.dll" "$root/samples/sample.mtff" || rc=$?
    $wine --stop
    exit $rc
    ;;
  test)
    build_windows
    build_native
    $wine --start
    rc=0
    echo "== Windows build, under Wine"
    run_ctest "$build/mingw" || rc=$?
    $wine --stop
    echo "== native build, sanitizers"
    run_ctest "$build/native" || rc=$?
    exit $rc
    ;;
  build)
    build_windows
    build_native
    ;;
  *)
    echo "usage: ./make.sh demo|test|build" >&2
    exit 2
    ;;
esac
