#!/usr/bin/env bash
# Installs what is missing, builds, stages the station in build/station/ and
# starts it: the main program when it has been built, else the socket engine.
# The station keeps its data in $KIVO_PROGRAM_FOLDER when set, else in
# ${XDG_DATA_HOME:-~/.local/share}/kivomail/; the programs make it on first use.
# Started through sudo, the station is staged and started for the user who
# called sudo (SUDO_USER): it never runs as root for that user's desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
station=build/station

# The user the station runs as.
user=$(id -un)
if [ "$(id -u)" = 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  user=$SUDO_USER
fi
uid=$(id -u "$user")
home=$(getent passwd "$user" | cut -d: -f6)

# The local POP3 and SMTP servers listen on ports 110 and 25, which only a
# program with the right to bind low ports may open. Only the station's user
# may run the KivoSock that has that right: anyone else could start it on
# those ports and collect the family's passwords. (chown drops a file's
# capabilities, so the right is given last.)
if [ "$(id -u)" = 0 ] && command -v setcap >/dev/null && [ -f "$station/KivoSock" ]; then
  chown "$user:$(id -gn "$user")" "$station/KivoSock"
  chmod 0700 "$station/KivoSock"
  setcap cap_net_bind_service=+ep "$station/KivoSock" || true
fi

# Runs a staged program as the station's user, in that user's environment:
# their runtime folder and their locale (sudo reset it; the station's and
# Qt's dialogs speak the user's language).
start() {
  if [ "$uid" = "$(id -u)" ]; then
    exec "$@"
  fi
  local runtime=(-u XDG_RUNTIME_DIR)
  if [ -d "/run/user/$uid" ] && [ "$(stat -c %u "/run/user/$uid")" = "$uid" ]; then
    runtime=("XDG_RUNTIME_DIR=/run/user/$uid")
  fi
  local locale=() unset=() name
  mapfile -t locale < <(bash scripts/user-locale.sh "$user" "$uid" "$home")
  if [ ${#locale[@]} -gt 0 ]; then
    for name in LANG LANGUAGE LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_MESSAGES LC_PAPER \
      LC_NAME LC_ADDRESS LC_TELEPHONE LC_MEASUREMENT LC_IDENTIFICATION; do
      unset+=(-u "$name")
    done
  fi
  exec runuser -u "$user" -- env "${unset[@]}" "${runtime[@]}" "${locale[@]}" HOME="$home" USER="$user" LOGNAME="$user" "$@"
}

if [ -n "${KIVO_PROGRAM_FOLDER:-}" ]; then
  data=$KIVO_PROGRAM_FOLDER
elif [ "$uid" = "$(id -u)" ]; then
  data="${XDG_DATA_HOME:-${HOME:-}/.local/share}/kivomail"
else
  data="$home/.local/share/kivomail"
fi
echo "Programs: $station/  Data: $data/  User: $user"
if [ -x "$station/KivoMail" ]; then
  start "$station/KivoMail"
fi
echo "The main program is not built yet; the socket engine KivoSock runs alone."
echo "Speak to it from another shell, e.g.:"
echo "  $station/kivochan listen 0 &"
echo "  $station/kivochan send 0 3 'ACTIVE'"
start "$station/KivoSock"
