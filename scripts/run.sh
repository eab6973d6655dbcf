#!/usr/bin/env bash
# Installs what is missing, builds, stages the station in build/station/ and
# starts the main program when it has been built.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
station=build/station
# The local POP3 and SMTP servers listen on ports 110 and 25, which only a
# program with the right to bind low ports may open.
if [ "$(id -u)" = 0 ] && command -v setcap >/dev/null && [ -x "$station/KivoSock" ]; then
  setcap cap_net_bind_service=+ep "$station/KivoSock" || true
fi
if [ -x "$station/KivoMail" ]; then
  exec "$station/KivoMail"
fi
echo "The station is staged in $station:"
ls "$station"
