#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests or ./run need, only when one is missing.
# Usage: tools/install-deps.sh [test|run|fuzz|disc|accessible]
set -euo pipefail
want=(qt6-base-dev libjpeg-dev libexif-dev pkgconf libgl-dev fonts-dejavu-core cmake g++ libgtest-dev
      libbenchmark-dev clang-format clang-tidy desktop-file-utils appstream dpkg-dev file groff-base
      poppler-utils qt6-l10n-tools qt6-translations-l10n libc-l10n
      libcups2-dev lintian devscripts librsvg2-bin libglib2.0-bin)
if [[ "${1:-test}" == run || "${1:-test}" == disc ]]; then
    want+=(xvfb x11-utils xdotool imagemagick mate-backgrounds locales)
fi
# tools/measure-disc.sh: the slow drive is a FUSE file system. Mounting it as root needs only the
# library; anyone else needs fusermount3 (package fuse3, which replaces the older fuse package).
# Its screenshots are taken with xwd (x11-apps).
if [[ "${1:-test}" == disc ]]; then
    want+=(libfuse3-dev x11-apps)
    if ((EUID != 0)); then
        want+=(fuse3)
    fi
fi
# tools/check-accessible.sh: the viewer on a virtual X server, read over the accessibility bus.
if [[ "${1:-test}" == accessible ]]; then
    want+=(xvfb xdotool imagemagick dbus-daemon at-spi2-core python3-pyatspi)
fi
if [[ "${1:-test}" == fuzz ]]; then
    want+=(clang libclang-rt-dev)
fi
sudo=()
if ((EUID != 0)); then
    sudo=(sudo)
fi
missing=()
for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}" >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# ./run in another language (LANG=de_DE.UTF-8 ./run): the locale is generated when missing, so
# that the C library and Qt agree with the viewer's texts.
asked=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
if [[ "${1:-test}" == run && $asked == ?*_?*.[Uu][Tt][Ff]*8 ]]; then
    name=${asked%%.*}
    if ! locale -a 2>/dev/null | grep -qix "$name.utf-\?8"; then
        echo "generating the locale $name.UTF-8" >&2
        "${sudo[@]}" localedef -i "$name" -f UTF-8 "$name.UTF-8"
    fi
fi
