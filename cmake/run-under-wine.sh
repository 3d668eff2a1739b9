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
# A server that outlives each program by a minute: tests start one after
# another, and a program that connects while an idle server is shutting down
# fails with "recvmsg: Connection reset by peer". A second start only finds
# the running server and leaves.
wineserver -p60 >/dev/null 2>&1 || true
exec wine "$@"
