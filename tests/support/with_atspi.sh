#!/usr/bin/env bash
# with_atspi.sh PROGRAM [ARGS...]: runs PROGRAM as a screen reader meets the app: on a virtual X
# display (Xvfb, Qt's X11 platform) in a D-Bus session of its own, whose accessibility bus starts on
# demand, with Qt serving its widget tree over AT-SPI. Listing the tests needs neither.
set -euo pipefail
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$@"; fi
done
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- "$@"
