#!/bin/sh
# Installs, from Debian's packages, what building, running and testing need.
# Idempotent: only missing packages are installed. Run as root or through sudo.
set -eu

PACKAGES="cmake g++ make pkg-config libgtest-dev libbenchmark-dev libglm-dev libimgui-dev
libstb-dev libutfcpp-dev liblua5.4-dev libassimp-dev libglfw3-dev zenity fonts-dejavu-core
clang libclang-rt-14-dev"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
echo "setup: installing$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
