#!/bin/sh
# syntax_only_compile.sh OBJECT COMPILER ARGS...: checks one source for the Windows syntax check
# without generating code, and writes an empty OBJECT. A precompiled header (OBJECT ending in .gch)
# is compiled for real, since the checks of the sources that include it read it.
set -e
object="$1"
shift
case "$object" in
  *.gch) exec "$@" -o "$object" ;;
esac
"$@" -fsyntax-only
: >"$object"
