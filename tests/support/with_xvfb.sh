#!/usr/bin/env bash
# with_xvfb.sh PROGRAM [ARGS...]: runs PROGRAM on a virtual X display of its own (Xvfb), with Qt's X11
# platform. Listing the tests needs no display.
set -euo pipefail
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$@"; fi
done
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x800x24" "$@"
