# Shared settings of the project's scripts; sourced, never run.
OSTRANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OSTRANE_CACHE="${OSTRANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ostrane}"
OSTRANE_DEPS="$OSTRANE_CACHE/deps-mingw64"
OSTRANE_BUILD="${OSTRANE_BUILD:-$OSTRANE_ROOT/build}"
OSTRANE_BUILD_HOST="${OSTRANE_BUILD_HOST:-$OSTRANE_ROOT/build-host}"
export OSTRANE_ROOT OSTRANE_CACHE OSTRANE_DEPS OSTRANE_BUILD OSTRANE_BUILD_HOST
export WINEPREFIX="${OSTRANE_WINEPREFIX:-$OSTRANE_CACHE/wine}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# Starts a virtual display for Wine's windows when none is set, and exports
# DISPLAY. The caller stops it: kill "$OSTRANE_XVFB_PID" (empty when a display
# was already there).
start_virtual_display() {
    OSTRANE_XVFB_PID=""
    [ -n "${DISPLAY:-}" ] && return 0
    local n
    for n in $(seq 90 120); do
        { [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; } && continue
        Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
        OSTRANE_XVFB_PID=$!
        export DISPLAY=":$n"
        break
    done
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
}
