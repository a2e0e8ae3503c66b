#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader reads of the viewer, checked as its user meets it: the viewer runs on a
# virtual X server with a session bus of its own (the accessibility bus comes up on it), the
# accessible tree of the grid is listed, Enter opens the selected picture (the focus is on View
# after the start) and the enlarged view's tree is listed, then Escape ends the viewer.
# Fails when the viewer is not on the bus or a shown button has no name.
# Usage: tools/check-accessible.sh [FOLDER]   (default: the sample disk ./run makes)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$repo/sample}
[[ -d $folder ]] || { echo "check-accessible: no folder $folder (./run makes the sample)" >&2; exit 1; }
folder=$(cd "$folder" && pwd)
viewer=${QUILLET_BUILD_DIR:-$repo/build}/Viewer
if [[ -z ${QUILLET_OWN_BUS:-} ]]; then
    "$repo/tools/install-deps.sh" accessible
    [[ -x $viewer ]] || { echo "check-accessible: no $viewer; build it first" >&2; exit 1; }
    QUILLET_OWN_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d /tmp/quillet-a11y.XXXXXX)
export XDG_RUNTIME_DIR=$work
xvfb_pid="" viewer_pid=""
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    for pid in $viewer_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { echo "check-accessible: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY
unset QT_QPA_PLATFORM

(cd "$folder" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$viewer") >"$work/viewer.log" 2>&1 &
viewer_pid=$!
# Debian's module, so Debian's interpreter, whatever python3 comes first on the PATH.
list() { /usr/bin/python3 "$repo/tools/list-accessible.py" --wait 30 >"$work/tree"; }
window=""
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name '^Viewer Quillet$' 2>/dev/null | head -n1 || true)
    [[ -n $window ]] && break
    sleep 0.2
done
[[ -n $window ]] || { echo "check-accessible: the viewer showed no window" >&2; exit 1; }
# Without a window manager the window has the keyboard only when given it.
xdotool windowfocus --sync "$window"

status=0
echo "== the grid"
list || status=1
cat "$work/tree"
# Keys act once the first grid is complete: Enter when the screen has been still for a second.
previous=""
for _ in $(seq 60); do
    current=$(import -window root rgb:- 2>/dev/null | md5sum)
    [[ $current == "$previous" ]] && break
    previous=$current
    sleep 1
done
xdotool key Return
for _ in $(seq 30); do
    sleep 1
    list || status=1
    grep -q '"View thumbnails"' "$work/tree" && break
done
echo "== the enlarged picture"
cat "$work/tree"
xdotool key Escape
exit "$status"
