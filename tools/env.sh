# Shared settings of the project's scripts; sourced, never run.
OSTRANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OSTRANE_CACHE="${OSTRANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ostrane}"
OSTRANE_DEPS="$OSTRANE_CACHE/deps-mingw64"
OSTRANE_BUILD="${OSTRANE_BUILD:-$OSTRANE_ROOT/build}"
OSTRANE_BUILD_HOST="${OSTRANE_BUILD_HOST:-$OSTRANE_ROOT/build-host}"
export OSTRANE_ROOT OSTRANE_CACHE OSTRANE_DEPS OSTRANE_BUILD OSTRANE_BUILD_HOST
# Each checkout has a Wine prefix of its own, named after the checkout's path:
# the "wineserver -k" that tools/test runs at its start and its end ends every
# program of a prefix, and must not end those of another checkout's run.
OSTRANE_CHECKOUT_ID="$(basename "$OSTRANE_ROOT" | tr -c 'A-Za-z0-9_.\n-' '_')-$(printf '%s' "$OSTRANE_ROOT" | sha1sum | cut -c1-10)"
export OSTRANE_CHECKOUT_ID
export WINEPREFIX="${OSTRANE_WINEPREFIX:-$OSTRANE_CACHE/wine-$OSTRANE_CHECKOUT_ID}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# Starts a virtual display for Wine's windows when none is set, and exports
# DISPLAY. Xvfb chooses a free display number itself (-displayfd): it tries
# the numbers in turn and takes the first whose sockets it can bind, so an X
# server that this machine's lock files do not show (one in another chroot or
# container) is skipped rather than mistaken for ours. Returns non-zero with
# the reason on standard error when no display comes up. The caller stops it:
# kill "$OSTRANE_XVFB_PID" (empty when a display was already there).
start_virtual_display() {
    OSTRANE_XVFB_PID=""
    [ -n "${DISPLAY:-}" ] && return 0
    if ! command -v Xvfb >/dev/null; then
        echo "no virtual display: Xvfb is not installed (tools/setup installs it)" >&2
        return 1
    fi
    local number_file xvfb_log number="" reason="" deadline=$((SECONDS + 30))
    number_file=$(mktemp)
    xvfb_log=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$number_file" >"$xvfb_log" 2>&1 &
    OSTRANE_XVFB_PID=$!
    # Xvfb writes the number, ended by a line feed, once it accepts clients.
    until IFS= read -r number <"$number_file"; do
        number=""
        if ! kill -0 "$OSTRANE_XVFB_PID" 2>/dev/null; then
            reason="Xvfb ended before it named a display"
            break
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            reason="Xvfb named no display within 30 s"
            break
        fi
        sleep 0.1
    done
    if [ -z "$reason" ] && ! DISPLAY=":$number" timeout 20 xdpyinfo >/dev/null 2>&1; then
        reason="display :$number that Xvfb named does not answer"
    fi
    if [ -z "$reason" ] && ! kill -0 "$OSTRANE_XVFB_PID" 2>/dev/null; then
        reason="Xvfb of display :$number ended"
    fi
    if [ -n "$reason" ]; then
        echo "no virtual display came up: $reason" >&2
        tail -n 20 "$xvfb_log" | sed 's/^/    Xvfb: /' >&2
        kill "$OSTRANE_XVFB_PID" 2>/dev/null || true
        OSTRANE_XVFB_PID=""
        rm -f "$number_file" "$xvfb_log"
        return 1
    fi
    rm -f "$number_file" "$xvfb_log"
    export DISPLAY=":$number"
}
