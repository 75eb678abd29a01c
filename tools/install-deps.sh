#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing
# Telequill need; does nothing when they are all there already.
set -euo pipefail

# mount and file are in most base images but not essential: the tests
# mount in private namespaces, and CPack's DEB generator runs file to find
# the binaries it passes to dpkg-shlibdeps. lintian and man check the
# package and its manual pages; clang-format-14 checks the code's layout.
# openbox is the window manager the tests put the windows' places under;
# strace injects the errors a test cannot otherwise cause (no local port);
# xset (x11-xserver-utils) sets the test X server's key repeat.
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev
  libexpat1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-liberation2
  xvfb xdotool x11-utils x11-xserver-utils openbox
  dbus-daemon dbus-bin at-spi2-core
  iproute2 util-linux mount procps python3 strace
  netbase desktop-file-utils appstream dpkg-dev file lintian man-db gzip
  clang-14 libclang-rt-14-dev clang-format-14
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
