#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, makes a minimal Debian 12 root with mmdebstrap from this machine's
# package sources, installs the package there with apt (Recommends followed, as a user's
# `apt install ./quillet_*.deb` does) and runs the program in it: --version, --help, and the
# viewer on a small roll under the offscreen platform.
# Not part of ./test: it downloads a few hundred megabytes and needs root.
# Usage: desktop/check-clean-root.sh [BUILD_DIR]   (default build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}

((EUID == 0)) || { echo "run as root: mmdebstrap and chroot need it" >&2; exit 1; }
tools/install-deps.sh test
for tool in mmdebstrap:mmdebstrap convert:imagemagick; do
    command -v "${tool%%:*}" >/dev/null ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${tool#*:}" >/dev/null
done

work=$(mktemp -d /tmp/quillet-clean-root.XXXXXX)
trap 'rm -rf "$work"' EXIT

echo "== package"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLET_TESTS=OFF -DQUILLET_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >/dev/null
deb=$(echo "$work"/deb/quillet_*.deb)
echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"

# A small roll: three pictures, full-size and small.
roll=$work/disc/Images/Roll1
mkdir -p "$roll/HiRes" "$roll/LoRes"
for i in 1 2 3; do
    convert -size 1200x800 "gradient:#1c71d8-#f6d32d" -rotate $((i * 30)) -resize 1200x800! \
        "$roll/HiRes/IMG_000$i.jpg"
    convert "$roll/HiRes/IMG_000$i.jpg" -resize 768x768 "$roll/LoRes/IMG_000$i.jpg"
done

# Runs the viewer on the roll for a few seconds: it must still be showing it when stopped.
cat >"$work/run-viewer.sh" <<'EOF'
set -u
cd /tmp/disc
QT_QPA_PLATFORM=offscreen timeout 8 quillet /tmp/disc
status=$?
if ((status != 124)); then
    echo "the viewer ended with status $status before it was stopped" >&2
    exit 1
fi
echo "the viewer showed the roll for 8 s and was stopped"
EOF

sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [[ -s $f ]] && sources+=("$f")
done

echo "== clean Debian 12 root"
# mmdebstrap's own apt settings leave Recommends out; a user's apt follows them.
# shellcheck disable=SC2016 # the hooks' $1 is the root, expanded by mmdebstrap's shell
mmdebstrap --variant=apt --quiet \
    --customize-hook="copy-in $deb $work/run-viewer.sh /tmp" \
    --customize-hook="copy-in $work/disc /tmp" \
    --customize-hook='chroot "$1" env -u APT_CONFIG DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        -o APT::Install-Recommends=true /tmp/'"$(basename "$deb")"' >/dev/null' \
    --customize-hook='echo "installed: $(chroot "$1" dpkg-query -W -f "\${Package} \${Version}" quillet)"' \
    --customize-hook='chroot "$1" dpkg-query -W -f "\${Package} \${Version}\n" qt6-wayland \
        qt6-translations-l10n libc-l10n' \
    --customize-hook='chroot "$1" sh -c "ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"' \
    --customize-hook='echo "\$ quillet --version"; chroot "$1" quillet --version' \
    --customize-hook='echo "\$ quillet --help"; chroot "$1" quillet --help' \
    --customize-hook='chroot "$1" bash /tmp/run-viewer.sh' \
    bookworm "$work/root" "${sources[@]}"
echo "clean root check passed"
