#!/usr/bin/env bash
# with_janus.sh PROGRAM [ARGS...]: runs PROGRAM in a private network namespace of its own, with a
# private Janus listening on ws://127.0.0.1:8188 that accepts tokens signed with a fresh secret and
# makes rooms for a fresh admin key. PROGRAM finds them in TLV_JANUS_URL, TLV_JANUS_SECRET,
# TLV_JANUS_ADMIN_KEY and TLV_JANUS_PID. Listing the tests needs no server.
set -euo pipefail
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$@"; fi
done
if [ -z "${TLV_JANUS_NETNS:-}" ]; then
  export TLV_JANUS_NETNS=1
  exec unshare -n "$0" "$@"
fi
here="$(cd "$(dirname "$0")" && pwd)"
dir="$(mktemp -d)"
secret="$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')"
admin_key="$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')"
pid="$("$here/../../tools/janus/run-janus" "$secret" "$dir" "$admin_key")"
cleanup() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
export TLV_JANUS_URL="ws://127.0.0.1:8188" TLV_JANUS_SECRET="$secret" TLV_JANUS_ADMIN_KEY="$admin_key"
export TLV_JANUS_PID="$pid"
"$@"
