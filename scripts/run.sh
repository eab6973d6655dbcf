#!/usr/bin/env bash
# Installs what is missing, builds, stages the station in build/station/ and
# starts it: the main program when it has been built, else the socket engine.
# The station keeps its data in $KIVO_PROGRAM_FOLDER when set, else in
# ${XDG_DATA_HOME:-~/.local/share}/kivomail/; the programs make it on first use.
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
data="${KIVO_PROGRAM_FOLDER:-${XDG_DATA_HOME:-${HOME:-}/.local/share}/kivomail}"
echo "Programs: $station/  Data: $data/"
if [ -x "$station/KivoMail" ]; then
  exec "$station/KivoMail"
fi
echo "The main program is not built yet; the socket engine KivoSock runs alone."
echo "Speak to it from another shell, e.g.:"
echo "  $station/kivochan listen 0 &"
echo "  $station/kivochan send 0 3 'ACTIVE'"
exec "$station/KivoSock"
