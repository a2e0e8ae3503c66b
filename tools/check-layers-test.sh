#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Holds tools/check-layers.sh to its word: over a small tree with the real layer table, each
# include and link out of place below must fail it with its message, and each one in place must
# pass. Run by ctest (LayerCheck).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tree every case starts from: a few files of a few folders, and a graph of the libraries
# as CMake's --graphviz writes it.
base=$work/base
mkdir -p "$base/docs" "$base/imaging" "$base/jpeg" "$base/platform" "$base/catalog" "$base/app" "$base/tests"
cp "$here/../docs/architecture.md" "$base/docs/"
printf '#include "imaging/Picture.h"\n#include <vector>\n' >"$base/imaging/Picture.cpp"
printf '#pragma once\n#include <string>\n' >"$base/imaging/Picture.h"
printf '#pragma once\n#include <jpeglib.h>\n' >"$base/jpeg/JpegGlue.h"
printf '#pragma once\n#include <cstdint>\n' >"$base/platform/Files.h"
printf '#pragma once\n#include <QWidget>\n' >"$base/platform/WindowImpl.h"
printf '#include "platform/Files.h"\n#include <unistd.h>\n' >"$base/platform/Files.cpp"
printf '#pragma once\n' >"$base/catalog/Roll.h"
printf '#pragma once\n#include "catalog/Roll.h"\n' >"$base/app/ViewerDlg.h"
graph() {
    echo 'digraph "Quillet" {'
    local n=0 from to
    declare -A id=()
    for name in quillet_app quillet_show quillet_catalog quillet_util quillet_picture quillet_platform \
        quillet_all Qt6::Widgets Cups::Cups JPEG::JPEG PkgConfig::EXIF "${@%%>*}" "${@#*>}"; do
        [[ -n ${id[$name]+set} ]] && continue
        id[$name]=node$n
        echo "    \"node$n\" [ label = \"$name\", shape = octagon ];"
        n=$((n + 1))
    done
    for edge in quillet_app'>'quillet_show quillet_app'>'quillet_picture quillet_show'>'quillet_app \
        quillet_picture'>'quillet_platform quillet_picture'>'JPEG::JPEG quillet_picture'>'PkgConfig::EXIF \
        quillet_picture'>'quillet_util quillet_platform'>'Qt6::Widgets quillet_platform'>'Cups::Cups \
        quillet_all'>'quillet_app "$@"; do
        [[ $edge == *'>'* ]] || continue
        from=${edge%%>*}
        to=${edge#*>}
        echo "    \"${id[$from]}\" -> \"${id[$to]}\" [ style = dotted ] // $from -> $to"
    done
    echo '}'
}
graph >"$base/targets.dot"

failed=0
# Runs the check over a copy of the base tree changed by the rest of the arguments (a command),
# and compares its verdict with $expect: empty for a pass, else a text its report must hold.
run_case() {
    local what=$1 tree=$work/case out status=0
    shift
    rm -rf "$tree" && cp -a "$base" "$tree"
    (cd "$tree" && "$@")
    out=$("$check" --root "$tree" --graph "$tree/targets.dot" 2>&1) || status=$?
    if [[ -z $expect && $status -ne 0 ]]; then
        echo "FAIL: $what: refused what the table allows:" && echo "$out" | sed 's/^/    /'
        failed=1
    elif [[ -n $expect && $status -ne 1 ]]; then
        echo "FAIL: $what: passed (status $status), expected: $expect" && echo "$out" | sed 's/^/    /'
        failed=1
    elif [[ -n $expect && $out != *"$expect"* ]]; then
        echo "FAIL: $what: expected '$expect' in:" && echo "$out" | sed 's/^/    /'
        failed=1
    fi
}
append() { mkdir -p "$(dirname "$1")" && printf '%s\n' "$2" >>"$1"; }

expect=
run_case "the base tree" true

# file | line added to it | what the report says (empty: the check passes)
while IFS='|' read -r file line expect; do
    run_case "$line in $file" append "$file" "$line"
done <<'EOF'
imaging/Picture.cpp|#include "app/Viewer2Dlg.h"|imaging/Picture.cpp:3: imaging/ may not include app/Viewer2Dlg.h
imaging/Picture.cpp|#include "app/sub/ViewerDlg.h"|imaging/ may not include app/sub/ViewerDlg.h
imaging/Picture.cpp|#include <sys/mman.h>|imaging/ may not include <sys/mman.h> (POSIX)
imaging/Picture.cpp|#include <app/ViewerDlg.h>|imaging/ may not include app/ViewerDlg.h
imaging/Picture.cpp|#include "../app/ViewerDlg.h"|imaging/ may not include app/ViewerDlg.h
imaging/Picture.cpp|#include <stdio.h>|imaging/ may not include <stdio.h> (POSIX)
imaging/Picture.cpp|#include "jpeglib.h"|imaging/ may not include <jpeglib.h> (libjpeg)
imaging/Picture.cpp|#include <libexif/exif-data.h>|imaging/ may not include <libexif/exif-data.h> (libexif)
imaging/Picture.cpp|  #  include <QtCore/QString>|imaging/ may not include <QtCore/QString> (Qt)
imaging/Picture.cpp|#include <cups/cups.h>|imaging/ may not include <cups/cups.h> (libcups)
imaging/Picture.cpp|#include "platform/WindowImpl.h"|platform/WindowImpl.h is private to platform/
imaging/Picture.cpp|#include "tests/support/Fixture.h"|imaging/ may not include tests/support/Fixture.h
imaging/Picture.cpp|#include HEADER_OF_THE_DAY|an include the check cannot read
imaging/sub/Deep.h|#include <unistd.h>|imaging/sub/Deep.h:1: imaging/ may not include <unistd.h> (POSIX)
catalog/Roll.h|#include "imaging/Picture.h"|catalog/ may not include imaging/Picture.h
app/ViewerDlg.h|#include <QString>|app/ may not include <QString> (Qt)
platform/Files.h|#include <QString>|platform/'s public headers include no Qt
platform/Files.h|#include <sys/types.h>|platform/'s public headers include no POSIX
platform/Files.h|#include "platform/WindowImpl.h"|platform/'s public headers include none of its private ones
newfolder/sub/Thing.h|#pragma once|newfolder/: a folder of code missing from the layer table
imaging/Picture.cpp|#include <lcms2.h>|
imaging/Picture.cpp|#include "jpeg/JpegGlue.h"|
imaging/Picture.cpp|#include "../platform/Files.h"|
imaging/Picture.cpp|#include "Picture.h"|
jpeg/JpegGlue.h|#include <libexif/exif-data.h>|
jpeg/JpegGlue.h|#include <jpegint.h>|
jpeg/JpegGlue.h|#include <unistd.h>|jpeg/ may not include <unistd.h> (POSIX)
state/ProfileFile.cpp|#include <sys/file.h>|state/ may not include <sys/file.h> (POSIX)
app/ViewerDlg.h|#include "catalog/sub/Later.h"|
app/ViewerDlg.h|#include <map>|
platform/Files.cpp|#include <sys/mman.h>|
platform/WindowImpl.h|#include <QtGui/QImage>|
tests/Anything.cpp|#include <sys/mman.h>|
EOF

# from>to (a link added to the graph) | what the report says (empty: the check passes)
while IFS='|' read -r edge expect; do
    run_case "the link $edge" eval "graph '$edge' >targets.dot"
done <<'EOF'
quillet_util>Qt6::Core|quillet_util: may not link Qt6::Core
quillet_util>quillet_catalog|quillet_util: may not link quillet_catalog
quillet_catalog>JPEG::JPEG|quillet_catalog: may not link JPEG::JPEG
quillet_app>JPEG::JPEG|quillet_app: may not link JPEG::JPEG
quillet_newlib>quillet_platform|quillet_newlib: a library missing from the layer table
quillet_picture>quillet_util|
quillet_catalog>quillet_platform|
quillet_platform>Qt6::Core|
EOF

if ((failed)); then
    exit 1
fi
echo "check-layers: every case as expected"
