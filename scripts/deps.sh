#!/usr/bin/env bash
# Installs the Debian 12 packages Zorvy needs to build, run and test.
# As root it runs apt-get; otherwise it prints the exact command and stops.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
    libmpg123-dev mpg123 libfontconfig-dev libxcb1-dev libxcb-shape0-dev
    libbenchmark-dev
    clang-format clang libclang-rt-14-dev lld
    fonts-dejavu-core
    xvfb xauth x11-utils xdotool imagemagick
    sox lame twolame
    desktop-file-utils appstream
    dbus-daemon
    at-spi2-core gir1.2-atspi-2.0 python3-gi
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "Zorvy needs these packages. Run as root:" >&2
    echo "  apt-get update && $cmd" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
$cmd
