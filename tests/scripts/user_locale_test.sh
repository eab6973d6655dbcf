#!/usr/bin/env bash
# scripts/user-locale.sh finds the station user's locale when sudo reset the
# environment, on a made-up system: a desktop session's process, the
# account's chosen language, the user's locale.conf, what came through, the
# system's default; a value that is no locale is never taken.
set -uo pipefail
script="$1/scripts/user-locale.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
uid=$(id -u)
failed=0

# expect NAME EXPECTED [env assignments...]: runs the script in a clean
# environment with the assignments and compares its output.
expect() {
  local name=$1 wanted=$2
  shift 2
  local got
  got=$(env -i PATH="$PATH" KIVO_LOCALE_ROOT="$work/root" "$@" bash "$script" taro "$uid" "$work/home")
  if [ "$got" != "$wanted" ]; then
    echo "FAIL $name: got [$got], wanted [$wanted]"
    failed=1
  else
    echo "ok   $name"
  fi
}

reset() {
  rm -rf "$work/root" "$work/home"
  mkdir -p "$work/root/proc" "$work/root/var/lib/AccountsService/users" "$work/root/etc/default" \
    "$work/home/.config"
}

reset
expect "without sudo the environment is kept" "LANG=ja_JP.UTF-8" LANG=ja_JP.UTF-8
expect "without sudo and without a locale nothing is said" ""

printf 'LANG="en_US.UTF-8"\n' >"$work/root/etc/default/locale"
expect "through sudo with nothing of the user's: the system's default" "LANG=en_US.UTF-8" SUDO_USER=taro
expect "what came through sudo comes before the system's" "LANG=de_DE.UTF-8" SUDO_USER=taro LANG=de_DE.UTF-8
expect "C from sudo names no language" "LANG=en_US.UTF-8" SUDO_USER=taro LANG=C.UTF-8

printf 'LANG=fr_FR.UTF-8; touch %s/ran\n' "$work" >"$work/home/.config/locale.conf"
expect "a locale.conf line that is no locale is not taken" "LANG=en_US.UTF-8" SUDO_USER=taro LANG=C
[ -e "$work/ran" ] && { echo "FAIL the locale.conf was run"; failed=1; }

printf 'LANG=fr_FR.UTF-8\nLC_TIME=en_GB.UTF-8\n' >"$work/home/.config/locale.conf"
expect "the user's locale.conf" $'LANG=fr_FR.UTF-8\nLC_TIME=en_GB.UTF-8' SUDO_USER=taro LANG=C.UTF-8

printf '[User]\nLanguage=ja_JP.UTF-8\nXSession=gnome\n' >"$work/root/var/lib/AccountsService/users/taro"
expect "the account's chosen language" "LANG=ja_JP.UTF-8" SUDO_USER=taro LANG=C.UTF-8

mkdir -p "$work/root/proc/200" "$work/root/proc/300"
printf 'LANG=ko_KR.UTF-8\0HOME=/home/taro\0' >"$work/root/proc/200/environ"
printf 'DISPLAY=:0\0LANG=zh_TW.UTF-8\0LANGUAGE=zh_TW:zh\0' >"$work/root/proc/300/environ"
expect "the desktop session's locale comes first" $'LANG=zh_TW.UTF-8\nLANGUAGE=zh_TW:zh' SUDO_USER=taro LANG=C.UTF-8

exit $failed
