#!/usr/bin/env bash
# One command for each job, run as ./make.sh (which hands over to this file, so that the verbs
# come with the kit); each but new, kit-update and help first installs what is missing and
# prepares the Wine prefix. The verbs, one a line (./make.sh help prints them):
#   ./make.sh demo            build, then run the workbench on the bundled sample (info, texts, convert, check, lng-template, lng-check)
#   ./make.sh test [--all]    build the Windows and the native trees and run the converter's tests and the kit's checks of its DLL (--all, and in the template: the kit's own tests too)
#   ./make.sh build [--all]   build the Windows tree, the second compiler's DLL and the native tree only
#   ./make.sh pictures        render the dialogs and the reader's window, English and Russian, to docs/pictures/
#   ./make.sh bench [--ways]  time the conversion of the format's kinds of document (--ways: each way of the fast code too)
#   ./make.sh new DIR --name NAME [--signature TEXT] [--mask PATTERN] [--title TEXT]  make DIR a new converter project from this one
#   ./make.sh golden          pin the tests' golden values from the profile and from the tables as the build writes them, after a change by hand, and mark in languages/ each text of the built DLL that a file lacks or whose English changed
#   ./make.sh dist            build the release and write dist/NAME-VERSION.zip, once the workbench's check passes on it
#   ./make.sh forge-steps     run the forge workflow's test job, step by step, in a fresh clone
#   ./make.sh kit-update DIR  replace kit/ with the kit of the template checkout DIR and say what changed; nothing else is touched
#   ./make.sh help            list these verbs
# new --signature: the profile's new signature, put in place of the old one where a sample begins
# with it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
export BUILD_DIR=$build
jobs=$(nproc)
# Runs a program (or a --start / --stop) in the build's Wine prefix; paths may hold spaces.
run_wine() { "$root/kit/scripts/wine.sh" "$build/wineprefix" "$@"; }

# Builds the Windows tree, or only the targets named.
build_windows() {
  cmake -S "$root" -B "$build/mingw" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DWINE_PREFIX="$build/wineprefix" \
    -DSECOND_COMPILER_DLL="$build/clang/bin/$dll" -DNODE_MODULES="$build/npm/node_modules" \
    -DKIT_OWN_TESTS="$kit_own_tests" >/dev/null
  cmake --build "$build/mingw" -j "$jobs" ${1:+--target "$@"}
}

# The DLL alone, built by the second compiler (clang with lld, cmake/clang-i686.cmake); the Windows
# tree's tests check it.
build_clang() {
  cmake -S "$root" -B "$build/clang" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/clang-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DWINE_PREFIX="$build/wineprefix" >/dev/null
  cmake --build "$build/clang" -j "$jobs" --target plugin
}

build_native() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$build/native" -DCMAKE_BUILD_TYPE=Debug \
    -DKIT_OWN_TESTS="$kit_own_tests" >/dev/null
  cmake --build "$build/native" -j "$jobs"
}

# Runs ctest in one tree, with PARALLEL tests at a time; the Wine server is stopped afterwards
# without hiding ctest's status. The summary names the tests that were skipped, with the reason
# they give.
run_ctest() {
  local tree=$1 parallel=$2 rc=0
  rm -f "$tree/ctest.xml"
  ctest --test-dir "$tree" -j "$parallel" --timeout 300 --output-on-failure \
    --output-junit "$tree/ctest.xml" >"$tree/ctest.log" 2>&1 || rc=$?
  grep -E '^[0-9]+% tests passed|^The following tests FAILED|^\s+[0-9]+ - .*\(Failed|Timeout|Not Run' "$tree/ctest.log" || true
  [ ! -f "$tree/ctest.xml" ] || python3 "$root/kit/scripts/ctest_skips.py" "$tree/ctest.xml" || true
  [ $rc -eq 0 ] || tail -n 60 "$tree/ctest.log"
  return $rc
}

# A new project is made from the files alone, and help is the comment above: nothing needs
# installing for them.
case "${1:-}" in
  help) sed -n '1,/^set -euo/s/^#   //p' "$root/kit/make.sh"; exit 0 ;;
  new) shift; exec python3 "$root/kit/scripts/new_converter.py" "$@" ;;
  kit-update) shift; exec python3 "$root/kit/scripts/kit_update.py" "$root" "$@" ;;
esac

# The kit's own tests are the template's: a derived project (its kit/ORIGIN says where its kit
# came from) builds and runs them with --all only.
kit_own_tests=ON
if [ -f "$root/kit/ORIGIN" ]; then kit_own_tests=OFF; fi
case "${1:-}" in
  test|build)
    if [ "${2:-}" = "--all" ]; then kit_own_tests=ON
    elif [ -n "${2:-}" ]; then echo "usage: ./make.sh $1 [--all]" >&2; exit 2
    fi ;;
esac

# The DLL's name, from the profile.
dll=$(sed -n 's/^set(CONVERTER_NAME "\(.*\)")$/\1/p' "$root/converter.cmake").dll

# The golden values need the Windows tree and its prefix only, not the forge's linter.
if [ "${1:-}" = golden ]; then
  "$root/kit/scripts/setup.sh" --packages
  run_wine --boot
else
  "$root/kit/scripts/setup.sh"
fi

case "${1:-}" in
  demo)
    build_windows
    run_wine --start
    rc=0
    bin="$build/mingw/bin"
    # The workbench on the bundled sample: the descriptor, the texts in English and in the Russian
    # translation (code page 1251 bytes, recoded for the terminal), a conversion, the validator.
    echo "== workbench info"
    run_wine "$bin/workbench.exe" info "$bin/$dll" || rc=$?
    echo "== workbench texts"
    run_wine "$bin/workbench.exe" texts "$bin/$dll" || rc=$?
    echo "== workbench texts --lang Russian"
    run_wine "$bin/workbench.exe" texts "$bin/$dll" --lang-dir "$bin/languages" --lang Russian |
      iconv -f CP1251 -t UTF-8 || rc=$?
    echo "== workbench convert"
    for sample in "$bin"/samples/*; do
      run_wine "$bin/workbench.exe" convert "$bin/$dll" "$sample" || rc=$?
    done
    echo "== workbench check (the samples beside the DLL, found by its file mask)"
    run_wine "$bin/workbench.exe" check "$bin/$dll" || rc=$?
    echo "== workbench lng-template and lng-check"
    run_wine "$bin/workbench.exe" lng-template "$bin/$dll" Dutch --out "$build/dutch.lng" || rc=$?
    head -n 5 "$build/dutch.lng" || rc=$?
    # The same check as the test command's and dist's, so that the three judge the language files
    # alike: a text that a file does not translate yet is counted, never a fault.
    run_wine "$bin/workbench.exe" lng-check "$bin/$dll" "$bin/languages" || rc=$?
    run_wine --stop
    exit $rc
    ;;
  test)
    build_windows
    build_clang
    build_native
    run_wine --start
    rc=0
    native_rc=0
    # The native tree's tests (the sanitizers' and the fuzzers', which keep the processor busy)
    # run beside the Windows tree's, which wait on Wine much of the time; their summary follows.
    run_ctest "$build/native" "$jobs" >"$build/native/summary.txt" 2>&1 &
    native=$!
    echo "== Windows build, under Wine"
    # At most four Wine tests at a time (with eight or more starting at once, a process now and
    # then failed to open its first window), and four also on fewer cores: the tests spend much
    # of their time waiting on Wine's server and on other processes' windows.
    run_ctest "$build/mingw" 4 || rc=$?
    wait $native || native_rc=$?
    run_wine --stop
    echo "== native build, sanitizers"
    cat "$build/native/summary.txt"
    [ $native_rc -eq 0 ] || rc=$native_rc
    exit $rc
    ;;
  build)
    build_windows
    build_clang
    build_native
    ;;
  bench)
    build_windows
    run_wine --start
    rc=0
    run_wine "$build/mingw/bin/convert_bench.exe" "${@:2}" || rc=$?
    run_wine --stop
    exit $rc
    ;;
  dist)
    # The release: the DLL, the language files of the last commit, a read-me for the reader's
    # users and SHA256SUMS (kit/scripts/dist.py); nothing is written unless the workbench's check
    # passes on the DLL and its lng-check on the language files. A zip of an earlier build goes
    # first.
    build_windows plugin shipped_files workbench
    bin="$build/mingw/bin"
    values="$build/mingw/generated/profile.values"
    zip="$root/dist/$(basename "$dll" .dll)-$(sed -n 's/^CONVERTER_VERSION=//p' "$values").zip"
    [ ! -f "$zip" ] || rm -f "$zip" 2>/dev/null || true
    run_wine --start
    rc=0
    run_wine "$bin/workbench.exe" check "$bin/$dll" || rc=$?
    if [ $rc -ne 0 ]; then
      run_wine --stop
      echo "make.sh dist: the workbench's check did not pass on $dll (exit $rc);" \
        "no release written" >&2
      exit 1
    fi
    python3 "$root/kit/scripts/dist.py" "$values" "$bin" "$root/dist" "$root" \
      --lng-check "$root/kit/scripts/wine.sh" "$build/wineprefix" "$bin/workbench.exe" || rc=$?
    run_wine --stop
    exit $rc
    ;;
  golden)
    # The tables' values as the plug-in's own code gives them: the Windows tree's golden_tables
    # writes them (tests/CMakeLists.txt), the profile gives the rest. The plug-in's texts, each
    # with its English and where it shows, as the built DLL gives them: the workbench's
    # lng-template writes them (exit 1 says a text cannot be written as it is, and names it; the
    # file is written all the same), and each language file gets what it lacks of them.
    run_wine --start
    rc=0
    build_windows golden_tables plugin workbench || rc=$?
    texts="$build/golden-texts.lng"
    if [ $rc -eq 0 ]; then
      run_wine "$build/mingw/bin/workbench.exe" lng-template "$build/mingw/bin/$dll" English \
        --out "$texts" || rc=$?
      [ $rc -ne 1 ] || rc=0
    fi
    run_wine --stop
    [ $rc -eq 0 ] || exit $rc
    exec python3 "$root/kit/scripts/new_converter.py" --pin-golden \
      "$build/mingw/generated/tables.values" "$texts"
    ;;
  forge-steps)
    exec python3 "$root/kit/scripts/forge_steps.py" "$root"
    ;;
  pictures)
    build_windows
    "$root/kit/pictures/render_pictures.sh" "$build"
    ;;
  *)
    echo "usage: ./make.sh demo|test|build|pictures|bench|new|golden|dist|forge-steps|kit-update|help" >&2
    exit 2
    ;;
esac
