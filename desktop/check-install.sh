#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks the tree a user and the desktop rely on.
# Usage: check-install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
root=$(mktemp -d /tmp/quillet-install.XXXXXX)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The command is a relative link to the executable, whose name the caption and About box show.
link=$prefix/bin/quillet
if [[ ! -L $link ]]; then
    fail "bin/quillet is not a link"
elif [[ $(readlink "$link") == /* ]]; then
    fail "bin/quillet points to an absolute path: $(readlink "$link")"
fi
target=$(readlink -f "$link" || true)
[[ $target == "$prefix/libexec/quillet/Viewer" && -x $target ]] ||
    fail "bin/quillet does not lead to an executable libexec/quillet/Viewer (it leads to '$target')"

[[ $("$link" --version 2>&1) =~ ^quillet\ [0-9]+\.[0-9]+$ ]] ||
    fail "quillet --version says: $("$link" --version 2>&1)"

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
for f in "$desktop" "$metainfo" "$prefix/share/man/man1/quillet.1.gz" \
    "$prefix/share/doc/quillet/README.md" "$prefix/share/doc/quillet/copyright" \
    "$prefix/share/doc/quillet/changelog.gz" "$prefix/share/icons/hicolor/scalable/apps/$id.svg"; do
    [[ -s $f ]] || fail "missing ${f#"$prefix"/}"
done

for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    if [[ ! -s $png ]]; then
        fail "missing icon ${png#"$prefix"/}"
    elif ! file -b "$png" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA"; then
        fail "icon $size: $(file -b "$png")"
    fi
done
rsvg-convert "$prefix/share/icons/hicolor/scalable/apps/$id.svg" >/dev/null ||
    fail "the scalable icon does not render"

# The desktop entry: valid, names the installed command and icon, and opens folders.
if [[ -s $desktop ]]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate $id.desktop"
    value() { sed -n "s/^$1=//p" "$desktop"; }
    exec_line=$(value Exec)
    [[ -x $prefix/bin/${exec_line%% *} ]] || fail "Exec names no installed command: $exec_line"
    [[ $exec_line == *' %f' ]] || fail "Exec passes no folder: $exec_line"
    # The installed command knows the entry's options (--help after them ends the run at once).
    read -ra words <<<"${exec_line% %f}"
    "$prefix/bin/${words[0]}" "${words[@]:1}" --help >/dev/null ||
        fail "the installed command refuses the entry's options: $exec_line"
    [[ $(value Icon) == "$id" ]] || fail "Icon is '$(value Icon)', not $id"
    # Offered when a picture disc or a camera's card goes in, and in "Open With" for a picture;
    # never the handler of every folder.
    types=";$(value MimeType)"
    for type in x-content/image-picturecd x-content/image-dcf image/jpeg; do
        [[ $types == *";$type;"* ]] || fail "MimeType lacks $type: $types"
    done
    [[ $types != *';inode/directory;'* ]] || fail "MimeType claims folders: $types"
    # The desktop's own look-up (GIO) offers the entry for these types once its cache is made
    # (and its TryExec command is on the PATH), as it does when a disc or card goes in.
    if command -v gio >/dev/null && command -v update-desktop-database >/dev/null; then
        update-desktop-database "$prefix/share/applications"
        for type in x-content/image-picturecd x-content/image-dcf image/jpeg; do
            registered=$(PATH=$prefix/bin:$PATH XDG_DATA_DIRS=$prefix/share XDG_DATA_HOME=$root/home \
                XDG_CONFIG_HOME=$root/home XDG_CONFIG_DIRS=$root/none gio mime "$type" 2>&1 || true)
            grep -q "^[[:space:]]*$id\.desktop$" <<<"$registered" ||
                fail "gio mime $type does not offer $id.desktop: $registered"
        done
        rm -f "$prefix/share/applications/mimeinfo.cache"
    fi
fi

# The metainfo: valid without the network, and launching this desktop entry.
if [[ -s $metainfo ]]; then
    appstreamcli validate --no-net "$metainfo" >/dev/null ||
        { appstreamcli validate --no-net "$metainfo" >&2 || true; fail "appstreamcli validate"; }
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "metainfo does not launch $id.desktop"
    grep -q '<screenshot type="default">' "$metainfo" || fail "metainfo has no screenshot"
    grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
        fail "metainfo does not give the project's licence"
fi

# The licence in Debian's machine-readable form, and the changelog whose newest entry is this
# version and gives the metainfo's release date.
copyright=$prefix/share/doc/quillet/copyright
if [[ -s $copyright ]]; then
    head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "copyright is not in the machine-readable format"
    grep -qx 'License: GPL-3+' "$copyright" || fail "copyright does not give GPL-3+"
fi
if [[ -s $prefix/share/doc/quillet/changelog.gz ]]; then
    changelog=$root/changelog
    zcat "$prefix/share/doc/quillet/changelog.gz" >"$changelog"
    version=$("$link" --version 2>&1)
    [[ $(dpkg-parsechangelog -l "$changelog" -S Version) == "${version#quillet }" ]] ||
        fail "the changelog's newest entry is not $version"
    released=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
    grep -q "<release version=\"${version#quillet }\" date=\"$released\"/>" "$metainfo" ||
        fail "metainfo's release is not the changelog's ${version#quillet } of $released"
fi

# The manual page renders without a warning.
if [[ -s $prefix/share/man/man1/quillet.1.gz ]]; then
    warnings=$(zcat "$prefix/share/man/man1/quillet.1.gz" | groff -man -ww -z -Tutf8 2>&1 || true)
    [[ -z $warnings ]] || fail "manual page: $warnings"
fi

# The installed program finds its catalogues from its own folder: German under a German locale.
# The desktop entry and metainfo speak the same languages.
for lang in de fr es it; do
    [[ -s $prefix/share/quillet/translations/quillet_$lang.qm ]] || fail "missing catalogue $lang"
    [[ -s $prefix/share/quillet/help/quillet_$lang.html ]] || fail "missing help page $lang"
    for key in GenericName Comment; do
        grep -q "^$key\[$lang\]=." "$desktop" || fail "the desktop entry lacks $key[$lang]"
    done
    grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || fail "the metainfo lacks a $lang summary"
done
usage=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$link" --help | head -n 1)
[[ $usage == "Aufruf: quillet "* ]] || fail "quillet --help under LANG=de_DE.UTF-8 says: $usage"

# The help the Help button shows, where the installed program looks for it from its own folder
# (without it the button's place stays black).
[[ -s $prefix/share/quillet/help/quillet.html ]] || fail "missing help page"

# Only the program's own files: no test programs, tools or benchmarks.
extra=$(cd "$prefix" && find . -type f -o -type l | grep -v -E '^\./(bin/quillet|libexec/quillet/Viewer|share/(applications|metainfo|man|icons|doc)/|share/quillet/translations/quillet_[a-z]+\.qm$|share/quillet/help/quillet(_[a-z]+)?\.html$)' || true)
[[ -z $extra ]] || fail "unexpected files installed: $extra"

if ((failures)); then
    exit 1
fi
echo "installed tree complete"
