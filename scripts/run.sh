#!/usr/bin/env bash
# Installs what is missing, builds, stages the station in build/station/ and
# starts the main program when it has been built.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
station=build/station
if [ -x "$station/KivoMail" ]; then
  exec "$station/KivoMail"
fi
echo "The station is staged in $station:"
ls "$station"
