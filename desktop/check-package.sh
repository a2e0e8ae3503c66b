#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package with cpack and checks its control fields and contents, lintian's
# verdict and, for a hardened build (not the sanitizer or Debug ones), the program's hardening.
# Usage: check-package.sh BUILD_DIR [--hardened]
set -euo pipefail
build=$1
hardened=${2:-}
out=$(mktemp -d /tmp/quillet-deb.XXXXXX)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; exit 1; }
debs=("$out"/quillet_*.deb)
[[ -f ${debs[0]} ]] || { echo "FAIL: no quillet_*.deb made" >&2; ls "$out" >&2; exit 1; }
deb=${debs[0]}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == quillet ]] || fail "Package: $(field Package)"
[[ $(field Section) == graphics ]] || fail "Section: $(field Section)"
# Computed from the binary: the libraries it links, with versions.
depends=$(field Depends)
for lib in libc6 libstdc++6 libjpeg62-turbo libqt6core6 libqt6gui6 libqt6widgets6; do
    found=0
    IFS=',' read -ra entries <<<"$depends"
    for entry in "${entries[@]}"; do
        entry=${entry# }
        [[ $entry == "$lib (>= "*")" ]] && found=1
    done
    ((found)) || fail "Depends lacks a versioned $lib: $depends"
done
# Catalogues and the Wayland plugin are recommended: the program runs without them.
[[ $depends != *qt6-translations-l10n* ]] || fail "Depends holds qt6-translations-l10n: $depends"
recommends=$(field Recommends)
for package in qt6-wayland qt6-translations-l10n libc-l10n; do
    [[ ", $recommends," == *", $package,"* ]] || fail "Recommends lacks $package: $recommends"
done
# The long description is whole paragraphs: no list joined with ';', no line past 80 columns.
description=$(field Description)
if grep -q '^ *;' <<<"$description"; then
    fail "the description has lines joined with ';': $description"
fi
if awk 'length > 80 { bad = 1 } END { exit !bad }' <<<"$description"; then
    fail "the description has lines longer than 80 columns"
fi
(($(wc -l <<<"$description") >= 3)) || fail "no extended description: $description"

listing=$(dpkg-deb -c "$deb")
for path in ./usr/bin/quillet ./usr/libexec/quillet/Viewer \
    ./usr/share/applications/io.github.quillet.Viewer.desktop \
    ./usr/share/metainfo/io.github.quillet.Viewer.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/io.github.quillet.Viewer.png \
    ./usr/share/man/man1/quillet.1.gz; do
    grep -q " $path\( \|$\)" <<<"$listing" || fail "package lacks $path"
done
grep -q '^l.* ./usr/bin/quillet -> \.\./libexec/quillet/Viewer$' <<<"$listing" ||
    fail "usr/bin/quillet is not the relative link to the executable"
if grep -v '^d' <<<"$listing" | grep -q -v ' \./usr/'; then
    fail "files outside /usr"
fi

# lintian as a distribution runs it: no error and no warning (overrides, if any, carry reasons).
if ! verdict=$(lintian --fail-on error,warning "$deb" 2>&1); then
    fail "lintian: $(grep -v 'root privileges' <<<"$verdict")"
fi
# The hardening Debian builds with, checked on the packaged program. Control-flow protection is
# compiled in, but Debian 12's C start-up files (Scrt1.o, crti.o) carry no IBT/SHSTK note, so
# the linker can mark no program with it there (/usr/bin/ls fails that test too).
if [[ $hardened == --hardened ]]; then
    mkdir "$out/root"
    dpkg-deb -x "$deb" "$out/root"
    hardening=$(hardening-check --nocfprotection "$out/root/usr/libexec/quillet/Viewer" 2>&1) ||
        fail "hardening-check: $hardening"
fi

if ((failures)); then
    exit 1
fi
echo "package $(basename "$deb") complete"
