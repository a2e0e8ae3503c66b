#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Holds the program's code to the layer table of docs/architecture.md, read from the note itself:
# - every include of every folder, quoted or angled, of a header in any sub-folder or none: a
#   folder includes its own headers, those of the folders its row names, the C++ standard library,
#   and the outside libraries its row names (Qt, POSIX and every other system header, libjpeg,
#   libexif, lcms2, libcups); platform/'s private headers stay inside platform/, and its public
#   headers include nothing of Qt, of the system or of its private headers;
# - every link of every quillet_* library (CMake's target_link_libraries, read from a configured
#   build): only the libraries of the folders its rows allow, and the outside libraries they name.
# Prints each include and link out of place and fails.
# Usage: tools/check-layers.sh [--root DIR] [--build DIR | --graph FILE | --includes-only]
#   --build DIR   read the links from that configured build folder (CMake writes its graph there)
#   --graph FILE  read the links from a graph CMake's --graphviz wrote
#   by default the links are read from a scratch configuration in build-layers/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=
graph=
links=true
while (($#)); do
    case $1 in
    --root) root=$(cd "$2" && pwd) && shift ;;
    --build) build=$2 && shift ;;
    --graph) graph=$2 && shift ;;
    --includes-only) links=false ;;
    *) echo "check-layers: unknown argument $1" >&2 && exit 2 ;;
    esac
    shift
done
[[ -n $build && $build != /* ]] && build=$PWD/$build
[[ -n $graph && $graph != /* ]] && graph=$PWD/$graph
cd "$root"

bad=0
report() {
    echo "$1: $2" >&2
    bad=1
}
broken_table() {
    echo "docs/architecture.md: $1" >&2
    exit 2
}

# The outside libraries a row may name: the headers that belong to each, and the names CMake
# links it by. Whatever system header is none of these nor the C++ standard library counts as
# POSIX (the system's own interface).
declare -A ext_headers=(
    [Qt]='^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9]*/.*|q[a-z0-9_]*\.h)$'
    [libjpeg]='^(jpeglib|jerror|jconfig|jmorecfg|jpegint|turbojpeg)\.h$'
    [libexif]='^libexif/'
    [lcms2]='^lcms2(_plugin)?\.h$'
    [libcups]='^cups/'
    [POSIX]='.'
)
declare -A ext_links=(
    [Qt]='^Qt[0-9]*::'
    [libjpeg]='^(JPEG::JPEG|libjpeg-turbo::.*|jpeg|turbojpeg|.*/lib(turbo)?jpeg\.(so|a).*)$'
    [libexif]='^(PkgConfig::EXIF|exif|.*/libexif\.(so|a).*)$'
    [lcms2]='^(PkgConfig::LCMS2?|lcms2|.*/liblcms2\.(so|a).*)$'
    [libcups]='^(Cups::Cups|cups|.*/libcups\.(so|a).*)$'
    [POSIX]='^(Threads::Threads|pthread|rt|dl|m)$'
)
# The C++ standard library, which every folder may include.
std_headers=" algorithm any array atomic barrier bit bitset charconv chrono compare complex concepts
    condition_variable coroutine deque exception execution expected filesystem flat_map flat_set
    format forward_list fstream functional future generator initializer_list iomanip ios iosfwd
    iostream istream iterator latch limits list locale map mdspan memory memory_resource mutex new
    numbers numeric optional ostream print queue random ranges ratio regex scoped_allocator
    semaphore set shared_mutex source_location span spanstream sstream stack stacktrace stdexcept
    stop_token streambuf string string_view syncstream system_error thread tuple type_traits
    typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
    cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype "
std_headers=${std_headers//$'\n'/ }

# The names in backquotes in $1 that match $2, in $found.
ticked() {
    local text=$1
    found=
    while [[ $text =~ \`($2)\`(.*) ]]; do
        found+="${found:+ }${BASH_REMATCH[1]}"
        text=${BASH_REMATCH[2]}
    done
}

# The table: its rows in order, top to bottom. "each other" in a row's cell names the row's other
# folders, "everything below" the folders of every row below it; a parenthesis is a remark.
rows=()       # the folders of each row
row_cells=()  # what each row may include
row_libs=()   # the libraries each row is built into
section=false
in_table=false
while IFS= read -r line; do
    if [[ $line == '## Layers and what each may include' ]]; then
        section=true
    elif $section && [[ $line == '| layer |'* ]]; then
        in_table=true
    elif $in_table; then
        [[ $line == '|---'* ]] && continue
        [[ $line == '|'* ]] || break
        IFS='|' read -r _ c_layer _ c_may c_lib _ <<<"$line"
        ticked "$c_layer" '[a-z_]+/'
        [[ -n $found ]] || broken_table "a row of the layer table names no folder: $line"
        rows+=("${found//\//}")
        row_cells+=("$c_may")
        ticked "$c_lib" 'quillet_[a-z_]+'
        row_libs+=("$found")
    fi
done <docs/architecture.md
((${#rows[@]})) || broken_table "no layer table under '## Layers and what each may include'"
private_line=$(grep -m1 -A1 'the private ones' docs/architecture.md || true)
ticked "${private_line//$'\n'/ }" '[A-Za-z0-9_]+\.h'
private_platform=$found
[[ -n $private_platform ]] || broken_table "no list of platform/'s private headers ('the private ones (...)')"

declare -A allowed=()  # folder -> the folders it may include besides itself
declare -A external=() # folder -> the outside libraries it may include
declare -A row_of=()   # folder -> its row
for i in "${!rows[@]}"; do
    for f in ${rows[$i]}; do
        row_of[$f]=$i
    done
done
for i in "${!rows[@]}"; do
    dirs=
    exts=
    cell=${row_cells[$i]}
    while [[ $cell =~ ^(.*)\([^\)]*\)(.*)$ ]]; do
        cell=${BASH_REMATCH[1]}${BASH_REMATCH[2]}
    done
    IFS=',' read -ra items <<<"$cell"
    for item in "${items[@]}"; do
        item=${item#"${item%%[![:space:]]*}"}
        item=${item%"${item##*[![:space:]]}"}
        case $item in
        '') ;;
        'each other') dirs+=" ${rows[$i]}" ;;
        'everything below')
            for ((j = i + 1; j < ${#rows[@]}; j++)); do dirs+=" ${rows[$j]}"; done
            ;;
        \`*/\`)
            f=${item//\`/}
            f=${f%/}
            [[ -n ${row_of[$f]+set} ]] || broken_table "the row of ${rows[$i]} names $f/, which has no row"
            dirs+=" $f"
            ;;
        *)
            [[ -n ${ext_headers[$item]+set} ]] || broken_table "the row of ${rows[$i]} names '$item', which the check does not know (tools/check-layers.sh)"
            exts+=" $item"
            ;;
        esac
    done
    for f in ${rows[$i]}; do
        allowed[$f]=$dirs
        external[$f]=$exts
    done
done

is_folder() { [[ -n ${row_of[$1]+set} ]]; }
is_private() { [[ " $private_platform " == *" ${1##*/} "* ]]; }
# The outside library a system header belongs to, in $lib.
library_of() {
    for lib in Qt libjpeg libexif lcms2 libcups; do
        [[ $1 =~ ${ext_headers[$lib]} ]] && return
    done
    lib=POSIX
}
# A path relative to the top of the tree, without . and .. (a leading .. stays), in $normal.
normalize() {
    if [[ /$1/ != */./* && /$1/ != */../* && $1 != *//* ]]; then
        normal=$1
        return
    fi
    local part parts=() split IFS=/
    read -ra split <<<"$1"
    for part in "${split[@]}"; do
        case $part in
        '' | .) ;;
        ..) if ((${#parts[@]})) && [[ ${parts[-1]} != .. ]]; then unset 'parts[-1]'; else parts+=(..); fi ;;
        *) parts+=("$part") ;;
        esac
    done
    normal="${parts[*]}"
}

# A new folder of the program's code needs its row first. Tests, benchmarks, fuzz targets and
# tools may include anything.
code='.*\.(h|hh|hpp|hxx|inl|ipp|c|cc|cpp|cxx)$'
for dir in */; do
    dir=${dir%/}
    case $dir in tests | bench | fuzz | tools | build* | sample*) continue ;; esac
    if ! is_folder "$dir" && [[ -n $(find "$dir" -regextype posix-extended -type f -regex "$code" -print -quit) ]]; then
        report "$dir/" "a folder of code missing from the layer table"
    fi
done

include_re='^[[:space:]]*#[[:space:]]*include(_next)?[[:space:]]*([<"])([^>"]*)[>"]'
# Every file of each folder, its sub-folders' too.
folders=()
for folder in "${!row_of[@]}"; do
    [[ -d $folder ]] && folders+=("$folder")
done
files=()
((${#folders[@]})) && mapfile -t files < <(find "${folders[@]}" -regextype posix-extended -type f -regex "$code" | sort)
if ((${#files[@]})); then
    while IFS= read -r hit; do
        file=${hit%%:*}
        folder=${file%%/*}
        rest=${hit#*:}
        where="$file:${rest%%:*}"
        text=${rest#*:}
        public_platform=false
        [[ $folder == platform && $file == *.h* ]] && ! is_private "$file" && public_platform=true
        if [[ ! $text =~ $include_re ]]; then
            report "$where" "an include the check cannot read: name the header itself"
            continue
        fi
        quoted=${BASH_REMATCH[2]}
        name=${BASH_REMATCH[3]}
        # Where the compiler finds it: a quoted name beside the including file first, then every
        # name under the top of the tree (the one include folder the libraries give).
        target=
        if [[ $quoted == '"' && -f ${file%/*}/$name ]]; then
            normalize "${file%/*}/$name" && target=$normal
        elif [[ -f $name ]]; then
            normalize "$name" && target=$normal
        else
            # A header not (yet) in the tree but named into one of its folders is that folder's
            # (a quoted name climbing out of the including file's folder, from there).
            guesses=("$name")
            [[ $quoted == '"' && /$name/ == */../* ]] && guesses+=("${file%/*}/$name")
            for guess in "${guesses[@]}"; do
                normalize "$guess" && guess=$normal
                first=${guess%%/*}
                if [[ $guess == */* && -d $first && $first != .. ]] && { is_folder "$first" || [[ $first =~ ^(tests|bench|fuzz|tools)$ ]]; }; then
                    target=$guess
                    break
                fi
            done
        fi
        if [[ -n $target ]]; then
            into=${target%%/*}
            if [[ $target != */* || $into == .. ]]; then
                report "$where" "includes $name from outside the program's folders"
            elif [[ $into != "$folder" && " ${allowed[$folder]} " != *" $into "* ]]; then
                report "$where" "$folder/ may not include $target"
            elif [[ $into == platform && $folder != platform ]] && is_private "$target"; then
                report "$where" "$target is private to platform/"
            elif $public_platform && is_private "$target"; then
                report "$where" "platform/'s public headers include none of its private ones ($target)"
            fi
            continue
        fi
        [[ $std_headers == *" $name "* ]] && continue
        library_of "$name"
        if [[ " ${external[$folder]} " != *" $lib "* ]]; then
            report "$where" "$folder/ may not include <$name> ($lib)"
        elif $public_platform; then
            report "$where" "platform/'s public headers include no $lib (<$name>)"
        fi
    done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include' "${files[@]}" || true)
fi

# The links: CMake's graph of the targets, each quillet_* library's direct links against the
# libraries of its rows and of the folders they allow, and the outside libraries they name.
if $links; then
    if [[ -z $graph ]]; then
        [[ -n $build ]] || build=$root/build-layers
        mkdir -p "$build/layers"
        graph=$build/layers/targets.dot
        cmake -S "$root" -B "$build" --graphviz="$graph" >"$build/layers/configure.txt" 2>&1 ||
            { cat "$build/layers/configure.txt" >&2 && echo "check-layers: CMake failed" >&2 && exit 2; }
    fi
    [[ -f $graph ]] || { echo "check-layers: no graph $graph" >&2 && exit 2; }
    declare -A lib_allowed=() # library -> what it may link
    declare -A lib_ext=()     # library -> the outside libraries it may link
    for i in "${!rows[@]}"; do
        mine=${row_libs[$i]}
        [[ -n $mine ]] || broken_table "the row of ${rows[$i]} names no library"
        first=${rows[$i]%% *}
        for f in ${rows[$i]} ${allowed[$first]}; do
            mine+=" ${row_libs[${row_of[$f]}]}"
        done
        for l in ${row_libs[$i]}; do
            lib_allowed[$l]+=" $mine "
            lib_ext[$l]+=" ${external[$first]} "
        done
    done
    # The graph's nodes are "nodeN" [ label = "name", ... ] and its edges "nodeA" -> "nodeB".
    edges=$(awk '
        /^ *"node[0-9]+" \[ label = / { split($0, q, "\""); label[q[2]] = q[4] }
        /^ *"node[0-9]+" -> "node[0-9]+"/ { split($0, q, "\""); print label[q[2]] " " label[q[4]] }
    ' "$graph")
    # quillet_all gathers the program for its executables; the test support is a test's.
    mapfile -t libraries < <(awk '/^ *"node[0-9]+" \[ label = "quillet_/ { split($0, q, "\""); print q[4] }' "$graph" |
        grep -vxE 'quillet_(all|testsupport)' | sort -u)
    ((${#libraries[@]})) || { echo "check-layers: $graph names no quillet_* library" >&2 && exit 2; }
    for l in "${libraries[@]}"; do
        if [[ -z ${lib_allowed[$l]+set} ]]; then
            report "$l" "a library missing from the layer table"
            continue
        fi
        while read -r from to; do
            [[ $from == "$l" ]] || continue
            [[ ${lib_allowed[$l]} == *" $to "* ]] && continue
            ok=false
            for e in ${lib_ext[$l]}; do
                [[ $to =~ ${ext_links[$e]} ]] && ok=true
            done
            $ok || report "$l" "may not link $to"
        done <<<"$edges"
    done
fi

if ((bad)); then
    echo "the includes and links above break the layer table of docs/architecture.md" >&2
    exit 1
fi
echo "layers: every include and link within the table"
