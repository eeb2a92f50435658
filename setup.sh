#!/bin/sh
# Installs, from Debian's packages, what building, running and testing need, and makes
# the comma-decimal locale the number tests run under.
# Idempotent: only what is missing is installed or made. Run as root or through sudo.
set -eu

PACKAGES="cmake g++ make pkg-config libgtest-dev libbenchmark-dev libglm-dev libimgui-dev
libstb-dev libutfcpp-dev liblua5.4-dev libassimp-dev assimp-testmodels libglfw3-dev zenity
fonts-dejavu-core clang libclang-rt-14-dev xvfb xauth locales"
TEST_LOCALE="de_DE.UTF-8"

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  echo "setup: installing$missing"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # shellcheck disable=SC2086
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
else
  echo "setup: all packages present"
fi

# locale -a lists "de_DE.utf8" for the locale named de_DE.UTF-8.
if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\{0,1\}8'; then
  echo "setup: locale $TEST_LOCALE present"
else
  echo "setup: making locale $TEST_LOCALE"
  $SUDO localedef -i de_DE -f UTF-8 "$TEST_LOCALE"
fi
