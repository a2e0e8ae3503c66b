#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy (the checks of .clang-tidy) over the project's sources, with the compile database
# of a configured build folder. Any finding fails it.
# Usage: tools/tidy.sh [--changed] [-jN] [BUILD_DIR]     (BUILD_DIR defaults to build)
#   The whole tree by default. --changed checks only the sources changed since the last tag
#   (committed or not) and those that include a changed header, directly or through other headers;
#   with no tag yet, or when .clang-tidy itself changed, it checks the whole tree.
set -euo pipefail
cd "$(dirname "$0")/.."
changed=false
jobs=2
build=build
for a in "$@"; do
    case $a in
    --changed) changed=true ;;
    -j*) jobs=${a#-j} ;;
    *) build=$a ;;
    esac
done
if [[ ! -f $build/compile_commands.json ]]; then
    echo "tidy: no $build/compile_commands.json: configure the build first" >&2
    exit 1
fi

# The translation units the build compiles that the repository holds: generated code (moc,
# autogen) never is.
mapfile -t units < <(git ls-files -- '*.cpp' | sort |
    comm -12 - <(sed -n "s|^ *\"file\": \"$PWD/\(.*\)\",\?\$|\1|p" "$build/compile_commands.json" |
        sort -u))

if $changed; then
    if ! tag=$(git describe --tags --abbrev=0 2>/dev/null); then
        echo "tidy: no tag yet, so every source counts as changed: the whole tree"
    elif [[ -n $(git status --porcelain -- .clang-tidy) ]] || ! git diff --quiet "$tag" -- .clang-tidy; then
        echo "tidy: .clang-tidy changed since $tag: the whole tree"
    else
        mapfile -t files < <({ git diff --name-only --diff-filter=d "$tag" -- '*.cpp' '*.h'
            git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
        # The changed headers, then every header that includes one of them, until none is added.
        mapfile -t headers < <(printf '%s\n' "${files[@]}" | grep '\.h$' || true)
        mapfile -t all_headers < <(git ls-files -- '*.h')
        includers() { # the files among the rest of the arguments that include one of the headers in $1
            local pattern=$1
            shift
            (($#)) && grep -lE "^#include \"([^\"]*/)?($pattern)\"" "$@" || true
        }
        seen=" ${headers[*]} "
        todo=("${headers[@]}")
        while ((${#todo[@]})); do
            pattern=$(printf '%s\n' "${todo[@]##*/}" | sed 's/\./\\./g' | paste -sd'|')
            todo=()
            for h in $(includers "$pattern" "${all_headers[@]}"); do
                if [[ $seen != *" $h "* ]]; then
                    seen+="$h "
                    headers+=("$h")
                    todo+=("$h")
                fi
            done
        done
        wanted=$(printf '%s\n' "${files[@]}" | grep '\.cpp$' || true)
        if ((${#headers[@]})); then
            pattern=$(printf '%s\n' "${headers[@]##*/}" | sed 's/\./\\./g' | paste -sd'|')
            wanted+=$'\n'$(includers "$pattern" "${units[@]}")
        fi
        mapfile -t units < <(comm -12 <(printf '%s\n' "${units[@]}") <(sort -u <<<"$wanted"))
        echo "tidy: the sources changed since $tag, and those including a changed header"
    fi
fi
if ((${#units[@]} == 0)); then
    exit 0
fi
echo "tidy: ${#units[@]} sources, $jobs at a time"
# One clang-tidy per source, side by side; each prints its findings when it ends. The compiler's
# own count of warnings (those of system headers, not shown) is left out.
printf '%s\n' "${units[@]}" | xargs -P"$jobs" -n1 clang-tidy -p "$build" --quiet \
    2> >(grep -v -e ' warnings\? generated\.$' -e '^Suppressed ' -e '^Use -header-filter' >&2)
