#!/usr/bin/env bash
# start_virtual_display of tools/env.sh, as tools/test and tools/run use it:
# - a display the lock files do not show (an X server of another chroot or
#   container, here one outside a private /tmp) is skipped, and the display
#   named is answered by the Xvfb that was started, which stays alive;
# - when no Xvfb comes up the function fails, says why, and sets no DISPLAY;
# - a display already set is kept.
# Exits 77 (skipped) without Xvfb and xdpyinfo.
set -u
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
unset DISPLAY
command -v Xvfb >/dev/null && command -v xdpyinfo >/dev/null || { echo "Xvfb or xdpyinfo missing"; exit 77; }

passed=0
failed=0
check() {
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $name"
    fi
}

work=$(mktemp -d)
decoys=()
cleanup() {
    [ "${#decoys[@]}" -gt 0 ] && kill "${decoys[@]}" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A small X server of its own (stopped at the end); its display number in
# decoy_number.
start_decoy() {
    local number_file="$work/decoy$1"
    decoy_number=""
    Xvfb "${@:2}" -screen 0 320x200x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    decoys+=($!)
    for _ in $(seq 300); do
        IFS= read -r decoy_number <"$number_file" && return 0
        sleep 0.1
    done
    return 1
}

# ---- a busy display that this /tmp does not show
if unshare --mount --propagation private true 2>/dev/null; then
    # The lowest free display, which Xvfb itself would take first, and the
    # first of 90..120 without lock files, where a search by lock files starts.
    start_decoy lowest -displayfd 3
    busy="$decoy_number"
    if [ ! -e /tmp/.X90-lock ] && [ ! -e /tmp/.X11-unix/X90 ] && [ "$busy" != 90 ]; then
        start_decoy ninety :90 -displayfd 3 && busy="$busy 90"
    fi
    # env.sh is read before the private /tmp hides a checkout that lies in /tmp.
    unshare --mount --propagation private bash -c '
        source "$1/tools/env.sh"
        mount -t tmpfs tmpfs /tmp || exit 2
        start_virtual_display || exit 1
        echo "display ${DISPLAY#:}"
        kill -0 "$OSTRANE_XVFB_PID" && echo "alive"
        xdpyinfo | grep -q "dimensions: *1600x1000 pixels" && echo "ours"
        kill $3 2>/dev/null
        sleep 1
        kill -0 "$OSTRANE_XVFB_PID" && xdpyinfo >/dev/null 2>&1 && echo "answers alone"
        kill "$OSTRANE_XVFB_PID"
    ' inner "$root" "$busy" "${decoys[*]}" >"$work/private.out" 2>"$work/private.err"
    rc=$?
    chosen=$(sed -n 's/^display //p' "$work/private.out")
    check "a display comes up in a private /tmp (rc $rc: $(tr '\n' ' ' <"$work/private.err"))" [ "$rc" = 0 ]
    check "the busy displays ($busy) are skipped (chose :$chosen)" \
        bash -c '[ -n "$1" ] && for n in $2; do [ "$n" != "$1" ] || exit 1; done' _ "$chosen" "$busy"
    check "the Xvfb started is alive" grep -qx alive "$work/private.out"
    check "the display is the one started (1600x1000)" grep -qx ours "$work/private.out"
    check "the display answers once the other servers ended" grep -qx "answers alone" "$work/private.out"
else
    echo "skipped: no private mount namespace here (needs root)"
fi

# ---- no display comes up
mkdir "$work/bin"
printf '#!/bin/sh\necho "Fatal server error: no screens found" >&2\nexit 1\n' >"$work/bin/Xvfb"
chmod +x "$work/bin/Xvfb"
PATH="$work/bin:$PATH" bash -c '
    source "$1/tools/env.sh"
    if start_virtual_display; then echo "succeeded"; fi
    echo "display=${DISPLAY:-}"
' failing "$root" >"$work/failing.out" 2>"$work/failing.err"
check "a failed start is reported as a failure" bash -c '! grep -q succeeded "$1"' _ "$work/failing.out"
check "no DISPLAY is set after a failed start" grep -qx "display=" "$work/failing.out"
check "the message says no display came up" grep -q "no virtual display came up" "$work/failing.err"
check "the message shows what Xvfb said" grep -q "no screens found" "$work/failing.err"

# ---- a display already set is kept
DISPLAY=:4242 bash -c '
    source "$1/tools/env.sh"
    start_virtual_display && echo "display=$DISPLAY pid=${OSTRANE_XVFB_PID:-}"
' kept "$root" >"$work/kept.out" 2>&1
check "a display already set is kept" grep -qx "display=:4242 pid=" "$work/kept.out"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
