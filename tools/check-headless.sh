#!/usr/bin/env bash
# Checks a build made without the window (-DTELEQUILL_GUI=OFF): telequill-send
# needs no GUI toolkit, neither as a library it loads nor in its package's
# dependencies, and its package passes lintian.
set -euo pipefail
build="$(realpath "${1:?usage: tools/check-headless.sh BUILD_DIR}")"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "check-headless: $*" >&2; exit 1; }
# What a headless machine must not need: Qt, ICU, X, OpenGL, GLib.
toolkit='qt|icu|libx11|libxcb|libgl|libegl|glib|fontconfig|freetype'

program="$build/telequill-send"
[ -x "$program" ] || fail "no telequill-send in $build"
[ ! -e "$build/telequill" ] || fail "a build without the window built it"
needed="$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
if grep -Ei "$toolkit" <<<"$needed"; then
  fail "telequill-send loads a GUI toolkit's library"
fi
# No compile step saw a Qt header either.
if grep -qi 'qt6' "$build/compile_commands.json"; then
  fail "a target of the build without the window compiles against Qt"
fi
# Answering its command line needs no network and no display.
private=(-n)
[ "$(id -u)" -eq 0 ] || private=(-r -n)
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY unshare "${private[@]}" "$program" --version)" \
  = "telequill-send $version" ] || fail "telequill-send --version"

cmake --build "$build" --target package >"$work/package.log" 2>&1 \
  || { cat "$work/package.log"; fail "the package target failed"; }
debs=("$build"/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ "$(basename "${debs[0]}")" = "telequill-send_${version}_$(dpkg --print-architecture).deb" ] \
  || fail "expected the telequill-send package alone: ${debs[*]}"
deb="${debs[0]}"
depends="$(dpkg-deb -f "$deb" Depends)"
if grep -Ei "$toolkit" <<<"$depends"; then
  fail "telequill-send's package depends on a GUI toolkit: $depends"
fi
dpkg-deb -c "$deb" | awk '{print $NF}' | grep -qxF ./usr/share/man/man1/telequill-send.1.gz \
  || fail "no manual page in $deb"
lintian_options=(--fail-on error,warning --tag-display-limit 0)
[ "$(id -u)" -ne 0 ] || lintian_options+=(--allow-root)
lintian "${lintian_options[@]}" "$deb" >"$work/lintian.log" 2>&1 \
  || { cat "$work/lintian.log"; fail "lintian found errors or warnings in $deb"; }
if grep -E '^[EW]: ' "$work/lintian.log"; then
  fail "lintian found errors or warnings in $deb"
fi
echo "headless build: ok ($(basename "$deb"): $depends)"
