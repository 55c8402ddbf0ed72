#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the game need.
# As root it runs apt-get itself; otherwise it prints exactly what to install.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libmpg123-dev
  libbox2d-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libcurl4-openssl-dev ca-certificates
  libcairo2-dev libfontconfig-dev fonts-dejavu-core lame
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev openssl
  xvfb xauth xdotool x11-utils imagemagick openbox wmctrl zlib1g-dev python3 libx11-dev libxtst-dev
  weston libdecor-0-0 libdecor-0-plugin-1-cairo
  desktop-file-utils appstream lintian
  clang-14 libfuzzer-14-dev strace
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "These packages are missing. Install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
