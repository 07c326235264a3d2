#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Tastoro need.
# Safe to run again: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  mold  # links the test programs several times faster than ld.bfd
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-charts-dev libqt6sql6-sqlite
  libqt6opengl6-dev  # Qt Charts' CMake files need it; qt6-charts-dev does not pull it in
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core fontconfig
  xvfb xauth xdotool x11-xkb-utils x11-utils imagemagick xclip
  libxcursor1  # Qt's X11 platform loads it at run time for the cursor theme
  dbus dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  libfaketime faketime
  # The Wayland end-to-end tests: Qt's Wayland platform, sway run headless,
  # its screenshots, and what the tests' virtual keyboard client is built with
  qt6-wayland sway grim libwayland-dev libxkbcommon-dev xkb-data
  desktop-file-utils appstream dpkg-dev lintian python3 hyperfine time
  locales
  hunspell-ru hunspell-en-us  # real word lists, for trying the word lines by hand
  qt6-translations-l10n  # Qt's own texts (line-edit menus, file dialogs) in the user's language
  wamerican-small fortunes-ru  # common words for the word lines; wordlines_tests measures lines on them
  qt6-multimedia-dev pulseaudio pulseaudio-utils  # the beat's clicks (Qt Multimedia), and the sound server its real-audio test records from
)
packages+=(tzdata)  # named time zones: the tests of local days across a change of the clocks

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: run as root to install: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# A locale with a comma decimal separator, for the number-text tests.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf8$'; then
  if [ "$(id -u)" -eq 0 ]; then
    sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
  fi
fi

# sway refuses to run as root; the Wayland end-to-end tests run it as this
# user when they are run as root.
if [ "$(id -u)" -eq 0 ] && ! id -u tastoro-test >/dev/null 2>&1; then
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin tastoro-test
fi
