#!/usr/bin/env bash
# Checks what a desktop gets from a built tree: `cmake --install` into a
# temporary prefix (desktop entry and metadata accepted by their validators,
# an icon at every size, manual pages that man reads without a warning, the
# program answers --version), then the Debian package (its contents, its
# dependencies, lintian without an error or a warning, and its program
# started the way the desktop's menu starts it, from a read-only /usr).
# Nothing touches this machine's /usr or the user's ~/.config.
set -euo pipefail
build="$(realpath "${1:?usage: tools/check-install.sh BUILD_DIR}")"
app=com.vornek.telequill
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "check-install: $*" >&2; exit 1; }

# Our program runs without a network (nothing can leave) and without a
# display: answering its command line must need none, and opens no window.
offline() {
  local private=(-n)
  [ "$(id -u)" -eq 0 ] || private=(-r -n)
  env -u DISPLAY -u WAYLAND_DISPLAY unshare "${private[@]}" "$@"
}

png_size() {
  python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", data[16:24]))' "$1"
}

echo "-- install into a temporary prefix"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/$app.desktop"
complaints="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $complaints"
[ -z "$complaints" ] || fail "desktop-file-validate: $complaints"
complaints="$(appstreamcli validate --no-net --strict "$prefix/share/metainfo/$app.metainfo.xml" 2>&1)" \
  || fail "appstreamcli: $complaints"
icon="$(sed -n 's/^Icon=//p' "$entry")"
icon_sizes=(16 32 48 64 128 256)
for size in "${icon_sizes[@]}"; do
  file="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$file" ] || fail "no ${size} px icon named $icon"
  [ "$(png_size "$file")" = "${size}x${size}" ] || fail "$file is not ${size} px"
done
for page in telequill telequill-send; do
  file="$prefix/share/man/man1/$page.1.gz"
  [ -f "$file" ] || fail "no manual page $page.1.gz"
  gzip -t "$file" || fail "$file is no gzip file"
  # Any complaint of groff's (a bad request, a line it cannot set) is a fault.
  complaints="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)" \
    || fail "man $page: $complaints"
  [ -z "$complaints" ] || fail "man $page: $complaints"
done
[ "$(offline "$prefix/bin/telequill" --version)" = "Telequill $version" ] \
  || fail "installed telequill --version"
status=0
refusal="$(offline "$prefix/bin/telequill" --bogus 2>&1)" || status=$?
[ "$status" -eq 2 ] && grep -qF "Unknown option 'bogus'" <<<"$refusal" \
  || fail "telequill --bogus ended with $status: $refusal"

echo "-- Debian package"
cmake --build "$build" --target package >"$work/package.log" 2>&1 \
  || { cat "$work/package.log"; fail "the package target failed"; }
deb="$(ls "$build"/telequill_"$version"_*.deb)"
send_deb="$(ls "$build"/telequill-send_"$version"_*.deb)"

# Each package holds its own files, and only those.
check_contents() {
  local package="$1"; shift
  dpkg-deb -c "$package" | awk '{print $NF}' | grep -v '/$' | sort >"$work/contents"
  printf '%s\n' "$@" | sort >"$work/expected"
  diff -u "$work/expected" "$work/contents" >"$work/contents.diff" \
    || { cat "$work/contents.diff"; fail "$(basename "$package") holds other files than expected"; }
}
window_files=(./usr/bin/telequill ./usr/share/applications/$app.desktop
              ./usr/share/metainfo/$app.metainfo.xml
              ./usr/share/doc/telequill/copyright ./usr/share/doc/telequill/changelog.gz
              ./usr/share/man/man1/telequill.1.gz)
for size in "${icon_sizes[@]}"; do
  window_files+=("./usr/share/icons/hicolor/${size}x${size}/apps/$icon.png")
done
check_contents "$deb" "${window_files[@]}"
check_contents "$send_deb" ./usr/bin/telequill-send ./usr/share/man/man1/telequill-send.1.gz \
  ./usr/share/doc/telequill-send/copyright ./usr/share/doc/telequill-send/changelog.gz

depends="$(dpkg-deb -f "$deb" Depends)"
grep -q 'libqt6widgets6' <<<"$depends" || fail "no Qt dependency from shlibdeps: $depends"
grep -qF "telequill-send (= $version)" <<<"$depends" || fail "telequill does not depend on telequill-send: $depends"
# Debian's own checker: no error and no warning. As root it wants to be
# told that this is meant (a CI container runs as root).
lintian_options=(--fail-on error,warning --tag-display-limit 0)
[ "$(id -u)" -ne 0 ] || lintian_options+=(--allow-root)
for package in "$deb" "$send_deb"; do
  lintian "${lintian_options[@]}" "$package" >"$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log"; fail "lintian found errors or warnings in $package"; }
  if grep -E '^[EW]: ' "$work/lintian.log"; then
    fail "lintian found errors or warnings in $package"
  fi
done

echo "-- the packaged program, started as the menu starts it"
root="$work/root"
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$send_deb" "$root"
command="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$app.desktop")"
[ "$command" = telequill ] || fail "Exec=$command"
home="$work/home"
mkdir -p "$home"
if [ "$(id -u)" -ne 0 ]; then
  echo "(not root: the read-only /usr check is skipped)"
  exit 0
fi
# As installed, the program's folder is read-only: its settings must go to
# the user's own folder.
help="$(env -i HOME="$home" PATH="$root/usr/bin:/usr/bin:/bin" unshare -n -m sh -c '
  mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$2" --help' sh \
  "$root/usr" "$command")"
expected="Settings file: $home/.config/telequill/Telequill.ini (not created yet)"
grep -qxF "$expected" <<<"$help" || fail "packaged --help says: $help"
echo "install and package: ok ($(basename "$deb"), $(basename "$send_deb"))"
