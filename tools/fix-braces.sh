#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts braces around every branch and loop body that has none, over the whole tree: clang-tidy's
# readability-braces-around-statements fix-its (each header fixed once, however many sources
# include it), then clang-format over every file that changed.
# Usage: tools/fix-braces.sh [-jN] [BUILD_DIR]     (a configured build; BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
build=build
for a in "$@"; do
    case $a in
    -j*) jobs=${a#-j} ;;
    *) build=$a ;;
    esac
done
if [[ ! -f $build/compile_commands.json ]]; then
    echo "fix-braces: no $build/compile_commands.json: configure the build first" >&2
    exit 1
fi
# The sources the repository holds, and the headers under the tree (not the system's).
run-clang-tidy -p "$build" -j "$jobs" -quiet -fix -format -style=file \
    -config="{Checks: '-*,readability-braces-around-statements', WarningsAsErrors: ''}" \
    -header-filter="^$PWD/[a-z]" \
    "^$PWD/(app|bench|catalog|export|fuzz|imaging|jpeg|platform|print|resources|show|state|tests|tools|util)/" \
    >"$build/fix-braces.log" 2>&1 || { tail -20 "$build/fix-braces.log" >&2 && exit 1; }
mapfile -t changed < <(git diff --name-only -- '*.cpp' '*.h')
if ((${#changed[@]})); then
    clang-format -i "${changed[@]}"
fi
echo "fix-braces: ${#changed[@]} files changed"
