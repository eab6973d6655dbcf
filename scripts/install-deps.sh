#!/usr/bin/env bash
# Installs the Debian packages the station needs to build, run and test.
# Only packages that are missing are fetched, so a second run is quick.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config mold
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-multimedia-dev
  qt6-5compat-dev qt6-webengine-dev libqt6opengl6-dev libxkbcommon-dev libgl-dev libvulkan-dev
  qt6-translations-l10n
  libgtest-dev libgmock-dev
  libsodium-dev liblhasa-dev libespeak-ng-dev libmecab-dev mecab-ipadic-utf8 pulseaudio
  libx11-dev libxcb1-dev libxcb-ewmh-dev libxcb-xtest0-dev libxcb-icccm4-dev libglib2.0-dev
  fonts-ipafont-gothic
  nkf sox python3 lhasa jlha-utils python3-aiosmtpd xvfb x11-apps x11-utils openbox shared-mime-info poppler-utils
  dovecot-pop3d fetchmail safecat libcap2-bin xdg-utils chromium msmtp iproute2
  adwaita-icon-theme trayer
  libpython3.11-testsuite
  claws-mail
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
