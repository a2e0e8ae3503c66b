#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks every folder's includes against the layer table of docs/architecture.md: a folder may
# include its own headers and those of the folders listed for it; only platform/ includes Qt and
# its own private headers; only jpeg/ includes libjpeg. Prints each include out of place.
set -euo pipefail
cd "$(dirname "$0")/.."

# The table: each folder and the folders it may include besides itself.
declare -A allowed=(
    [platform]=""
    [resources]="platform"
    [util]="resources platform"
    [imaging]="jpeg platform"
    [jpeg]="imaging platform"
    [state]="imaging util resources platform"
    [catalog]="util resources platform"
    [app]="show print export catalog state imaging jpeg util resources platform"
    [show]="app print export catalog state imaging jpeg util resources platform"
    [print]="app show export catalog state imaging jpeg util resources platform"
    [export]="app show print catalog state imaging jpeg util resources platform"
)
private_platform='WindowImpl|WndWidget|DcImpl|GdiInternal'

bad=0
report() {
    echo "$1: $2" >&2
    bad=1
}

# A new folder of the program's code needs its row first. Tests, benchmarks, fuzz targets and
# tools may include anything.
for dir in */; do
    dir=${dir%/}
    case $dir in tests | bench | fuzz | tools | build* | sample*) continue ;; esac
    if [[ -z ${allowed[$dir]+set} ]] && { compgen -G "$dir/*.cpp" >/dev/null || compgen -G "$dir/*.h" >/dev/null; }; then
        report "$dir/" "a folder of code missing from the layer table"
    fi
done

for folder in "${!allowed[@]}"; do
    while IFS= read -r hit; do
        file=${hit%%:*}
        rest=${hit#*:}
        line=${rest%%:*}
        text=${rest#*:}
        where="$file:$line"
        if [[ $text =~ \#[[:space:]]*include[[:space:]]*\"([A-Za-z_]+)/([A-Za-z_]+)\.h\" ]]; then
            target=${BASH_REMATCH[1]}
            header=${BASH_REMATCH[2]}
            if [[ $target != "$folder" && " ${allowed[$folder]} " != *" $target "* ]]; then
                report "$where" "$folder/ may not include $target/$header.h"
            elif [[ $target == platform && $folder != platform && $header =~ ^($private_platform)$ ]]; then
                report "$where" "platform/$header.h is private to platform/"
            fi
        elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z]*|qt[A-Za-z]*/)[^\>]*\> ]]; then
            [[ $folder == platform ]] || report "$where" "only platform/ includes Qt"
        elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\<(jpeglib|jerror|turbojpeg)\.h\> ]]; then
            [[ $folder == jpeg ]] || report "$where" "only jpeg/ includes libjpeg"
        fi
    done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include' "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)
done

if ((bad)); then
    echo "the includes above break the layer table of docs/architecture.md" >&2
    exit 1
fi
echo "layers: every include within the table"
