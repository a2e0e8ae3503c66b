#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures what a user waits for on a slow optical drive: the time from starting the viewer to
# the complete grid of a photo finisher's roll of 36 pictures, read through tools/slow-drive (a
# FUSE file system with one head, seeks and a transfer rate). The viewer runs under Xvfb from the
# disc's folder, as ./run starts it, in turns pinned to one core and on every core; it is not
# changed or told anything. The grid is complete at the first screenshot that equals the screen
# once it has settled (no change for a while and no read from the drive), which must come after
# the last LoRes file was read whole. The floor is what the drive itself needs for the grid: one
# seek and one transfer for each LoRes file. Beside the medians from the start, it prints them
# from the drive's first read, which leave out the viewer's own start before any disc work.
#
# Usage: tools/measure-disc.sh [--runs N] [--seek-ms N] [--rate BYTES_PER_S] [--readahead-kb N]
#                              [--keep-cache] [--work DIR]
#   --runs          pairs of runs (one core, every core), the figures are their medians (3)
#   --readahead-kb  0 (default): every read the viewer makes reaches the drive; N: the kernel
#                   caches the drive's files and reads N KB ahead, as for a real drive
#   --keep-cache    do not drop the system's page cache before each run (the drive charges every
#                   read anyway; dropping makes the viewer's own start read from the disk alike)
#   --work          folder for the disc, the drive's logs and each run's last screen (kept)
# Needs /dev/fuse and root (or fusermount3), and builds in ${QUILLET_BUILD_DIR:-build}.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

runs=3
seek_ms=90
rate=1200000
readahead_kb=0
drop_cache=1
work=""
while (($#)); do
    case $1 in
    --runs) runs=$2; shift 2 ;;
    --seek-ms) seek_ms=$2; shift 2 ;;
    --rate) rate=$2; shift 2 ;;
    --readahead-kb) readahead_kb=$2; shift 2 ;;
    --keep-cache) drop_cache=0; shift ;;
    --work) work=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--seek-ms N] [--rate BYTES_PER_S] [--readahead-kb N]" \
           "[--keep-cache] [--work DIR]" >&2
       exit 2 ;;
    esac
done

tools/install-deps.sh disc
if [[ ! -c /dev/fuse ]]; then
    echo "measure-disc: no /dev/fuse: the slow drive cannot be mounted here" >&2
    exit 1
fi
build=${QUILLET_BUILD_DIR:-$repo/build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target Viewer make-lores slow-drive >/dev/null
viewer=$build/Viewer
drive=$build/tools/slow-drive

if [[ -z $work ]]; then
    work=$(mktemp -d /tmp/quillet-disc.XXXXXX)
fi
mkdir -p "$work"
work=$(cd "$work" && pwd)
disc=$work/disc
mnt=$work/mnt
pixels=$((1280 * 1024 * 4)) # the screen's pixel data at the end of each xwd dump

# The disc: Roll1 holds 36 pictures, each wallpaper three times at three sizes, with LoRes
# copies of 33 to 100 KB as a photo finisher makes them; the HiRes twins are the originals.
if [[ ! -d $disc ]]; then
    photos=(/usr/share/backgrounds/mate/nature/*.jpg)
    if ((${#photos[@]} < 12)) || [[ ! -f ${photos[0]} ]]; then
        echo "measure-disc: too few pictures in /usr/share/backgrounds/mate/nature" >&2
        exit 1
    fi
    lores=$build/tools/make-lores
    staging=$disc.part
    rm -rf "$staging"
    mkdir -p "$staging/Images/Roll1/HiRes" "$staging/Images/Roll1/LoRes"
    for i in $(seq 0 35); do
        photo=${photos[$((i % 12))]}
        name=$(printf 'IMG_%04d.jpg' $((i + 1)))
        cp "$photo" "$staging/Images/Roll1/HiRes/$name"
        out=$staging/Images/Roll1/LoRes/$name
        long=$((640 + 128 * (i / 12)))
        for _ in $(seq 12); do
            "$lores" --long "$long" --quality 90 "$photo" "$out"
            size=$(stat -c %s "$out")
            if ((size < 33000)); then
                long=$((long + 48))
            elif ((size > 100000)); then
                long=$((long - 48))
            else
                break
            fi
        done
    done
    "$lores" --size 200x40 "${photos[0]}" "$staging/logo.jpg"
    "$lores" --size 640x400 "${photos[1]}" "$staging/splash.jpg"
    mv "$staging" "$disc"
fi

# The floor: one seek and one transfer for each LoRes file.
floor=$(stat -c %s "$disc"/Images/Roll1/LoRes/*.jpg |
    awk -v s="$seek_ms" -v r="$rate" '{t += s / 1000 + $1 / r; b += $1; n++}
        END {printf "%.3f %d %d", t, n, b}')
read -r floor_s lores_count lores_bytes <<<"$floor"

xvfb_pid=""
drive_pid=""
viewer_pid=""
# Waits up to 5 s for a process of this script to end, then stops it.
finish() {
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
unmount() {
    if mountpoint -q "$mnt"; then
        umount "$mnt" 2>/dev/null || fusermount3 -u "$mnt" 2>/dev/null || umount -l "$mnt" || true
    fi
    if [[ -n $drive_pid ]]; then
        finish "$drive_pid"
        drive_pid=""
    fi
}
cleanup() {
    if [[ -n $viewer_pid ]]; then
        kill "$viewer_pid" 2>/dev/null || true
        wait "$viewer_pid" 2>/dev/null || true
    fi
    unmount
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# Xvfb, the drive and the screenshots stay off core 0, where the one-core run works.
others=1-$(($(nproc) - 1))
if (($(nproc) < 2)); then
    others=0
fi
unset QT_QPA_PLATFORM
taskset -c "$others" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
if [[ ! -s $work/display ]]; then
    echo "measure-disc: Xvfb did not start" >&2
    exit 1
fi
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY

now_ms() { date +%s%3N; }
# A screenshot's pixels only: the dump's colour table has bytes that vary between dumps.
pixels_hash() { tail -c "$pixels" "$@" | md5sum | cut -c1-16; }
screen_hash() { xwd -root -silent 2>/dev/null | pixels_hash; }

# One run: prints "grid_s first_lores_s last_lores_s whole_files seeks reads other_files shot_ms
# first_read_s".
measure() {
    local mode=$1 run=$2
    local log=$work/drive-$mode-$run.log
    rm -f "$log"
    rm -rf "${work:?}/home"
    mkdir -p "$mnt" "$work/home/runtime"
    chmod 700 "$work/home/runtime"
    if ((drop_cache)); then
        sync
        echo 1 >/proc/sys/vm/drop_caches 2>/dev/null || echo "  (the page cache could not be dropped)" >&2
    fi
    taskset -c "$others" "$drive" --seek-ms="$seek_ms" --rate="$rate" --readahead-kb="$readahead_kb" \
        --log="$log" "$disc" "$mnt" -f >"$work/drive.out" 2>&1 &
    drive_pid=$!
    for _ in $(seq 100); do
        mountpoint -q "$mnt" && break
        sleep 0.05
    done
    if ! mountpoint -q "$mnt"; then
        echo "measure-disc: the slow drive did not mount:" >&2
        cat "$work/drive.out" >&2
        exit 1
    fi
    local pin=()
    if [[ $mode == one ]]; then
        pin=(taskset -c 0)
    fi
    local t0
    t0=$(now_ms)
    # A fresh home each run, so that no run starts from what the one before saved.
    (cd "$mnt" && exec env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="$work/home" \
        XDG_RUNTIME_DIR="$work/home/runtime" "${pin[@]}" "$viewer") >"$work/viewer-$mode-$run.log" 2>&1 &
    viewer_pid=$!

    # Screenshots until the screen and the drive have both been still for 2 s (at most 90 s).
    local times=() hashes=() last_change t hash last_read
    last_change=$(now_ms)
    while :; do
        # A screenshot the server refuses (it does now and then while a window maps) is taken again.
        if ! hash=$(screen_hash); then
            sleep 0.02
            continue
        fi
        t=$(now_ms)
        if ((${#hashes[@]} == 0)) || [[ $hash != "${hashes[-1]}" ]]; then
            last_change=$t
        fi
        times+=("$t")
        hashes+=("$hash")
        if ((t - last_change > 2000)); then
            last_read=$(tail -n1 "$log" 2>/dev/null | cut -d' ' -f1)
            last_read=${last_read/./}
            ((t - ${last_read:-0} / 1000 > 2000)) && break
        fi
        ((t - t0 > 90000)) && break
        sleep 0.02
    done
    for _ in 1 2 3; do
        xwd -root -silent >"$work/screen-$mode-$run.xwd" 2>/dev/null && break
        sleep 0.1
    done

    # The grid: the first shot of the final unchanged stretch, timed as it ended, since the
    # screen may have been taken at any moment while it ran.
    local i=$((${#hashes[@]} - 1))
    while ((i > 0)) && [[ ${hashes[$((i - 1))]} == "${hashes[-1]}" ]]; do
        i=$((i - 1))
    done
    local grid shot_ms
    grid=$(awk -v a="${times[$i]}" -v z="$t0" 'BEGIN {printf "%.3f", (a - z) / 1000}')
    shot_ms=$(((times[-1] - times[0]) / (${#times[@]} > 1 ? ${#times[@]} - 1 : 1)))

    # Close the viewer with Escape, as a user leaves it.
    local window
    window=$(xdotool search --onlyvisible --pid "$viewer_pid" 2>/dev/null | head -n1 || true)
    if [[ -n $window ]]; then
        xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
        xdotool key Escape >/dev/null 2>&1 || true
    fi
    finish "$viewer_pid"
    viewer_pid=""
    unmount

    # What the drive served: when each LoRes file was first complete, and what else it read.
    local sizes
    sizes=$(cd "$disc" && stat -c '/%n %s' Images/Roll1/LoRes/*.jpg)
    awk -v z="$t0" -v grid="$grid" -v shot="$shot_ms" -v s="$seek_ms" -v r="$rate" '
        NR == FNR {size[$1] = $2; next}
        {
            path = $5; for (f = 6; f <= NF; f++) path = path " " $f
            reads++; if ($2 == "seek") seeks++
            if (reads == 1) start = $1 - z / 1000
            # When the drive began its first read: the start of the viewer lies before.
            if (reads == 1) begun = start - ($2 == "seek" ? s / 1000 : 0) - $4 / r
            if (path in size) {
                end = $3 + $4; if (end > top[path]) top[path] = end
                if (top[path] >= size[path] && !(path in done)) {
                    done[path] = $1 - z / 1000; whole++
                    if (first == "" || done[path] < first) first = done[path]
                    if (done[path] > last) last = done[path]
                }
            } else {
                other[path] = 1
            }
        }
        END {
            n = 0; for (p in other) n++
            printf "%s %.3f %.3f %d %d %d %d %d %.3f %.3f\n", grid, first, last, whole, seeks, reads, n,
                shot, start, begun
        }' <(echo "$sizes") "$log"
}

printf 'drive: seek %d ms, %.2f MB/s, read-ahead %d KB; roll: %d LoRes files, %.2f MB\n' \
    "$seek_ms" "$(awk -v r="$rate" 'BEGIN {print r / 1e6}')" "$readahead_kb" "$lores_count" \
    "$(awk -v b="$lores_bytes" 'BEGIN {print b / 1e6}')"
printf 'drive floor          %6.2f s (one seek and one transfer a LoRes file)\n' "$floor_s"
results=$work/results
: >"$results"
for run in $(seq "$runs"); do
    for mode in one all; do
        measure "$mode" "$run" >"$work/run"
        read -r grid first last whole seeks reads others_read shot_ms start begun <"$work/run"
        final=$(pixels_hash "$work/screen-$mode-$run.xwd")
        echo "$mode $grid $first $last $whole $final $begun" >>"$results"
        label="one core"
        [[ $mode == all ]] && label="all cores"
        printf '%-9s run %d   grid %6.2f s; first read done at %.2f s; LoRes files whole: %d,' \
            "$label" "$run" "$grid" "$start" "$whole"
        printf ' first at %.2f s, last at %.2f s; %d reads, %d seeks; %d other files read;' \
            "$first" "$last" "$reads" "$seeks" "$others_read"
        printf ' a shot every %d ms\n' "$shot_ms"
        if ((whole != lores_count)); then
            echo "  (the drive did not serve every LoRes file whole: the grid time is not a full grid)"
        elif awk -v g="$grid" -v l="$last" 'BEGIN {exit !(g < l)}'; then
            echo "  (the screen settled before the last LoRes read: the grid time is not a full grid)"
        fi
    done
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# Every run must end on the same screen, the whole grid.
if (($(awk '{print $6}' "$results" | sort -u | wc -l) != 1)); then
    echo "the runs ended on different screens: compare $work/screen-*.xwd"
fi
one=$(awk '$1 == "one" {print $2}' "$results" | median)
all=$(awk '$1 == "all" {print $2}' "$results" | median)
# Each run on all cores beside the one-core run just before it, so that a change of the machine's
# load between pairs moves both sides alike.
paired=$(awk '$1 == "one" {o = $2} $1 == "all" {print $2 / o}' "$results" | median)
sooner=$(awk '$1 == "one" {o = $2} $1 == "all" && $2 < o {n++} END {print n + 0}' "$results")
# The same grids timed from the drive's first read, which leaves out the viewer's own start
# (process, window system, first window) before it asks for any file: for reading the figures, not
# for the goal.
one_disc=$(awk '$1 == "one" {print $2 - $7}' "$results" | median)
all_disc=$(awk '$1 == "all" {print $2 - $7}' "$results" | median)
awk -v one="$one" -v all="$all" -v floor="$floor_s" -v paired="$paired" -v sooner="$sooner" \
    -v runs="$runs" -v one_disc="$one_disc" -v all_disc="$all_disc" 'BEGIN {
    printf "one core  median %6.2f s   %.2f x floor", one, one / floor
    printf "   (from the first read %.2f s, %.2f x floor)\n", one_disc, one_disc / floor
    printf "all cores median %6.2f s   %.2f x floor", all, all / floor
    printf "   (from the first read %.2f s, %.2f x floor)\n", all_disc, all_disc / floor
    printf "all cores / one core, paired: median %.3f, sooner in %d of %d pairs\n", paired, sooner, runs
    ok = paired < 1 && all / floor <= 1.15
    printf "goal: all cores sooner than one core and <= 1.15 x floor: %s\n", ok ? "met" : "missed"
}'
echo "last screens and drive logs: $work"
