#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's private, headless prefix:
#   wine.sh PREFIX PROGRAM [ARGS...]   run it (the emulator that ctest uses)
#   wine.sh PREFIX --boot              create the prefix once: null graphics driver, no crash dialog
#   wine.sh PREFIX --boot-display      create a prefix for a person: Wine's default graphics driver
#   wine.sh PREFIX --start [KEEPER]   keep the prefix's server and its desktop up for a run (the
#                                      desktop held by KEEPER, by default the build's
#                                      mingw/bin/desktop_keeper.exe beside PREFIX, when there is one)
#   wine.sh PREFIX --stop              end them
#   wine.sh --help                     this text
# WINE_LOCALE picks the locale, and so the ANSI code page (C.UTF-8: 1252, ru_RU.UTF-8: 1251).
set -eu

# The usage is the comment above, read from this file.
usage() { sed -n '2,/^# WINE_LOCALE/s/^# \{0,1\}//p' "$0"; }
case "${1:-}" in
  -h | --help) usage; exit 0 ;;
  "") usage >&2; exit 2 ;;
esac

prefix=$1
shift
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=${WINE_LOCALE:-C.UTF-8}

case "${1:-}" in
  --boot)
    # Wine looks for fonts in the prefix's own font folder, not where Debian's fonts-wine puts
    # them; without them "MS Sans Serif" falls back to a wider font and dialogs grow.
    fonts=$prefix/drive_c/windows/Fonts
    if [ -f "$prefix/.headless" ]; then
      [ -e "$fonts/sserife.fon" ] || cp /usr/share/wine/fonts/* "$fonts/"
      exit 0
    fi
    mkdir -p "$prefix"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wineserver -w
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/* "$fonts/"
    touch "$prefix/.headless"
    ;;
  --boot-display)
    # Windows appear on the display (DISPLAY), for trying reader.exe by hand; same fonts.
    mkdir -p "$prefix"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    mkdir -p "$prefix/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
    ;;
  --start)
    # A server that is up already is kept.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    # The first process after a server start spawns Wine's services; let it be this one, not a test.
    wine cmd /c exit </dev/null >/dev/null 2>&1
    # Wine's desktop process, which a test's first window would otherwise start with the test's
    # standard error, is made once and held until --stop (kit/desktop_keeper.cpp says why). The
    # keeper says it is ready by a file; a keeper that does not start leaves the run as it was.
    keeper=${2:-$(dirname "$prefix")/mingw/bin/desktop_keeper.exe}
    if [ -f "$keeper" ]; then
      ready=$(mktemp -u "${TMPDIR:-/tmp}/desktop-ready.XXXXXX")
      (
        # Nothing of the caller's stays open in the keeper and the desktop it starts.
        for fd in /proc/$BASHPID/fd/*; do
          fd=${fd##*/}
          [ "$fd" -le 2 ] || eval "exec $fd>&-"
        done
        exec setsid wine "$keeper" "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1
      ) &
      for _ in $(seq 600); do
        [ ! -e "$ready" ] || break
        kill -0 $! 2>/dev/null || break
        sleep 0.1
      done
      [ -e "$ready" ] || echo "wine.sh: the desktop keeper $keeper did not start; running without it" >&2
      rm -f "$ready"
    fi
    ;;
  --stop)
    wineserver -k 2>/dev/null || true
    ;;
  *)
    exec wine "$@"
    ;;
esac
