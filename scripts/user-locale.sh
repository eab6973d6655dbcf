#!/usr/bin/env bash
# The locale the station's user works in, printed as NAME=value lines (LANG,
# LANGUAGE, LC_*) for `env`. Through sudo the environment holds root's or the
# system's locale, not the user's (sudo resets it), so the user's own comes
# first:
#   1. the user's running desktop session (a process of theirs that has a
#      display),
#   2. the language the user chose for their account (AccountsService),
#      ~/.config/locale.conf,
#   3. the locale that came through in the environment,
#   4. the system's default (/etc/default/locale, /etc/locale.conf).
# Without sudo the environment is the user's own and is printed as it is.
# Files are read, never run, and only well-formed values are taken.
#
#   user-locale.sh USER UID HOME
#
# KIVO_LOCALE_ROOT puts the system's folders (/proc, /var/lib, /etc) under
# another root, for tests.
set -euo pipefail

user=$1
uid=$2
home=$3
root=${KIVO_LOCALE_ROOT:-}
names='LANG|LANGUAGE|LC_ALL|LC_CTYPE|LC_NUMERIC|LC_TIME|LC_COLLATE|LC_MONETARY|LC_MESSAGES|LC_PAPER|LC_NAME|LC_ADDRESS|LC_TELEPHONE|LC_MEASUREMENT|LC_IDENTIFICATION'

# NAME=value lines of the locale names, from lines of any such list; quotes
# taken off, anything not a plain locale value left out.
locale_lines() {
  sed -nE "s/^[[:space:]]*(export[[:space:]]+)?(${names})=[\"']?([A-Za-z0-9_.@:+-]+)[\"']?[[:space:]]*\$/\\2=\\3/p"
}

# True when the lines name a language (a LANG or LC_ALL other than C/POSIX).
names_language() {
  grep -qE '^(LANG|LC_ALL)=' <<<"$1" && ! grep -qE '^(LANG|LC_ALL)=(C|POSIX|C\.[A-Za-z0-9-]+)$' <<<"$1"
}

found() {
  if [ -n "$1" ] && names_language "$1"; then
    printf '%s\n' "$1"
    exit 0
  fi
}

from_environment() {
  local name
  for name in ${names//|/ }; do
    if [ -n "${!name:-}" ]; then printf '%s=%s\n' "$name" "${!name}"; fi
  done | locale_lines
}

if [ -z "${SUDO_USER:-}" ]; then
  from_environment
  exit 0
fi

# 1. A process of the user with a display: their desktop session.
for environ in "$root"/proc/[0-9]*/environ; do
  [ -r "$environ" ] || continue
  [ "$(stat -c %u "$environ" 2>/dev/null)" = "$uid" ] || continue
  lines=$(tr '\0' '\n' <"$environ" 2>/dev/null || true)
  grep -qE '^(DISPLAY|WAYLAND_DISPLAY)=.' <<<"$lines" || continue
  found "$(locale_lines <<<"$lines")"
done

# 2. The user's own choice.
account="$root/var/lib/AccountsService/users/$user"
if [ -r "$account" ]; then
  found "$(sed -n 's/^Language=/LANG=/p' "$account" | locale_lines)"
fi
if [ -r "$home/.config/locale.conf" ]; then
  found "$(locale_lines <"$home/.config/locale.conf")"
fi

# 3. What came through sudo.
found "$(from_environment)"

# 4. The system's default.
for file in "$root/etc/default/locale" "$root/etc/locale.conf"; do
  if [ -r "$file" ]; then found "$(locale_lines <"$file")"; fi
done
exit 0
