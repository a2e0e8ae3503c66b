#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang (build-fuzz/) and runs one of them on every core.
# Usage: tools/fuzz.sh TARGET SECONDS      TARGET: jpeg_load, datafile or exif
# New inputs go to build-fuzz/corpus/TARGET (the seeds in fuzz/corpus/TARGET stay small); crashes
# and slow inputs land in fuzz/crashes/TARGET, where the replay test picks them up.
# FUZZ_JOBS sets the number of processes (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target: jpeg_load, datafile or exif}
seconds=${2:?seconds to run}
tools/install-deps.sh fuzz
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DQUILLET_FUZZ=ON -DQUILLET_TESTS=OFF -DQUILLET_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "fuzz_$target"
work=build-fuzz/corpus/$target
mkdir -p "$work" "fuzz/crashes/$target"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
exec "build-fuzz/fuzz/fuzz_$target" -fork="${FUZZ_JOBS:-$(nproc)}" -ignore_crashes=1 \
    -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=1024 -max_len=65536 -artifact_prefix="fuzz/crashes/$target/" \
    "$work" "fuzz/corpus/$target"
