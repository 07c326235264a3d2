#!/bin/sh
# Builds the Debian package from a built tree into a folder of its own and
# checks it with lintian: no errors and no warnings (overrides shipped in the
# package apply; informational tags pass).
#   check_package.sh CPACK BUILD_DIR OUTPUT_DIR
set -eu
cpack=$1
build=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"
    exit 1
}
set -- "$out"/tastoro_*.deb
[ -f "$1" ] || { echo "no package was built in $out" >&2; exit 1; }
echo "checking $1"
lintian --fail-on error,warning "$1"
echo "lintian reports no errors and no warnings"
# The beat module's Qt Multimedia comes in through dpkg-shlibdeps; a sound
# server is recommended.
depends=$(dpkg-deb -f "$1" Depends)
recommends=$(dpkg-deb -f "$1" Recommends)
case "$depends" in *libqt6multimedia6*) ;; *) echo "Depends lacks Qt Multimedia: $depends" >&2; exit 1;; esac
case "$recommends" in *"pulseaudio | pipewire-pulse"*) ;; *) echo "Recommends lacks a sound server: $recommends" >&2; exit 1;; esac
echo "the package depends on Qt Multimedia and recommends a sound server"
