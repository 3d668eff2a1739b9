#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix that is made on
# first use (about 6 s), quietly and without asking for add-ons.
set -euo pipefail
export WINEPREFIX=${NUXEXP_WINEPREFIX:-${TMPDIR:-/tmp}/nuxexp-wineprefix-$(id -u)}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -d ${WINEPREFIX} ]]; then
  # One first start at a time: concurrent tests would race to make it.
  exec 9>"${WINEPREFIX}.lock"
  flock 9
  [[ -d ${WINEPREFIX} ]] || wineboot --init >/dev/null 2>&1 || true
  flock -u 9
fi
# A program that connects while the idle server is shutting down fails at
# once with "recvmsg: Connection reset by peer", before it has run; under
# many concurrent starts Wine can also fail before the program writes a
# byte. Either way it is started once more. Any other outcome is the
# program's own.
errors=$(mktemp)
output=$(mktemp)
trap 'rm -f "$errors" "$output"' EXIT
for attempt in 1 2; do
  status=0
  wine "$@" >"$output" 2>"$errors" || status=$?
  if ((status != 0 && attempt == 1)) &&
    { grep -q "recvmsg: Connection reset by peer" "$errors" || [[ ! -s $output ]]; }; then
    continue
  fi
  cat "$output"
  cat "$errors" >&2
  exit "$status"
done
